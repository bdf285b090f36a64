/*
 * Scans page segments from left to right and appends tokens with their positions to one shared
 * vector. Tokenize walks the segments in order and runs a SegmentLexer over those that hold code;
 * the lexer picks a method by the current character, and that method fills the token and moves
 * past its text. Some decisions look back at the last token in the vector, so tokens must be
 * appended in source order. Text that cannot be scanned raises a compilation error at the start of
 * the token concerned.
 */
#include "host/Lexer.h"
#include "host/Conversions.h"
#include "host/ScriptError.h"
#include <cmath>
#include <cstdlib>

namespace vthost {

// A statement can end without a newline or colon: page text, an output expression or the end of
// the page closes it as well.
bool Token::EndsStatement() const {
    return kind == TokenKind::Newline || kind == TokenKind::Colon || kind == TokenKind::Text ||
           kind == TokenKind::End || kind == TokenKind::WriteExpression;
}

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Lives for one segment. It keeps references to the segment's text and to the output vector, so
// both must outlive it.
class SegmentLexer {
public:
    SegmentLexer(const PageSegment& segment, std::vector<Token>& out)
        : FText(segment.text), FLine(segment.line), FColumn(segment.column), FOut(out) {}

    void Run() {
        // Remembers whether blanks or a joined line came before the next token; it is cleared as
        // soon as a token takes it over.
        bool space = false;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == ' ' || c == '\t' || c == '\r') {
                Advance(1);
                space = true;
                continue;
            }
            if (c == '\'') {
                SkipToEndOfLine();
                continue;
            }
            // An underscore that does not end its line falls through to LexSymbol, which rejects
            // it. One directly after a name never gets here, because LexWord takes it as part of
            // the name.
            if (c == '_' && ContinuesLine()) {
                space = true;
                continue;
            }
            const int line = FLine, column = FColumn;
            Token token;
            token.line = line;
            token.column = column;
            token.spaceBefore = space;
            space = false;
            if (c == '\n') {
                token.kind = TokenKind::Newline;
                Advance(1);
            } else if (c == ':') {
                token.kind = TokenKind::Colon;
                Advance(1);
            } else if (IsLetter(c)) {
                LexWord(token);
                // The word must be scanned whole before it can be recognised, so that a name such
                // as remark does not start a comment. After a dot it is a member name, as in
                // obj.Rem.
                if (token.folded == "rem" && !AfterDot()) {
                    SkipToEndOfLine();
                    continue;
                }
            } else if (IsDigit(c) || (c == '.' && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]) && !AfterOperand())) {
                // A dot starts a number only if a digit follows and no operand stands before it:
                // in x = .5 the previous token is the equals sign, so .5 is read as one number.
                LexNumber(token);
            } else if (c == '&' && FPos + 1 < FText.size() && (FText[FPos + 1] == 'h' || FText[FPos + 1] == 'H' ||
                                                               FText[FPos + 1] == 'o' || FText[FPos + 1] == 'O')) {
                LexRadixNumber(token);
            } else if (c == '"') {
                LexString(token);
            } else {
                LexSymbol(token);
            }
            FOut.push_back(std::move(token));
        }
    }

