/*
 * Turns a page's tokens into a Program by recursive descent, reading forward without backtracking.
 * Blocks read statements until a word that could close or continue them, and the construct that
 * opened the block then checks that word. Expressions go down through a ladder of functions, one
 * for each precedence level, until they reach a literal, a parenthesis or a name chain. Shared
 * counters and pointers record the enclosing scope, procedure, loops and single-line If, so
 * misplaced declarations and exits are refused while parsing. The first error ends the parse, as
 * there is no recovery.
 */
#include "host/Parser.h"
#include "host/Lexer.h"
#include "host/PageReader.h"
#include "host/ScriptError.h"
#include <set>

namespace vthost {
namespace {

// Compared with a token's folded spelling. A word listed here cannot name a variable or procedure,
// but ParseChain still takes it as a member name after a dot, as in `x.end`.
const std::set<std::string, std::less<>> ReservedWords = {
    "and", "byref", "byval", "call", "case", "class", "const", "dim", "do", "each", "else", "elseif",
    "empty", "end", "eqv", "exit", "false", "for", "function", "goto", "if", "imp", "in", "is", "loop",
    "mod", "new", "next", "not", "nothing", "null", "on", "option", "or", "preserve", "redim", "rem",
    "resume", "select", "set", "step", "sub", "then", "to", "true", "until", "wend", "while", "xor",
};

// Deeper nesting than this in one page is refused, so that parsing, running and freeing a page can never
// exhaust the host's stack. Each parenthesis costs about a dozen levels (one per precedence level) and
// each operator of a chain one more, as the chain becomes a tree that deep.
constexpr int MaxNesting = 1000;

// A scope's declared names, for redefinition checks and for creating the variables on entry.
struct Scope {
    // Points at the globals of the Program or the locals of the Procedure being built, which must
    // outlive the scope. Parameters go into `declared` without being added here, since the
    // Procedure lists them separately.
    std::vector<std::string>* names;
    std::set<std::string> declared;
};

class Parser {
public:
    // The list must not be empty and must close with an End token: Peek and Next stay on the last
    // token, and ParseBlock relies on meeting End there to stop.
    explicit Parser(std::vector<Token> tokens) : FTokens(std::move(tokens)) {}

    Program Run() {
        Program program;
        FProgram = &program;
        Scope global{&program.globals, {}};
        FScope = &global;
        program.body = ParseBlock();
        // ParseBlock also returns at a closing word, so a stray `Loop` or `End If` at page level
        // is caught here.
        if (Peek().kind != TokenKind::End) Fail(ErrorNumber::ExpectedStatement);
        return program;
    }

private:
    // ---- tokens ----
    const Token& Peek(size_t ahead = 0) const {
        // Looking past the end gives the last token again, so callers need no bounds check.
        const size_t index = std::min(FPos + ahead, FTokens.size() - 1);
        return FTokens[index];
    }
    // The returned reference stays valid through later calls because FTokens does not change while
    // parsing. Callers rely on this when they report an error at a name or keyword they have
    // already consumed.
    const Token& Next() {
        const Token& token = FTokens[FPos];
        if (FPos + 1 < FTokens.size()) ++FPos;
        return token;
    }
    // Reports at the token not yet consumed. Where the faulty token has already been taken,
    // callers use RaiseCompilation with its saved position instead.
    [[noreturn]] void Fail(int32_t number) const { RaiseCompilation(number, Peek().line, Peek().column); }

    bool AcceptWord(std::string_view word) {
        if (!Peek().IsWord(word)) return false;
        Next();
        return true;
    }
    void ExpectWord(std::string_view word, int32_t number) {
        if (!AcceptWord(word)) Fail(number);
    }
    bool AcceptSymbol(std::string_view symbol) {
        if (!Peek().IsSymbol(symbol)) return false;
        Next();
        return true;
    }
    void ExpectSymbol(std::string_view symbol, int32_t number) {
        if (!AcceptSymbol(symbol)) Fail(number);
    }
    // In `If a Then b = 1 Else c = 2` the Else must end the first assignment although no newline
    // or colon stands before it. Outside a single-line If it does not count as an end.
    bool AtStatementEnd() const {
        return Peek().EndsStatement() || (FSingleLineIf > 0 && Peek().IsWord("else"));
    }
    void ExpectStatementEnd() {
        if (!AtStatementEnd()) Fail(ErrorNumber::ExpectedEndOfStatement);
    }
    const Token& ExpectName() {
        if (Peek().kind != TokenKind::Identifier || ReservedWords.count(Peek().folded))
            Fail(ErrorNumber::ExpectedIdentifier);
        return Next();
    }

