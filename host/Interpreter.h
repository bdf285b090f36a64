// Runs a parsed page: statements, procedures, variables, error handling (On Error, Err) and the calls
// into objects. Output goes to a PageOutput; the host's objects come in by name.
#pragma once
#include "host/Ast.h"
#include "host/Builtins.h"
#include "host/ScriptError.h"
#include "host/ScriptObject.h"
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vthost {

class PageOutput {
public:
    virtual ~PageOutput() = default;
    virtual void WriteText(std::string_view utf8) = 0;
};

// What Err shows: the last error that On Error Resume Next let pass (number 0 when none).
struct ErrorState {
    ScriptError current;
    void Clear() { current = ScriptError{}; }
};

// Thrown by Response.End: the page stops and its response so far is sent.
struct PageEnded {};

// Deeper procedure calls than this, or calls that would use more of the thread's stack than
// StackBudget() allows, are "Out of stack space" (28).
inline constexpr int MaxCallDepth = 1000;

class Interpreter {
public:
    // `hostObjects`: folded global name -> object (Server, Response, Err).
    Interpreter(Program& program, PageOutput& output, ErrorState& err, std::map<std::string, Value> hostObjects);
    // Raises the ScriptException that stopped the page (its line set); returns normally when the page
    // ran to its end or called Response.End.
    void Run();

private:
    struct Variable {
        Value value;
        Value* alias = nullptr;   // a parameter passed by reference names the caller's variable
        bool isConst = false;
        bool fixedArray = false;   // Dim a(n): ReDim may not change it
        Value& Slot() { return alias ? *alias : value; }
    };
    struct Frame {
        std::unordered_map<std::string, Variable> variables;
        const Procedure* procedure = nullptr;
        bool resumeNext = false;
    };
    enum class Flow { Normal, ExitFor, ExitDo, ExitProcedure };

    Flow ExecBlock(const Block& block);
    Flow ExecStatement(const Stmt& stmt);
    Flow Dispatch(const Stmt& stmt);
    void ExecConst(const ConstStmt& stmt);
    void ExecDim(const DimStmt& stmt);
    void ExecReDim(const ReDimStmt& stmt);
    void ExecAssign(const AssignStmt& stmt);
    void ExecCall(const CallStmt& stmt);
    Flow ExecIf(const IfStmt& stmt);
    Flow ExecSelect(const SelectStmt& stmt);
    Flow ExecFor(const ForStmt& stmt);
    Flow ExecForEach(const ForEachStmt& stmt);
    Flow ExecDo(const DoStmt& stmt);

    Value Eval(const Expr& expr);
    Value EvalName(const NameExpr& name);
    Value EvalApply(const ApplyExpr& apply, CallKind kind);
    Value CallName(const NameExpr& name, const std::vector<ExprPtr>& args, CallKind kind);
    Value CallMember(const MemberExpr& member, const std::vector<ExprPtr>& args, CallKind kind, const Value* putValue);
    Value CallProcedure(const Procedure& procedure, const std::vector<ExprPtr>& args);
    Value CallBuiltin(const Builtin& builtin, const std::vector<ExprPtr>& args, const std::string& name);
    Value IndexOrDefault(const Value& value, const std::vector<ExprPtr>& args, const std::string& name);
    std::vector<Argument> BuildArguments(const std::vector<ExprPtr>& args);
    std::vector<int32_t> Indices(const std::vector<ExprPtr>& args);
    bool Condition(const Expr& expr);

    Variable* FindVariable(const std::string& folded);
    Variable& VariableForWrite(const std::string& folded, const std::string& name);
    Value* ArgumentReference(const Expr& expr);
    bool IsOwnResult(const std::string& folded) const;
    [[noreturn]] void RaiseUndefined(const std::string& folded, const std::string& name) const;

    void CheckStack() const;
    // The names that classic server pages know but this host does not offer.
    static bool IsMissingHostObject(const std::string& folded);
    static ObjectRef RequireObject(const Value& value, const std::string& name);

    Program& FProgram;
    PageOutput& FOutput;
    ErrorState& FErr;
    std::map<std::string, Value> FHostObjects;
    BuiltinState FBuiltinState;
    Frame FGlobal;
    std::vector<Frame*> FFrames;   // innermost last; FGlobal first
    const char* FStackBase = nullptr;   // where Run began on the stack
    size_t FStackBudget = 0;
};

}  // namespace vthost
