// Names, calls and expressions: what a name stands for, how procedures, built-ins and members are
// called, and how expressions are evaluated.
#include "host/Arithmetic.h"
#include "host/Conversions.h"
#include "host/Interpreter.h"

namespace vthost {

// Expects a name already folded to lower case; "Session" as written would not match. Callers raise
// an error for these three names even where undeclared names are otherwise allowed.
bool Interpreter::IsMissingHostObject(const std::string& folded) {
    return folded == "request" || folded == "session" || folded == "application";
}

// Fails both for a value that is no object and for an object value that holds no reference, so
// callers can use the result without a null test.
ObjectRef Interpreter::RequireObject(const Value& value, const std::string& name) {
    if (!value.IsObject() || !value.AsObject()) RaiseRuntime(ErrorNumber::ObjectRequired, name);
    return value.AsObject();
}

// ---------------------------------------------------------------- names

Interpreter::Variable* Interpreter::FindVariable(const std::string& folded) {
    // Only two scopes exist: the running procedure's frame and the global one. A caller's locals
    // are not visible to the procedure it calls, and a local hides a global of the same name.
    Frame& frame = *FFrames.back();
    auto local = frame.variables.find(folded);
    if (local != frame.variables.end()) return &local->second;
    if (&frame == &FGlobal) return nullptr;
    auto global = FGlobal.variables.find(folded);
    return global == FGlobal.variables.end() ? nullptr : &global->second;
}

void Interpreter::RaiseUndefined(const std::string& folded, const std::string& name) const {
    if (IsMissingHostObject(folded))
        RaiseRuntimeText(ErrorNumber::ObjectRequired,
                         "Object required: '" + name + "' (this host has no Request, Session or Application)");
    RaiseRuntime(ErrorNumber::VariableUndefined, name);
}

// Finds the variable an assignment may change. Constants are refused here, so code that writes
// through this method needs no check of its own.
Interpreter::Variable& Interpreter::VariableForWrite(const std::string& folded, const std::string& name) {
    if (Variable* variable = FindVariable(folded)) {
        if (variable->isConst) RaiseRuntime(ErrorNumber::IllegalAssignment, name);
        return *variable;
    }
    // Host object names are refused even without Option Explicit. Otherwise an assignment would
    // create a variable that hides the host object, because lookups try variables first.
    if (FProgram.optionExplicit || IsMissingHostObject(folded) || FHostObjects.count(folded))
        RaiseUndefined(folded, name);
    // Without Option Explicit an assignment declares the variable where it happens.
    return FFrames.back()->variables[folded];
}

// Inside a function its own name is also the variable that collects the result; CallProcedure puts
// that variable into the frame.
bool Interpreter::IsOwnResult(const std::string& folded) const {
    const Procedure* current = FFrames.back()->procedure;
    return current && current->isFunction && current->folded == folded;
}

// A variable is read directly. Any other bare name goes through CallName with no arguments, so a
// function or built-in can be called without parentheses.
Value Interpreter::EvalName(const NameExpr& name) {
    if (Variable* variable = FindVariable(name.folded)) return variable->Slot();
    return CallName(name, {}, CallKind::Get);
}

// A name with arguments (or a name that is no variable): array element, procedure, built-in, host object.
Value Interpreter::CallName(const NameExpr& name, const std::vector<ExprPtr>& args, CallKind kind) {
    // The order of the lookups decides what hides what: variables, then script procedures, then
    // built-ins, then host objects.
    Variable* variable = FindVariable(name.folded);
    // In a function Fact, the expression Fact(n - 1) has arguments and must call the function
    // again, while a bare Fact reads the result collected so far. Without this test the first form
    // would try to index the result variable.
    const bool recursiveCall = variable && IsOwnResult(name.folded) && (!args.empty() || kind == CallKind::Method);
    if (variable && !recursiveCall) return IndexOrDefault(variable->Slot(), args, name.name);
    auto procedure = FProgram.procedures.find(name.folded);
    if (procedure != FProgram.procedures.end()) return CallProcedure(*procedure->second, args);
    if (const Builtin* builtin = FindBuiltin(name.folded)) return CallBuiltin(*builtin, args, name.name);
    auto host = FHostObjects.find(name.folded);
    if (host != FHostObjects.end()) return IndexOrDefault(host->second, args, name.name);
    // With arguments, or as a statement of its own, an unknown name cannot stand for an undeclared
    // variable, so it fails whatever Option Explicit says.
    if (!args.empty() || kind == CallKind::Method) {
        if (IsMissingHostObject(name.folded)) RaiseUndefined(name.folded, name.name);
        RaiseRuntime(ErrorNumber::TypeMismatch, name.name);
    }
    // A plain read of an undeclared name gives Empty and, unlike an assignment, creates no
    // variable.
    if (FProgram.optionExplicit || IsMissingHostObject(name.folded)) RaiseUndefined(name.folded, name.name);
    return Value();
}

// Without arguments the value comes back as it is, so an object stays an object and is not
// replaced by its default value.
Value Interpreter::IndexOrDefault(const Value& value, const std::vector<ExprPtr>& args, const std::string& name) {
    if (args.empty()) return value;
    if (value.IsArray()) {
        const ArrayData& array = *value.AsArray();
        return array.Get(array.Offset(Indices(args)));
    }
    if (value.IsObject()) {
        ObjectRef object = RequireObject(value, name);
        std::vector<Argument> arguments = BuildArguments(args);
        // Member 0 is the default member in OLE Automation, so obj(1) asks that member for the
        // value belonging to 1.
        return object->Invoke(0, name, CallKind::Get, arguments, nullptr);
    }
    RaiseRuntime(ErrorNumber::TypeMismatch, name);
}

std::vector<int32_t> Interpreter::Indices(const std::vector<ExprPtr>& args) {
    std::vector<int32_t> indices;
    indices.reserve(args.size());
    for (const ExprPtr& arg : args) {
        // An omitted index, as in a(1, ), has no default value to fall back on.
        if (!arg) RaiseRuntime(ErrorNumber::SubscriptOutOfRange);
        indices.push_back(ToLong(Eval(*arg)));
    }
    return indices;
}

// Only a bare variable name can be passed by reference. A constant, an array element, a member or
// an expression in parentheses gives null, and the caller then evaluates it to a value.
Value* Interpreter::ArgumentReference(const Expr& expr) {
    if (expr.kind != Expr::Kind::Name) return nullptr;
    Variable* variable = FindVariable(static_cast<const NameExpr&>(expr).folded);
    if (!variable || variable->isConst) return nullptr;
    return &variable->Slot();
}

// Prepares arguments for an object call, from left to right. An omitted one travels as an error
// value with a set code, so the positions of those after it do not shift.
std::vector<Argument> Interpreter::BuildArguments(const std::vector<ExprPtr>& args) {
    std::vector<Argument> arguments(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i]) {
            arguments[i].omitted = true;
            arguments[i].value = Value::Error(OmittedArgumentCode);
        } else if (Value* reference = ArgumentReference(*args[i])) {
            arguments[i].reference = reference;
        } else {
            arguments[i].value = Eval(*args[i]);
        }
    }
    return arguments;
}