    // Holds one level for as long as the enclosing call runs and gives it back on return or when
    // an error unwinds the stack. Level 1000 is accepted and 1001 is refused before the parser
    // goes deeper.
    struct NestingGuard {
        explicit NestingGuard(Parser& p) : parser(p) {
            if (++parser.FNesting > MaxNesting) parser.Fail(ErrorNumber::OutOfStackSpace);
        }
        ~NestingGuard() { --parser.FNesting; }
        Parser& parser;
    };
    // One level for each operator of a chain at one precedence level.
    struct ChainDepth {
        explicit ChainDepth(Parser& p) : parser(p) {}
        // The operator loop does not recurse, yet each operator puts the tree built so far under a
        // new node. For `1 + 2 + 3` two levels are therefore held until the chain is finished.
        void Add() {
            // Counted before the limit check, so the destructor takes back exactly what was added
            // even when this call fails.
            ++added;
            if (++parser.FNesting > MaxNesting) parser.Fail(ErrorNumber::OutOfStackSpace);
        }
        ~ChainDepth() { parser.FNesting -= added; }
        Parser& parser;
        int added = 0;
    };

    // Names are unique within one scope, so a procedure may declare a name that is also global.
    // With `allowRepeat` a name already present is left as it is and is not listed twice. The
    // error uses the name's own position, because the name has been consumed by now.
    void Declare(const Token& name, bool allowRepeat = false) {
        const std::string& folded = name.folded;
        if (!FScope->declared.insert(folded).second) {
            if (allowRepeat) return;
            RaiseCompilation(ErrorNumber::NameRedefined, name.line, name.column);
        }
        FScope->names->push_back(folded);
    }

    // ---- blocks ----
    static bool IsBlockEnd(const Token& token) {
        // These words stop a block without being judged: `Do ... Next` returns from the block at
        // Next, and ParseDo then fails with ExpectedLoop. A new compound statement needs its
        // closing word here, or ParseStatement would reject that word inside the body.
        static const std::set<std::string, std::less<>> ends = {"end", "else", "elseif", "loop", "next", "wend", "case"};
        return token.kind == TokenKind::Identifier && ends.count(token.folded);
    }

    // Leaves the closing word unread for the caller. Each block takes a nesting level, so the
    // page's outermost block runs at level 1, which ParseProcedure depends on.
    Block ParseBlock() {
        NestingGuard guard(*this);
        Block block;
        for (;;) {
            while (Peek().kind == TokenKind::Newline || Peek().kind == TokenKind::Colon) Next();
            const Token& token = Peek();
            if (token.kind == TokenKind::End || IsBlockEnd(token)) return block;
            // A null statement is not an error: Option Explicit and procedures record themselves
            // in the Program and leave nothing to execute at this place.
            if (StmtPtr stmt = ParseStatement()) block.push_back(std::move(stmt));
            ExpectStatementEnd();
        }
    }

    // Both words share one error number, so `End Sub` where `End If` is due fails at `Sub` with
    // ExpectedIf.
    void ExpectEnd(std::string_view word, int32_t number) {
        ExpectWord("end", number);
        ExpectWord(word, number);
    }

    // ---- statements ----
    StmtPtr ParseStatement() {
        const Token& token = Peek();
        const int line = token.line;
        if (token.kind == TokenKind::Text) {
            auto text = std::make_unique<TextStmt>(token.text, line);
            Next();
            return text;
        }
        if (token.kind == TokenKind::WriteExpression) {
            Next();
            return std::make_unique<WriteExprStmt>(ParseExpression(), line);
        }
        if (token.kind != TokenKind::Identifier) Fail(ErrorNumber::ExpectedStatement);
        const std::string word = token.folded;
        if (word == "option") return ParseOption();
        if (word == "const") return ParseConst();
        if (word == "dim") return ParseDim();
        if (word == "redim") return ParseReDim();
        if (word == "set") { Next(); return ParseAssignmentOrCall(true); }
        if (word == "call") return ParseCallKeyword();
        if (word == "if") return ParseIf();
        if (word == "select") return ParseSelect();
        if (word == "for") return ParseFor();
        if (word == "do") return ParseDo();
        if (word == "while") return ParseWhile();
        if (word == "exit") return ParseExit();
        if (word == "on") return ParseOnError();
        if (word == "sub" || word == "function") {
            ParseProcedure();
            return nullptr;
        }
        // Without this test a word such as `Then` would reach ParseChain and be reported as a
        // missing identifier instead of a missing statement.
        if (ReservedWords.count(word)) Fail(ErrorNumber::ExpectedStatement);
        return ParseAssignmentOrCall(false);
    }

    StmtPtr ParseOption() {
        Next();
        ExpectWord("explicit", ErrorNumber::ExpectedStatement);
        // Kept as a flag on the whole Program, so there is no statement to return.
        FProgram->optionExplicit = true;
        return nullptr;
    }

