/*
 * Cuts a page into segments in one pass from left to right and records where each segment's own
 * text starts. The position advances over dropped directives too, so later segments keep their
 * true place in the page.
 */
#include "host/PageReader.h"
#include "host/ScriptError.h"

namespace vthost {

// Bytes of the form 10xxxxxx continue a UTF-8 character and add no column, so the two bytes of é
// count as one.
void AdvancePosition(std::string_view text, int& line, int& column) {
    for (char c : text) {
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
}

std::vector<PageSegment> SplitPage(std::string_view page) {
    std::vector<PageSegment> segments;
    int line = 1;
    int column = 1;
    size_t pos = 0;
    while (pos < page.size()) {
        const size_t open = page.find("<%", pos);
        const size_t textEnd = open == std::string_view::npos ? page.size() : open;
        if (textEnd > pos) {
            segments.push_back({PageSegment::Kind::Text, std::string(page.substr(pos, textEnd - pos)), line, column});
            AdvancePosition(page.substr(pos, textEnd - pos), line, column);
        }
        if (open == std::string_view::npos) break;
        // The first %> closes the block, even within a script string, as nothing is tokenized yet.
        const size_t close = page.find("%>", open + 2);
        if (close == std::string_view::npos) RaiseCompilation(ErrorNumber::SyntaxError, line, column);
        size_t bodyStart = open + 2;
        auto kind = PageSegment::Kind::Code;
        bool directive = false;
        if (bodyStart < close && page[bodyStart] == '=') {
            kind = PageSegment::Kind::Expression;
            ++bodyStart;
        } else if (bodyStart < close && page[bodyStart] == '@') {
            directive = true;
        }
        // Works on copies: for `<%=x%>` at column 1 the segment starts at column 4, while `column`
        // stays at the `<%`.
        int bodyLine = line;
        int bodyColumn = column;
        AdvancePosition(page.substr(open, bodyStart - open), bodyLine, bodyColumn);
        if (!directive)
            segments.push_back({kind, std::string(page.substr(bodyStart, close - bodyStart)), bodyLine, bodyColumn});
        AdvancePosition(page.substr(open, close + 2 - open), line, column);
        pos = close + 2;
    }
    return segments;
}

}  // namespace vthost