// ---------------------------------------------------------------- calls

Value Interpreter::CallMember(const MemberExpr& member, const std::vector<ExprPtr>& args, CallKind kind,
                              const Value* putValue) {
    // The target is evaluated before the arguments, and the local copy keeps it for the length of
    // the call.
    const Value target = Eval(*member.object);
    ObjectRef object = RequireObject(target, member.name);
    MemberCache& cache = member.cache;
    if (cache.objectSerial != object->Serial()) {
        // The serial is stored only after Resolve has succeeded. If the lookup raises, the cache
        // still names the previous object together with its own member.
        cache.member = object->Resolve(member.name);
        cache.objectSerial = object->Serial();
    }
    std::vector<Argument> arguments = BuildArguments(args);
    return object->Invoke(cache.member, member.name, kind, arguments, putValue);
}

// Runs a procedure of the script. Arguments are evaluated while the caller's frame is still the
// current one; only then is the new frame pushed, so names in the arguments mean what they mean to
// the caller.
Value Interpreter::CallProcedure(const Procedure& procedure, const std::vector<ExprPtr>& args) {
    if (args.size() != procedure.parameters.size()) RaiseRuntime(ErrorNumber::WrongArgumentCount, procedure.name);
    // The depth limit counts calls, while CheckStack measures the native stack really used, since
    // nested blocks and expressions make some calls much larger than others.
    if (static_cast<int>(FFrames.size()) > MaxCallDepth) RaiseRuntime(ErrorNumber::OutOfStackSpace);
    CheckStack();
    Frame frame;
    frame.procedure = &procedure;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i]) RaiseRuntime(ErrorNumber::ArgumentNotOptional, procedure.name);
        Variable parameter;
        Value* reference = procedure.parameters[i].byValue ? nullptr : ArgumentReference(*args[i]);
        // An alias makes the parameter stand for the caller's variable, so assignments in the
        // procedure reach it. A by-value parameter, or an argument that is no plain variable, gets
        // a copy of its own.
        if (reference) parameter.alias = reference;
        else parameter.value = Eval(*args[i]).DeepCopy();
        frame.variables.emplace(procedure.parameters[i].folded, std::move(parameter));
    }
    // try_emplace leaves a name that is already present alone, so declaring a parameter's name
    // again does not wipe the argument.
    for (const std::string& local : procedure.locals) frame.variables.try_emplace(local);
    if (procedure.isFunction) frame.variables.try_emplace(procedure.folded);
    // FFrames holds a plain pointer to this local frame. The guard below removes it on every way
    // out, including an exception, before the frame itself is destroyed.
    FFrames.push_back(&frame);
    struct PopFrame {
        std::vector<Frame*>& frames;
        ~PopFrame() { frames.pop_back(); }
    } pop{FFrames};
    ExecBlock(procedure.body);
    // Reached only when the body ends without an error; an exception from ExecBlock passes this
    // line by and leaves FErr as it is.
    FErr.Clear();
    return procedure.isFunction ? frame.variables[procedure.folded].Slot() : Value();
}