    StmtPtr ParseConst() {
        auto stmt = std::make_unique<ConstStmt>(Next().line);
        do {
            const Token& name = ExpectName();
            const std::string folded = name.folded;
            // Declared before the value is read, so a duplicate name is reported ahead of an error
            // in its expression.
            Declare(name);
            ExpectSymbol("=", ErrorNumber::ExpectedEquals);
            stmt->items.emplace_back(folded, ParseExpression());
        } while (AcceptSymbol(","));
        return stmt;
    }

    int64_t ParseIntegerConstant() {
        // The sign is a token of its own, so it is read here and applied after the number has been
        // checked.
        const bool negative = AcceptSymbol("-");
        const Token& token = Peek();
        if (token.kind != TokenKind::Number) Fail(ErrorNumber::ExpectedIntegerConstant);
        const Value& v = token.literal;
        // The three number subtypes are brought to double so that one test serves them: 5.0
        // survives the trip through int64_t and passes, while 5.5 comes back as 5 and is refused.
        double number = v.Type() == Subtype::Integer ? v.AsInteger() : v.Type() == Subtype::Long ? v.AsLong() : v.AsDouble();
        if (number != static_cast<double>(static_cast<int64_t>(number))) Fail(ErrorNumber::ExpectedIntegerConstant);
        Next();
        // Far beyond any array the host can make; kept finite so the arithmetic stays exact.
        number = std::min(number, 1e15);
        return negative ? -static_cast<int64_t>(number) : static_cast<int64_t>(number);
    }

    StmtPtr ParseDim() {
        auto stmt = std::make_unique<DimStmt>(Next().line);
        do {
            DimStmt::Item item;
            const Token& name = ExpectName();
            item.folded = name.folded;
            Declare(name);
            if (AcceptSymbol("(")) {
                // Separates `Dim a()`, an array without bounds, from plain `Dim a`, which also has
                // an empty bounds list. `Dim a(2, 3)` stores the bounds 2 and 3.
                item.isArray = true;
                if (!AcceptSymbol(")")) {
                    do item.upperBounds.push_back(ParseIntegerConstant());
                    while (AcceptSymbol(","));
                    ExpectSymbol(")", ErrorNumber::ExpectedCloseParen);
                }
            }
            stmt->items.push_back(std::move(item));
        } while (AcceptSymbol(","));
        return stmt;
    }

    StmtPtr ParseReDim() {
        auto stmt = std::make_unique<ReDimStmt>(Next().line);
        // Preserve is read once and belongs to the statement, so it covers each array in the list.
        stmt->preserve = AcceptWord("preserve");
        do {
            ReDimStmt::Item item;
            const Token& name = ExpectName();
            item.folded = name.folded;
            item.name = name.text;
            // ReDim may name an array that Dim has already declared, or declare a new one itself,
            // so a repeat is accepted.
            Declare(name, true);
            ExpectSymbol("(", ErrorNumber::SyntaxError);
            // Bounds are full expressions, unlike the constants of Dim, and at least one is
            // required: `ReDim a()` fails with ExpectedExpression.
            do item.upperBounds.push_back(ParseExpression());
            while (AcceptSymbol(","));
            ExpectSymbol(")", ErrorNumber::ExpectedCloseParen);
            stmt->items.push_back(std::move(item));
        } while (AcceptSymbol(","));
        return stmt;
    }

    StmtPtr ParseCallKeyword() {
        const int line = Next().line;
        ExprPtr target = ParseChain();
        // The outermost parentheses hold the call's arguments and are taken off the chain. They
        // are not wrapped in ParenExpr, so `Call F(x)` hands over x itself, where the statement
        // `F(x)` hands over a parenthesised expression.
        if (target->kind == Expr::Kind::Apply) {
            auto* apply = static_cast<ApplyExpr*>(target.get());
            return std::make_unique<CallStmt>(std::move(apply->callee), std::move(apply->args), line);
        }
        return std::make_unique<CallStmt>(std::move(target), std::vector<ExprPtr>{}, line);
    }

