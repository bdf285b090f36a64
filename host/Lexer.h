// Turns the segments of a page into one stream of tokens. A text block becomes one Text token and an
// output expression starts with a WriteExpression token; each segment ends its statement.
#pragma once
#include "host/PageReader.h"
#include "host/Value.h"
#include <string>
#include <vector>

namespace vthost {

enum class TokenKind { Identifier, Number, String, Symbol, Newline, Colon, Text, WriteExpression, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;      // identifier as written, symbol, or the page text of a Text token
    std::string folded;    // identifier folded to lower case
    Value literal;         // Number and String tokens
    int line = 0;
    int column = 0;
    bool spaceBefore = false;   // distinguishes `F (1), 2` from `F(1)`

    bool IsWord(std::string_view word) const { return kind == TokenKind::Identifier && folded == word; }
    bool IsSymbol(std::string_view symbol) const { return kind == TokenKind::Symbol && text == symbol; }
    bool EndsStatement() const;
};

std::vector<Token> Tokenize(const std::vector<PageSegment>& segments);

}  // namespace vthost