// Estimates the stack in use as the distance from FStackBase down to this function's own frame,
// and raises a script error before the native stack runs out.
void Interpreter::CheckStack() const {
    const auto* here = static_cast<const char*>(__builtin_frame_address(0));
    // Stacks grow downwards on every platform this host runs on.
    if (here < FStackBase && static_cast<size_t>(FStackBase - here) > FStackBudget)
        RaiseRuntime(ErrorNumber::OutOfStackSpace);
}

Value Interpreter::CallBuiltin(const Builtin& builtin, const std::vector<ExprPtr>& args, const std::string& name) {
    const int count = static_cast<int>(args.size());
    if (count < builtin.minArgs || count > builtin.maxArgs) RaiseRuntime(ErrorNumber::WrongArgumentCount, name);
    std::vector<Value> values;
    values.reserve(args.size());
    // Built-ins receive values only, never references, so they cannot change the caller's
    // variables through their arguments.
    for (const ExprPtr& arg : args) values.push_back(arg ? Eval(*arg) : Value::Error(OmittedArgumentCode));
    return builtin.function(FBuiltinState, values);
}

// ---------------------------------------------------------------- expressions

Value Interpreter::Eval(const Expr& expr) {
    switch (expr.kind) {
    case Expr::Kind::Literal: return static_cast<const LiteralExpr&>(expr).value;
    case Expr::Kind::Name: return EvalName(static_cast<const NameExpr&>(expr));
    case Expr::Kind::Member: return CallMember(static_cast<const MemberExpr&>(expr), {}, CallKind::Get, nullptr);
    case Expr::Kind::Apply: return EvalApply(static_cast<const ApplyExpr&>(expr), CallKind::Get);
    case Expr::Kind::Paren: return Eval(*static_cast<const ParenExpr&>(expr).inner);
    case Expr::Kind::Unary: {
        const auto& unary = static_cast<const UnaryExpr&>(expr);
        return ApplyUnary(unary.op, Eval(*unary.operand));
    }
    case Expr::Kind::Binary: {
        const auto& binary = static_cast<const BinaryExpr&>(expr);
        // The left side is evaluated first and kept, because the right side may call code that
        // changes the same variables. Both sides are evaluated for each operator, so none of them
        // skips its right operand.
        const Value left = Eval(*binary.left);
        return ApplyBinary(binary.op, left, Eval(*binary.right));
    }
    }
    return Value();
}

Value Interpreter::EvalApply(const ApplyExpr& apply, CallKind kind) {
    if (apply.callee->kind == Expr::Kind::Name) return CallName(static_cast<const NameExpr&>(*apply.callee), apply.args, kind);
    if (apply.callee->kind == Expr::Kind::Member)
        return CallMember(static_cast<const MemberExpr&>(*apply.callee), apply.args, kind, nullptr);
    // Here the callee is itself a result, as in f(1)(2): the inner part is evaluated first and its
    // value is then indexed. No name is left for an error message.
    return IndexOrDefault(Eval(*apply.callee), apply.args, "");
}

}  // namespace vthost