    // A statement that starts with a name is settled by what follows its chain: `=` makes an
    // assignment, the end of the statement a call, and anything else starts an argument list
    // without parentheses.
    StmtPtr ParseAssignmentOrCall(bool isSet) {
        const Token& first = Peek();
        const int line = first.line;
        if (first.kind != TokenKind::Identifier) Fail(ErrorNumber::ExpectedStatement);
        ExprPtr target = ParseChain();
        // The first `=` assigns and later ones compare, so `a = b = c` stores the result of `b =
        // c` in a.
        if (AcceptSymbol("=")) return std::make_unique<AssignStmt>(std::move(target), ParseExpression(), isSet, line);
        if (isSet) Fail(ErrorNumber::ExpectedEquals);
        if (AtStatementEnd()) {
            if (target->kind != Expr::Kind::Apply)
                return std::make_unique<CallStmt>(std::move(target), std::vector<ExprPtr>{}, line);
            auto* apply = static_cast<ApplyExpr*>(target.get());
            // `F(1, 2)` is refused as a statement, while `F 1, 2` and `Call F(1, 2)` are accepted.
            if (apply->args.size() > 1) RaiseCompilation(ErrorNumber::ParenthesesOnSubCall, line, first.column);
            // `F(x)` as a statement passes x by value, as its parentheses make it an expression.
            std::vector<ExprPtr> args;
            for (auto& arg : apply->args)
                args.push_back(arg ? std::make_unique<ParenExpr>(std::move(arg), line) : nullptr);
            return std::make_unique<CallStmt>(std::move(apply->callee), std::move(args), line);
        }
        // `F (1) + 2, 3`: the parenthesised part was the start of the first argument.
        if (target->kind == Expr::Kind::Apply && FLastApplySpaced) {
            auto* apply = static_cast<ApplyExpr*>(target.get());
            if (apply->args.size() == 1 && apply->args[0]) {
                ExprPtr seed = std::make_unique<ParenExpr>(std::move(apply->args[0]), line);
                std::vector<ExprPtr> args;
                args.push_back(ParseExpression(std::move(seed)));
                if (AcceptSymbol(",")) ParseArgumentList(args);
                return std::make_unique<CallStmt>(std::move(apply->callee), std::move(args), line);
            }
        }
        std::vector<ExprPtr> args;
        ParseArgumentList(args);
        return std::make_unique<CallStmt>(std::move(target), std::move(args), line);
    }

    // Arguments without parentheses, after a call statement's callee; an empty place is an omitted one.
    void ParseArgumentList(std::vector<ExprPtr>& args) {
        for (;;) {
            if (Peek().IsSymbol(",")) {
                args.push_back(nullptr);
                Next();
                // A comma always has a place on each side, so `F ,` passes two omitted arguments.
                // In the same way `F 1, , 3` gives 1, null and 3.
                if (AtStatementEnd()) { args.push_back(nullptr); return; }
                continue;
            }
            args.push_back(ParseExpression());
            if (!AcceptSymbol(",")) return;
            if (AtStatementEnd()) { args.push_back(nullptr); return; }
        }
    }

    StmtPtr ParseIf() {
        auto stmt = std::make_unique<IfStmt>(Next().line);
        ExprPtr condition = ParseExpression();
        ExpectWord("then", ErrorNumber::ExpectedThen);
        // What follows Then picks the form. Page text counts as the start of a block, so `<% If a
        // Then %>text` needs an End If; at the end of the page the block form is chosen too, which
        // reports that End If as missing.
        if (Peek().kind != TokenKind::Newline && Peek().kind != TokenKind::Text && Peek().kind != TokenKind::End) {
            ParseSingleLineIf(*stmt, std::move(condition));
            return stmt;
        }
        stmt->branches.emplace_back(std::move(condition), ParseBlock());
        for (;;) {
            if (AcceptWord("elseif")) {
                ExprPtr next = ParseExpression();
                ExpectWord("then", ErrorNumber::ExpectedThen);
                stmt->branches.emplace_back(std::move(next), ParseBlock());
            } else if (AcceptWord("else")) {
                stmt->elseBlock = ParseBlock();
            } else {
                break;
            }
        }
        ExpectEnd("if", ErrorNumber::ExpectedIf);
        return stmt;
    }

    Block ParseSingleLineStatements() {
        Block block;
        for (;;) {
            if (StmtPtr s = ParseStatement()) block.push_back(std::move(s));
            // Whatever else follows is left for the caller: it may be an Else, an End If, or
            // something that ParseBlock refuses once the whole If has been read.
            if (Peek().kind != TokenKind::Colon) break;
            Next();
            // A colon may close the list, as in `If a Then b = 1 : Else c = 2`. Without this test
            // the Else would be parsed as a statement and refused.
            if (Peek().kind == TokenKind::Newline || Peek().kind == TokenKind::End || Peek().IsWord("else")) break;
        }
        return block;
    }

    void ParseSingleLineIf(IfStmt& stmt, ExprPtr condition) {
        // `If a Then If b Then ...` recurses without going through ParseBlock, so it needs a guard
        // of its own. The extra level also makes ParseProcedure refuse a Sub placed after Then.
        NestingGuard guard(*this);
        // A counter and not a flag, because an inner single-line If finishes while the outer one
        // still needs Else to end its statements.
        ++FSingleLineIf;
        Block body = ParseSingleLineStatements();
        stmt.branches.emplace_back(std::move(condition), std::move(body));
        // The innermost If gets here first, so in `If a Then If b Then x Else y` the Else belongs
        // to b.
        if (AcceptWord("else")) stmt.elseBlock = ParseSingleLineStatements();
        --FSingleLineIf;
        AcceptEndIfOnSameLine();
    }

    void AcceptEndIfOnSameLine() {
        // Looks at both words before consuming either, so that `End Sub` or another closing pair
        // is left untouched.
        if (Peek().IsWord("end") && Peek(1).IsWord("if")) {
            Next();
            Next();
        }
    }