private:
    // The one place that moves FPos. Line and column are moved over the same characters, so error
    // positions stay in step with the text.
    void Advance(size_t count) {
        AdvancePosition(std::string_view(FText).substr(FPos, count), FLine, FColumn);
        FPos += count;
    }

    // Stops before the newline, so a comment still leaves the Newline token that ends its
    // statement.
    void SkipToEndOfLine() {
        size_t end = FText.find('\n', FPos);
        if (end == std::string::npos) end = FText.size();
        Advance(end - FPos);
    }

    // `_` at the end of a line joins the next line to this one.
    bool ContinuesLine() {
        // Looks ahead without moving; the position changes only when nothing but blanks stands
        // before the newline. On the last line of a segment there is nothing to join, so the
        // answer is false.
        size_t p = FPos + 1;
        while (p < FText.size() && (FText[p] == ' ' || FText[p] == '\t' || FText[p] == '\r')) ++p;
        if (p >= FText.size() || FText[p] != '\n') return false;
        Advance(p + 1 - FPos);
        return true;
    }

    bool AfterDot() const { return !FOut.empty() && FOut.back().IsSymbol(".") && !FOut.back().spaceBefore; }

    bool AfterOperand() const {
        if (FOut.empty()) return false;
        const Token& last = FOut.back();
        return last.kind == TokenKind::Identifier || last.IsSymbol(")");
    }

    void LexWord(Token& token) {
        size_t end = FPos;
        while (end < FText.size() && (IsLetter(FText[end]) || IsDigit(FText[end]) || FText[end] == '_')) ++end;
        token.kind = TokenKind::Identifier;
        token.text = FText.substr(FPos, end - FPos);
        token.folded = FoldName(token.text);
        Advance(end - FPos);
    }

    // Scans digits, an optional fraction and an optional exponent. A fraction or an exponent makes
    // the literal a Double even if its value is whole, as in 1.0 or 1e3.
    void LexNumber(Token& token) {
        size_t end = FPos;
        bool real = false;
        while (end < FText.size() && IsDigit(FText[end])) ++end;
        if (end < FText.size() && FText[end] == '.') {
            real = true;
            ++end;
            while (end < FText.size() && IsDigit(FText[end])) ++end;
        }
        if (end < FText.size() && (FText[end] == 'e' || FText[end] == 'E')) {
            size_t p = end + 1;
            if (p < FText.size() && (FText[p] == '+' || FText[p] == '-')) ++p;
            // The exponent counts only if a digit follows. In 1e+ the number ends after 1 and the
            // e is left for the next token.
            if (p < FText.size() && IsDigit(FText[p])) {
                real = true;
                end = p;
                while (end < FText.size() && IsDigit(FText[end])) ++end;
            }
        }
        const std::string digits = FText.substr(FPos, end - FPos);
        token.kind = TokenKind::Number;
        token.text = digits;
        const double value = std::strtod(digits.c_str(), nullptr);
        // A literal too large for a double, such as 1e999, becomes infinity in strtod and is
        // refused here.
        if (!std::isfinite(value)) RaiseCompilation(ErrorNumber::SyntaxError, token.line, token.column);
        // 2147483647 still goes to IntegerValue, while 2147483648 exceeds the Long range and
        // becomes a Double.
        token.literal = real || value > 2147483647.0 ? Value::Double(value) : IntegerValue(static_cast<int64_t>(value));
        Advance(end - FPos);
    }

    void LexRadixNumber(Token& token) {
        const bool hex = FText[FPos + 1] == 'h' || FText[FPos + 1] == 'H';
        size_t end = FPos + 2;
        while (end < FText.size() && (hex ? IsHexDigit(FText[end]) : (FText[end] >= '0' && FText[end] <= '7'))) ++end;
        // The prefix alone, with no digit after it, is no number.
        if (end == FPos + 2) RaiseCompilation(ErrorNumber::SyntaxError, token.line, token.column);
        const auto value = ParseNumber(ScriptFromUtf8(std::string_view(FText).substr(FPos, end - FPos)));
        if (!value) RaiseCompilation(ErrorNumber::SyntaxError, token.line, token.column);
        // A trailing ampersand forces a Long: &H10& is the Long 16, while &H10 is the Integer 16.
        // The suffix is consumed but left out of the token's text.
        const bool longSuffix = end < FText.size() && FText[end] == '&';
        token.kind = TokenKind::Number;
        token.text = FText.substr(FPos, end - FPos);
        // For hexadecimal the number of digits decides, not the value: &H000F has four digits and
        // is an Integer, &H0000F has five and is a Long. For octal the value decides.
        const bool fitsInteger = hex ? end - FPos - 2 <= 4 : *value >= -32768 && *value <= 32767;
        token.literal = fitsInteger && !longSuffix ? Value::Integer(static_cast<int16_t>(*value))
                                                   : Value::Long(static_cast<int32_t>(*value));
        if (longSuffix) ++end;
        Advance(end - FPos);
    }

    void LexString(Token& token) {
        std::string text;
        size_t p = FPos + 1;
        for (;;) {
            if (p >= FText.size() || FText[p] == '\n')
                RaiseCompilation(ErrorNumber::UnterminatedString, token.line, token.column);
            if (FText[p] == '"') {
                // A doubled quote stands for one quote character, so "a""b" yields a"b. A single
                // quote character ends the literal.
                if (p + 1 < FText.size() && FText[p + 1] == '"') {
                    text += '"';
                    p += 2;
                    continue;
                }
                ++p;
                break;
            }
            text += FText[p++];
        }
        token.kind = TokenKind::String;
        token.literal = Value::Utf8(text);
        Advance(p - FPos);
    }

    // The two-character operators are tried first; otherwise <= would come out as two tokens. The
    // characters must be adjacent, since a blank between them separates the tokens.
    void LexSymbol(Token& token) {
        static constexpr std::string_view pairs[] = {"<=", ">=", "<>"};
        for (std::string_view pair : pairs) {
            if (std::string_view(FText).substr(FPos, 2) == pair) {
                token.kind = TokenKind::Symbol;
                token.text = std::string(pair);
                Advance(2);
                return;
            }
        }
        static constexpr std::string_view singles = "()=<>+-*/\\^&,.";
        if (singles.find(FText[FPos]) == std::string_view::npos)
            RaiseCompilation(ErrorNumber::InvalidCharacter, token.line, token.column);
        token.kind = TokenKind::Symbol;
        token.text = std::string(1, FText[FPos]);
        Advance(1);
    }

    const std::string& FText;
    size_t FPos = 0;
    int FLine;
    int FColumn;
    std::vector<Token>& FOut;
};

Token SegmentBoundary(TokenKind kind, const PageSegment& segment) {
    Token token;
    token.kind = kind;
    token.line = segment.line;
    token.column = segment.column;
    return token;
}

}  // namespace

std::vector<Token> Tokenize(const std::vector<PageSegment>& segments) {
    std::vector<Token> tokens;
    Token end;
    end.kind = TokenKind::End;
    end.line = 1;
    end.column = 1;
    for (const PageSegment& segment : segments) {
        if (segment.kind == PageSegment::Kind::Text) {
            Token text = SegmentBoundary(TokenKind::Text, segment);
            text.text = segment.text;
            tokens.push_back(std::move(text));
        } else {
            if (segment.kind == PageSegment::Kind::Expression)
                tokens.push_back(SegmentBoundary(TokenKind::WriteExpression, segment));
            SegmentLexer(segment, tokens).Run();
        }
        // The segment's end stands where its text stops (for a script block: at its %>).
        Token boundary = SegmentBoundary(TokenKind::Newline, segment);
        // Moves the boundary from the segment's start to its end by walking over the text.
        AdvancePosition(segment.text, boundary.line, boundary.column);
        tokens.push_back(boundary);
        end.line = boundary.line;
        // Outside text blocks the two characters of the closing %> are added, so the end of the
        // page is reported behind them.
        end.column = boundary.column + (segment.kind == PageSegment::Kind::Text ? 0 : 2);
    }
    tokens.push_back(std::move(end));
    return tokens;
}

}  // namespace vthost
