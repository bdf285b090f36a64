// Splits a server page into its text blocks, script blocks (<% %>) and output expressions (<%= %>);
// directives (<%@ %>) are dropped.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vthost {

struct PageSegment {
    enum class Kind { Text, Code, Expression };
    Kind kind;
    std::string text;   // UTF-8, exactly as in the page
    int line;           // 1-based position of the segment's first character
    int column;
};

// A script block without its closing %> is a compilation error at its opening <%.
std::vector<PageSegment> SplitPage(std::string_view page);

// Advances a 1-based line and column over UTF-8 text (columns count characters, not bytes).
void AdvancePosition(std::string_view text, int& line, int& column);

}  // namespace vthost