    // Lets `Select Case x` and its first Case stand in separate script blocks, where the
    // whitespace between %> and <% arrives as text. Text with visible characters stops the skip,
    // and ParseSelect then fails with ExpectedSelect.
    void SkipBlankText() {
        for (;;) {
            const Token& t = Peek();
            if (t.kind == TokenKind::Newline || t.kind == TokenKind::Colon ||
                (t.kind == TokenKind::Text && t.text.find_first_not_of(" \t\r\n") == std::string::npos))
                Next();
            else
                return;
        }
    }

    StmtPtr ParseSelect() {
        auto stmt = std::make_unique<SelectStmt>(Next().line);
        ExpectWord("case", ErrorNumber::SyntaxError);
        stmt->subject = ParseExpression();
        ExpectStatementEnd();
        SkipBlankText();
        while (AcceptWord("case")) {
            SelectStmt::Case branch;
            // Case Else is marked by an empty value list. An ordinary Case has at least one value,
            // since ParseExpression fails on an empty place.
            if (!AcceptWord("else")) {
                do branch.values.push_back(ParseExpression());
                while (AcceptSymbol(","));
            }
            ExpectStatementEnd();
            // Stops at the next Case or at End, both of which IsBlockEnd lists.
            branch.body = ParseBlock();
            stmt->cases.push_back(std::move(branch));
        }
        ExpectEnd("select", ErrorNumber::ExpectedSelect);
        return stmt;
    }

    StmtPtr ParseFor() {
        const int line = Next().line;
        if (AcceptWord("each")) {
            auto stmt = std::make_unique<ForEachStmt>(line);
            // The loop variable is checked as a name but not declared, here or in the counting
            // form below, so a For adds nothing to the scope.
            const Token& name = ExpectName();
            stmt->folded = name.folded;
            stmt->name = name.text;
            ExpectWord("in", ErrorNumber::ExpectedIn);
            stmt->collection = ParseExpression();
            stmt->body = ParseLoopBody(FForDepth);
            ExpectNext();
            return stmt;
        }
        auto stmt = std::make_unique<ForStmt>(line);
        const Token& name = ExpectName();
        stmt->folded = name.folded;
        stmt->name = name.text;
        ExpectSymbol("=", ErrorNumber::ExpectedEquals);
        stmt->from = ParseExpression();
        ExpectWord("to", ErrorNumber::ExpectedTo);
        stmt->to = ParseExpression();
        if (AcceptWord("step")) stmt->step = ParseExpression();
        stmt->body = ParseLoopBody(FForDepth);
        ExpectNext();
        return stmt;
    }

    // Raises the given counter just for the body, which is what lets ParseExit judge an Exit met
    // inside it. For and Do loops count separately, so `Exit For` is valid in a Do loop that
    // stands within a For.
    Block ParseLoopBody(int& depth) {
        ExpectStatementEnd();
        ++depth;
        Block body = ParseBlock();
        --depth;
        return body;
    }

    void ExpectNext() {
        ExpectWord("next", ErrorNumber::ExpectedNext);
        // A name after Next is optional and is skipped without being compared with the loop
        // variable. Reserved words stay unread, so an Else that follows on a single line still
        // reaches its If.
        if (Peek().kind == TokenKind::Identifier && !ReservedWords.count(Peek().folded)) Next();
    }

    // Serves both places a Do loop may carry its condition. With neither While nor Until the
    // statement must end here, and `condition` is left unset, which ParseDo uses as its sign to
    // look again after Loop.
    void ParseLoopCondition(DoStmt& stmt, bool first) {
        const bool isWhile = Peek().IsWord("while");
        if (!isWhile && !Peek().IsWord("until")) {
            if (!AtStatementEnd()) Fail(ErrorNumber::ExpectedWhileOrUntil);
            return;
        }
        Next();
        stmt.until = !isWhile;
        stmt.conditionFirst = first;
        stmt.condition = ParseExpression();
    }

    StmtPtr ParseDo() {
        auto stmt = std::make_unique<DoStmt>(Next().line);
        ParseLoopCondition(*stmt, true);
        stmt->body = ParseLoopBody(FDoDepth);
        ExpectWord("loop", ErrorNumber::ExpectedLoop);
        // Read only when the top had no condition. In `Do While a ... Loop Until b` the Until
        // stays unread and fails as an expected end of statement.
        if (!stmt->condition) ParseLoopCondition(*stmt, false);
        return stmt;
    }

    StmtPtr ParseWhile() {
        auto stmt = std::make_unique<DoStmt>(Next().line);
        // Wend loops share DoStmt: `until` and `conditionFirst` keep their defaults, and only the
        // condition and body are filled in.
        stmt->condition = ParseExpression();
        // While ... Wend cannot be left with Exit Do, so it does not count as a Do loop.
        int noDoLoop = 0;
        stmt->body = ParseLoopBody(noDoLoop);
        ExpectWord("wend", ErrorNumber::ExpectedWend);
        return stmt;
    }

