// The parsed page: expressions, statements and procedures. Nodes record their page line for error
// reports; member call sites carry a cache of the member they resolved.
#pragma once
#include "host/Arithmetic.h"
#include "host/Value.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vthost {

struct Expr {
    enum class Kind { Literal, Name, Member, Apply, Paren, Unary, Binary };
    explicit Expr(Kind k, int l) : kind(k), line(l) {}
    virtual ~Expr() = default;
    const Kind kind;
    const int line;
};
using ExprPtr = std::unique_ptr<Expr>;

struct LiteralExpr : Expr {
    LiteralExpr(Value v, int l) : Expr(Kind::Literal, l), value(std::move(v)) {}
    Value value;
};

struct NameExpr : Expr {
    NameExpr(std::string n, std::string f, int l) : Expr(Kind::Name, l), name(std::move(n)), folded(std::move(f)) {}
    std::string name;     // as written, for messages
    std::string folded;
};

// The member a call site resolved last, valid while the same object (by serial) is called there.
struct MemberCache {
    uint64_t objectSerial = 0;
    int32_t member = 0;
};

struct MemberExpr : Expr {
    MemberExpr(ExprPtr o, std::string n, int l) : Expr(Kind::Member, l), object(std::move(o)), name(std::move(n)) {}
    ExprPtr object;
    std::string name;
    mutable MemberCache cache;
};

// callee(args): an array element, a procedure or built-in call, or a member call with arguments.
// A null argument is one left out.
struct ApplyExpr : Expr {
    ApplyExpr(ExprPtr c, std::vector<ExprPtr> a, int l) : Expr(Kind::Apply, l), callee(std::move(c)), args(std::move(a)) {}
    ExprPtr callee;
    std::vector<ExprPtr> args;
};

// (expr): as an argument it is passed by value.
struct ParenExpr : Expr {
    ParenExpr(ExprPtr i, int l) : Expr(Kind::Paren, l), inner(std::move(i)) {}
    ExprPtr inner;
};

struct UnaryExpr : Expr {
    UnaryExpr(UnaryOp o, ExprPtr e, int l) : Expr(Kind::Unary, l), op(o), operand(std::move(e)) {}
    UnaryOp op;
    ExprPtr operand;
};

struct BinaryExpr : Expr {
    BinaryExpr(BinaryOp o, ExprPtr a, ExprPtr b, int l) : Expr(Kind::Binary, l), op(o), left(std::move(a)), right(std::move(b)) {}
    BinaryOp op;
    ExprPtr left;
    ExprPtr right;
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct Stmt {
    enum class Kind {
        Text, WriteExpr, Const, Dim, ReDim, Assign, Call, If, Select, For, ForEach, Do, Exit, OnError,
    };
    explicit Stmt(Kind k, int l) : kind(k), line(l) {}
    virtual ~Stmt() = default;
    const Kind kind;
    const int line;
};

struct TextStmt : Stmt {
    TextStmt(std::string t, int l) : Stmt(Kind::Text, l), text(std::move(t)) {}
    std::string text;
};

struct WriteExprStmt : Stmt {
    WriteExprStmt(ExprPtr e, int l) : Stmt(Kind::WriteExpr, l), value(std::move(e)) {}
    ExprPtr value;
};

struct ConstStmt : Stmt {
    ConstStmt(int l) : Stmt(Kind::Const, l) {}
    std::vector<std::pair<std::string, ExprPtr>> items;   // folded name, value
};

struct DimStmt : Stmt {
    struct Item {
        std::string folded;
        bool isArray = false;
        std::vector<int64_t> upperBounds;   // empty for `Dim a()`
    };
    DimStmt(int l) : Stmt(Kind::Dim, l) {}
    std::vector<Item> items;
};

struct ReDimStmt : Stmt {
    struct Item {
        std::string folded;
        std::string name;
        std::vector<ExprPtr> upperBounds;
    };
    ReDimStmt(int l) : Stmt(Kind::ReDim, l) {}
    bool preserve = false;
    std::vector<Item> items;
};

struct AssignStmt : Stmt {
    AssignStmt(ExprPtr t, ExprPtr v, bool s, int l) : Stmt(Kind::Assign, l), target(std::move(t)), value(std::move(v)), isSet(s) {}
    ExprPtr target;
    ExprPtr value;
    bool isSet;
};

// A call used as a statement: the callee with its arguments (null entries left out).
struct CallStmt : Stmt {
    CallStmt(ExprPtr c, std::vector<ExprPtr> a, int l) : Stmt(Kind::Call, l), callee(std::move(c)), args(std::move(a)) {}
    ExprPtr callee;
    std::vector<ExprPtr> args;
};

struct IfStmt : Stmt {
    IfStmt(int l) : Stmt(Kind::If, l) {}
    std::vector<std::pair<ExprPtr, Block>> branches;
    Block elseBlock;
};

struct SelectStmt : Stmt {
    struct Case {
        std::vector<ExprPtr> values;   // empty: Case Else
        Block body;
    };
    SelectStmt(int l) : Stmt(Kind::Select, l) {}
    ExprPtr subject;
    std::vector<Case> cases;
};

struct ForStmt : Stmt {
    ForStmt(int l) : Stmt(Kind::For, l) {}
    std::string folded;
    std::string name;
    ExprPtr from, to, step;
    Block body;
};

struct ForEachStmt : Stmt {
    ForEachStmt(int l) : Stmt(Kind::ForEach, l) {}
    std::string folded;
    std::string name;
    ExprPtr collection;
    Block body;
};

struct DoStmt : Stmt {
    DoStmt(int l) : Stmt(Kind::Do, l) {}
    ExprPtr condition;          // null: loop until Exit Do
    bool conditionFirst = true;
    bool until = false;
    Block body;
};

struct ExitStmt : Stmt {
    enum class What { For, Do, Sub, Function };
    ExitStmt(What w, int l) : Stmt(Kind::Exit, l), what(w) {}
    What what;
};

struct OnErrorStmt : Stmt {
    OnErrorStmt(bool r, int l) : Stmt(Kind::OnError, l), resumeNext(r) {}
    bool resumeNext;
};

struct Procedure {
    std::string name;
    std::string folded;
    bool isFunction = false;
    struct Parameter {
        std::string folded;
        bool byValue = false;
    };
    std::vector<Parameter> parameters;
    std::vector<std::string> locals;   // every name the body declares (Dim, ReDim, Const)
    Block body;
    int line = 0;
};

struct Program {
    bool optionExplicit = false;
    std::vector<std::string> globals;   // names declared at the page level
    std::map<std::string, std::unique_ptr<Procedure>> procedures;   // by folded name
    Block body;
};

}  // namespace vthost