    StmtPtr ParseExit() {
        const Token& keyword = Next();
        const int line = keyword.line;
        auto what = ExitStmt::What::For;
        bool allowed = false;
        // Each form needs its matching surroundings: a loop of that kind being parsed, or a
        // procedure of that kind, so `Exit Function` inside a Sub is an InvalidExit.
        if (AcceptWord("for")) { what = ExitStmt::What::For; allowed = FForDepth > 0; }
        else if (AcceptWord("do")) { what = ExitStmt::What::Do; allowed = FDoDepth > 0; }
        else if (AcceptWord("sub")) { what = ExitStmt::What::Sub; allowed = FProcedure && !FProcedure->isFunction; }
        else if (AcceptWord("function")) { what = ExitStmt::What::Function; allowed = FProcedure && FProcedure->isFunction; }
        else Fail(ErrorNumber::SyntaxError);
        // Reported at the Exit keyword, since the word after it has already been consumed.
        if (!allowed) RaiseCompilation(ErrorNumber::InvalidExit, line, keyword.column);
        return std::make_unique<ExitStmt>(what, line);
    }

    StmtPtr ParseOnError() {
        const int line = Next().line;
        ExpectWord("error", ErrorNumber::SyntaxError);
        if (AcceptWord("resume")) {
            ExpectWord("next", ErrorNumber::SyntaxError);
            return std::make_unique<OnErrorStmt>(true, line);
        }
        ExpectWord("goto", ErrorNumber::SyntaxError);
        // Compares the spelling, not the value, so the number has to be written as a plain 0.
        if (Peek().kind != TokenKind::Number || Peek().text != "0") Fail(ErrorNumber::SyntaxError);
        Next();
        return std::make_unique<OnErrorStmt>(false, line);
    }

    void ParseProcedure() {
        const Token& keyword = Next();
        // A procedure may stand only in the page's outermost block, where FNesting is exactly 1.
        // Within a loop, an If or a Case it is at least 2. This also means the loop counters are
        // zero on entry, so a body cannot exit a loop outside it.
        if (FProcedure || FNesting > 1) RaiseCompilation(ErrorNumber::SyntaxError, keyword.line, keyword.column);
        auto procedure = std::make_unique<Procedure>();
        procedure->isFunction = keyword.folded == "function";
        procedure->line = keyword.line;
        const Token& name = ExpectName();
        procedure->name = name.text;
        procedure->folded = name.folded;
        if (FProgram->procedures.count(procedure->folded)) Fail(ErrorNumber::NameRedefined);
        // A fresh scope makes the body's declarations local. It lives on this call's stack, so
        // FScope must be set back to `outer` before returning.
        Scope scope{&procedure->locals, {}};
        Scope* outer = FScope;
        FScope = &scope;
        FProcedure = procedure.get();
        if (AcceptSymbol("(") && !AcceptSymbol(")")) {
            do {
                Procedure::Parameter parameter;
                // By reference is the default: ByRef is accepted as a word and changes nothing.
                if (AcceptWord("byval")) parameter.byValue = true;
                else AcceptWord("byref");
                parameter.folded = ExpectName().folded;
                // Recorded as declared, so a `Dim` of the same name in the body is a redefinition.
                if (!scope.declared.insert(parameter.folded).second) Fail(ErrorNumber::NameRedefined);
                // Empty parentheses after a parameter, as in `a()`, are accepted and leave no mark
                // on it.
                if (AcceptSymbol("(")) ExpectSymbol(")", ErrorNumber::ExpectedCloseParen);
                procedure->parameters.push_back(std::move(parameter));
            } while (AcceptSymbol(","));
            ExpectSymbol(")", ErrorNumber::ExpectedCloseParen);
        }
        procedure->body = ParseBlock();
        const int32_t expected = procedure->isFunction ? ErrorNumber::ExpectedFunction : ErrorNumber::ExpectedSub;
        ExpectEnd(procedure->isFunction ? "function" : "sub", expected);
        FScope = outer;
        FProcedure = nullptr;
        // Copied first because the next call moves the procedure, and the key should not refer
        // into the object being handed over.
        const std::string key = procedure->folded;
        FProgram->procedures.emplace(key, std::move(procedure));
    }

    // ---- expressions ----
    // Each level takes an optional first operand already parsed (see ParseAssignmentOrCall).
    using Level = ExprPtr (Parser::*)(ExprPtr);

    // Reads operands of the next tighter level and joins them from the left, so `1 - 2 - 3`
    // becomes `(1 - 2) - 3`. The seed can stand only for the first operand; those on the right are
    // read afresh. An operator of another level is left unread for the function that called this
    // one.
    ExprPtr ParseBinaryLevel(ExprPtr seed, Level next,
                             std::initializer_list<std::pair<std::string_view, BinaryOp>> ops) {
        NestingGuard guard(*this);
        ExprPtr left = (this->*next)(std::move(seed));
        ChainDepth chain(*this);
        for (;;) {
            const Token& token = Peek();
            const std::pair<std::string_view, BinaryOp>* match = nullptr;
            for (const auto& op : ops) {
                // The first character tells word operators such as `mod` from symbols, as the two
                // need different token tests. New word operators must be written in lower case
                // here.
                const bool isWord = op.first[0] >= 'a' && op.first[0] <= 'z';
                if (isWord ? token.IsWord(op.first) : token.IsSymbol(op.first)) match = &op;
            }
            if (!match) return left;
            chain.Add();
            const int line = Next().line;
            ExprPtr right = (this->*next)(nullptr);
            left = std::make_unique<BinaryExpr>(match->second, std::move(left), std::move(right), line);
        }
    }

    ExprPtr ParseExpression(ExprPtr seed = nullptr) { return ParseXor(std::move(seed)); }
    ExprPtr ParseXor(ExprPtr seed) { return ParseBinaryLevel(std::move(seed), &Parser::ParseOr, {{"xor", BinaryOp::Xor}}); }
    ExprPtr ParseOr(ExprPtr seed) { return ParseBinaryLevel(std::move(seed), &Parser::ParseAnd, {{"or", BinaryOp::Or}}); }
    ExprPtr ParseAnd(ExprPtr seed) { return ParseBinaryLevel(std::move(seed), &Parser::ParseNot, {{"and", BinaryOp::And}}); }

    ExprPtr ParseNot(ExprPtr seed) {
        NestingGuard guard(*this);
        // Not is looser than comparison, so `Not a = b` negates the result of `a = b`. A seed is
        // an operand already read, so a prefix cannot stand before it.
        if (!seed && Peek().IsWord("not")) {
            const int line = Next().line;
            return std::make_unique<UnaryExpr>(UnaryOp::Not, ParseNot(nullptr), line);
        }
        return ParseComparison(std::move(seed));
    }

    ExprPtr ParseComparison(ExprPtr seed) {
        return ParseBinaryLevel(std::move(seed), &Parser::ParseConcat,
                                {{"=", BinaryOp::Equal}, {"<>", BinaryOp::NotEqual}, {"<", BinaryOp::Less},
                                 {">", BinaryOp::Greater}, {"<=", BinaryOp::LessEqual},
                                 {">=", BinaryOp::GreaterEqual}, {"is", BinaryOp::Is}});
    }
    ExprPtr ParseConcat(ExprPtr seed) { return ParseBinaryLevel(std::move(seed), &Parser::ParseAdditive, {{"&", BinaryOp::Concat}}); }
    ExprPtr ParseAdditive(ExprPtr seed) {
        return ParseBinaryLevel(std::move(seed), &Parser::ParseMod, {{"+", BinaryOp::Add}, {"-", BinaryOp::Subtract}});
    }
    ExprPtr ParseMod(ExprPtr seed) { return ParseBinaryLevel(std::move(seed), &Parser::ParseIntDivide, {{"mod", BinaryOp::Mod}}); }
    ExprPtr ParseIntDivide(ExprPtr seed) {
        return ParseBinaryLevel(std::move(seed), &Parser::ParseMultiplicative, {{"\\", BinaryOp::IntDivide}});
    }
    ExprPtr ParseMultiplicative(ExprPtr seed) {
        return ParseBinaryLevel(std::move(seed), &Parser::ParseUnary, {{"*", BinaryOp::Multiply}, {"/", BinaryOp::Divide}});
    }

    ExprPtr ParseUnary(ExprPtr seed) {
        NestingGuard guard(*this);
        // With a seed the sign belongs to a binary operator: in `F (1) - 2` the minus must reach
        // ParseAdditive and not be taken as a negation.
        if (!seed && Peek().IsSymbol("-")) {
            const int line = Next().line;
            return std::make_unique<UnaryExpr>(UnaryOp::Negate, ParseUnary(nullptr), line);
        }
        if (!seed && Peek().IsSymbol("+")) {
            // A leading plus leaves no node in the tree.
            Next();
            return ParseUnary(nullptr);
        }
        return ParsePower(std::move(seed));
    }

    // ^ binds tighter than unary minus (-2 ^ 2 is -4) but its right operand may carry a sign.
    ExprPtr ParsePower(ExprPtr seed) {
        ExprPtr left = seed ? std::move(seed) : ParsePrimary();
        // Joins from the left, so `2 ^ 3 ^ 2` is `(2 ^ 3) ^ 2`, which is 64.
        while (Peek().IsSymbol("^")) {
            const int line = Next().line;
            ExprPtr right = ParsePowerOperand();
            left = std::make_unique<BinaryExpr>(BinaryOp::Power, std::move(left), std::move(right), line);
        }
        return left;
    }

    ExprPtr ParsePowerOperand() {
        NestingGuard guard(*this);
        if (Peek().IsSymbol("-")) {
            const int line = Next().line;
            return std::make_unique<UnaryExpr>(UnaryOp::Negate, ParsePowerOperand(), line);
        }
        if (AcceptSymbol("+")) return ParsePowerOperand();
        // Goes to ParsePrimary and not back to ParsePower, so in `2 ^ -3 ^ 2` the sign covers just
        // the 3 and the second ^ applies to the whole of `2 ^ -3`.
        return ParsePrimary();
    }

    ExprPtr ParsePrimary() {
        NestingGuard guard(*this);
        const Token& token = Peek();
        const int line = token.line;
        if (token.kind == TokenKind::Number || token.kind == TokenKind::String) {
            Value literal = token.literal;
            Next();
            return std::make_unique<LiteralExpr>(std::move(literal), line);
        }
        if (token.IsSymbol("(")) {
            Next();
            ExprPtr inner = ParseExpression();
            ExpectSymbol(")", ErrorNumber::ExpectedCloseParen);
            // The parentheses are kept as a node, so that `(x)` remains distinct from the bare
            // name x.
            return std::make_unique<ParenExpr>(std::move(inner), line);
        }
        if (token.kind == TokenKind::Identifier) {
            // The constant words are reserved as well, so they must be tested before the
            // reserved-word check below, which would otherwise send them to ExpectedExpression.
            if (token.folded == "true") { Next(); return std::make_unique<LiteralExpr>(Value::Boolean(true), line); }
            if (token.folded == "false") { Next(); return std::make_unique<LiteralExpr>(Value::Boolean(false), line); }
            if (token.folded == "empty") { Next(); return std::make_unique<LiteralExpr>(Value(), line); }
            if (token.folded == "null") { Next(); return std::make_unique<LiteralExpr>(Value::Null(), line); }
            if (token.folded == "nothing") { Next(); return std::make_unique<LiteralExpr>(Value::Nothing(), line); }
            if (!ReservedWords.count(token.folded)) return ParseChain();
        }
        Fail(ErrorNumber::ExpectedExpression);
    }

    // name { .member | (arguments) }
    ExprPtr ParseChain() {
        const Token& first = ExpectName();
        ExprPtr chain = std::make_unique<NameExpr>(first.text, first.folded, first.line);
        for (;;) {
            if (Peek().IsSymbol(".")) {
                const int line = Next().line;
                if (Peek().kind != TokenKind::Identifier) Fail(ErrorNumber::ExpectedIdentifier);
                // Takes the member as spelled and does not test it against the reserved words.
                // Each step wraps the chain so far, so `a.b(1).c` is member c of the call of
                // member b of a.
                chain = std::make_unique<MemberExpr>(std::move(chain), Next().text, line);
            } else if (Peek().IsSymbol("(")) {
                // Read before Next moves past the parenthesis that carries it.
                const bool spaced = Peek().spaceBefore;
                const int line = Next().line;
                std::vector<ExprPtr> args = ParseParenthesisedArguments();
                // Set after the arguments, whose own calls would otherwise overwrite it.
                FLastApplySpaced = spaced;
                chain = std::make_unique<ApplyExpr>(std::move(chain), std::move(args), line);
            } else {
                return chain;
            }
        }
    }

    std::vector<ExprPtr> ParseParenthesisedArguments() {
        NestingGuard guard(*this);
        std::vector<ExprPtr> args;
        if (AcceptSymbol(")")) return args;
        for (;;) {
            // An empty place is an omitted argument: `(1,)` gives 1 and null, and `(,)` gives two
            // nulls. `()` has returned above with no arguments at all.
            if (Peek().IsSymbol(",") || Peek().IsSymbol(")")) args.push_back(nullptr);
            else args.push_back(ParseExpression());
            if (AcceptSymbol(")")) return args;
            ExpectSymbol(",", ErrorNumber::ExpectedCloseParen);
        }
    }

    std::vector<Token> FTokens;
    size_t FPos = 0;
    Program* FProgram = nullptr;
    Scope* FScope = nullptr;
    // Set from the parameter list to the end of the body and null at page level; ParseExit and the
    // ban on nested procedures both depend on it.
    Procedure* FProcedure = nullptr;
    int FNesting = 0;
    int FForDepth = 0;
    int FDoDepth = 0;
    int FSingleLineIf = 0;
    // Describes the last parenthesised call of the chain parsed most recently, so it must be read
    // before another expression is parsed.
    bool FLastApplySpaced = false;
};

}  // namespace

// Splitting and tokenizing finish before parsing starts, so an unclosed <% anywhere in the page is
// reported ahead of a grammar error that stands earlier.
Program ParsePage(std::string_view page) { return Parser(Tokenize(SplitPage(page))).Run(); }

}  // namespace vthost
