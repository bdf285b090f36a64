#include "host/Interpreter.h"
#include "host/Arithmetic.h"
#include "host/Conversions.h"
#include <new>
#include <sys/resource.h>

namespace vthost {
namespace {

// The names that classic server pages know but this host does not offer.
bool IsMissingHostObject(const std::string& folded) {
    return folded == "request" || folded == "session" || folded == "application";
}

// Half of the thread's stack limit (at most 256 MiB, 4 MiB when it cannot be read) is left to script
// calls; the rest stays for what the calls themselves run (members of components, built-ins).
size_t StackBudget() {
    constexpr size_t Fallback = 4u << 20;
    constexpr size_t Ceiling = 256u << 20;
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == 0) return Fallback;
    if (limit.rlim_cur == RLIM_INFINITY) return Ceiling;
    return std::min<size_t>(static_cast<size_t>(limit.rlim_cur) / 2, Ceiling);
}

ObjectRef RequireObject(const Value& value, const std::string& name) {
    if (!value.IsObject() || !value.AsObject()) RaiseRuntime(ErrorNumber::ObjectRequired, name);
    return value.AsObject();
}

}  // namespace

Interpreter::Interpreter(Program& program, PageOutput& output, ErrorState& err,
                         std::map<std::string, Value> hostObjects)
    : FProgram(program), FOutput(output), FErr(err), FHostObjects(std::move(hostObjects)) {
    for (const std::string& name : program.globals) FGlobal.variables.emplace(name, Variable{});
    FFrames.push_back(&FGlobal);
}

void Interpreter::Run() {
    // The frame address, not a local's: sanitizers may move locals off the machine stack.
    FStackBase = static_cast<const char*>(__builtin_frame_address(0));
    FStackBudget = StackBudget();
    try {
        ExecBlock(FProgram.body);
    } catch (const PageEnded&) {
    }
}

// ---------------------------------------------------------------- statements

Interpreter::Flow Interpreter::ExecBlock(const Block& block) {
    for (const StmtPtr& stmt : block) {
        const Flow flow = ExecStatement(*stmt);
        if (flow != Flow::Normal) return flow;
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::ExecStatement(const Stmt& stmt) {
    try {
        try {
            return Dispatch(stmt);
        } catch (const std::bad_alloc&) {
            RaiseRuntime(ErrorNumber::OutOfMemory);
        }
    } catch (ScriptException& e) {
        // The innermost statement that fails names the line.
        if (e.Error().line == 0) e.Error().line = stmt.line;
        if (!FFrames.back()->resumeNext) throw;
        FErr.current = e.Error();
        return Flow::Normal;
    }
}

Interpreter::Flow Interpreter::Dispatch(const Stmt& stmt) {
    switch (stmt.kind) {
    case Stmt::Kind::Text:
        FOutput.WriteText(static_cast<const TextStmt&>(stmt).text);
        return Flow::Normal;
    case Stmt::Kind::WriteExpr: {
        const Value value = Eval(*static_cast<const WriteExprStmt&>(stmt).value);
        if (!value.IsNull()) FOutput.WriteText(ToUtf8(value));
        return Flow::Normal;
    }
    case Stmt::Kind::Const: ExecConst(static_cast<const ConstStmt&>(stmt)); return Flow::Normal;
    case Stmt::Kind::Dim: ExecDim(static_cast<const DimStmt&>(stmt)); return Flow::Normal;
    case Stmt::Kind::ReDim: ExecReDim(static_cast<const ReDimStmt&>(stmt)); return Flow::Normal;
    case Stmt::Kind::Assign: ExecAssign(static_cast<const AssignStmt&>(stmt)); return Flow::Normal;
    case Stmt::Kind::Call: ExecCall(static_cast<const CallStmt&>(stmt)); return Flow::Normal;
    case Stmt::Kind::If: return ExecIf(static_cast<const IfStmt&>(stmt));
    case Stmt::Kind::Select: return ExecSelect(static_cast<const SelectStmt&>(stmt));
    case Stmt::Kind::For: return ExecFor(static_cast<const ForStmt&>(stmt));
    case Stmt::Kind::ForEach: return ExecForEach(static_cast<const ForEachStmt&>(stmt));
    case Stmt::Kind::Do: return ExecDo(static_cast<const DoStmt&>(stmt));
    case Stmt::Kind::Exit: {
        const auto what = static_cast<const ExitStmt&>(stmt).what;
        if (what == ExitStmt::What::For) return Flow::ExitFor;
        if (what == ExitStmt::What::Do) return Flow::ExitDo;
        return Flow::ExitProcedure;
    }
    case Stmt::Kind::OnError:
        FFrames.back()->resumeNext = static_cast<const OnErrorStmt&>(stmt).resumeNext;
        FErr.Clear();
        return Flow::Normal;
    }
    return Flow::Normal;
}

void Interpreter::ExecConst(const ConstStmt& stmt) {
    for (const auto& [folded, expr] : stmt.items) {
        Variable& variable = FFrames.back()->variables[folded];
        variable.value = Primitive(Eval(*expr));
        variable.isConst = true;
    }
}

void Interpreter::ExecDim(const DimStmt& stmt) {
    for (const DimStmt::Item& item : stmt.items) {
        if (!item.isArray) continue;
        Variable& variable = FFrames.back()->variables[item.folded];
        if (item.upperBounds.empty()) {
            // `Dim a()`: an array without elements until ReDim gives it some.
            auto array = std::make_shared<ArrayData>();
            variable.value = Value::Array(std::move(array));
            continue;
        }
        variable.value = Value::Array(MakeArray(item.upperBounds));
        variable.fixedArray = true;
    }
}

void Interpreter::ExecReDim(const ReDimStmt& stmt) {
    for (const ReDimStmt::Item& item : stmt.items) {
        Variable& variable = VariableForWrite(item.folded, item.name);
        if (variable.fixedArray) RaiseRuntime(ErrorNumber::ArrayFixed, item.name);
        std::vector<int64_t> upper;
        for (const ExprPtr& bound : item.upperBounds) upper.push_back(ToLong(Eval(*bound)));
        ArrayRef fresh = MakeArray(upper);
        Value& slot = variable.Slot();
        if (stmt.preserve && slot.IsArray() && slot.AsArray() && slot.AsArray()->Dimensions() > 0) {
            const ArrayData& old = *slot.AsArray();
            // Only the last dimension may change when the elements are kept.
            if (old.Dimensions() != fresh->Dimensions()) RaiseRuntime(ErrorNumber::SubscriptOutOfRange);
            for (int d = 0; d + 1 < old.Dimensions(); ++d)
                if (old.counts[d] != fresh->counts[d]) RaiseRuntime(ErrorNumber::SubscriptOutOfRange);
            const int64_t keep = std::min(old.ElementCount(), fresh->ElementCount());
            for (int64_t i = 0; i < keep; ++i) fresh->items[static_cast<size_t>(i)] = old.Get(static_cast<size_t>(i));
        }
        slot = Value::Array(std::move(fresh));
    }
}

void Interpreter::ExecAssign(const AssignStmt& stmt) {
    Value value = Eval(*stmt.value);
    if (stmt.isSet) {
        if (!value.IsObject()) RaiseRuntime(ErrorNumber::ObjectRequired);
    } else if (value.IsObject()) {
        value = Primitive(value);
    } else {
        value = value.DeepCopy();
    }
    const Expr& target = *stmt.target;
    if (target.kind == Expr::Kind::Name) {
        const auto& name = static_cast<const NameExpr&>(target);
        VariableForWrite(name.folded, name.name).Slot() = std::move(value);
        return;
    }
    if (target.kind == Expr::Kind::Member) {
        CallMember(static_cast<const MemberExpr&>(target), {}, stmt.isSet ? CallKind::PutRef : CallKind::Put, &value);
        return;
    }
    if (target.kind != Expr::Kind::Apply) RaiseRuntime(ErrorNumber::IllegalAssignment);
    const auto& apply = static_cast<const ApplyExpr&>(target);
    if (apply.callee->kind == Expr::Kind::Member) {
        CallMember(static_cast<const MemberExpr&>(*apply.callee), apply.args,
                   stmt.isSet ? CallKind::PutRef : CallKind::Put, &value);
        return;
    }
    if (apply.callee->kind != Expr::Kind::Name) RaiseRuntime(ErrorNumber::IllegalAssignment);
    const auto& name = static_cast<const NameExpr&>(*apply.callee);
    Variable* variable = FindVariable(name.folded);
    if (!variable) {
        if (IsMissingHostObject(name.folded)) RaiseUndefined(name.folded, name.name);
        RaiseRuntime(ErrorNumber::TypeMismatch, name.name);
    }
    Value& slot = variable->Slot();
    if (slot.IsArray()) {
        if (variable->isConst) RaiseRuntime(ErrorNumber::IllegalAssignment, name.name);
        const std::vector<int32_t> indices = Indices(apply.args);
        ArrayData& array = *slot.AsArray();
        array.Set(array.Offset(indices), std::move(value));
        return;
    }
    if (slot.IsObject()) {
        ObjectRef object = RequireObject(slot, name.name);
        std::vector<Argument> args = BuildArguments(apply.args);
        object->Invoke(0, name.name, stmt.isSet ? CallKind::PutRef : CallKind::Put, args, &value);
        return;
    }
    RaiseRuntime(ErrorNumber::TypeMismatch, name.name);
}

void Interpreter::ExecCall(const CallStmt& stmt) {
    const Expr& callee = *stmt.callee;
    switch (callee.kind) {
    case Expr::Kind::Name: CallName(static_cast<const NameExpr&>(callee), stmt.args, CallKind::Method); return;
    case Expr::Kind::Member:
        CallMember(static_cast<const MemberExpr&>(callee), stmt.args, CallKind::Method, nullptr);
        return;
    default: {
        const Value value = Eval(callee);
        IndexOrDefault(value, stmt.args, "");
    }
    }
}

bool Interpreter::Condition(const Expr& expr) {
    const Value value = Eval(expr);
    // An unknown (Null) condition is not met.
    if (value.IsNull()) return false;
    return ToBoolean(value);
}

Interpreter::Flow Interpreter::ExecIf(const IfStmt& stmt) {
    for (const auto& [condition, body] : stmt.branches)
        if (Condition(*condition)) return ExecBlock(body);
    return ExecBlock(stmt.elseBlock);
}

Interpreter::Flow Interpreter::ExecSelect(const SelectStmt& stmt) {
    const Value subject = Primitive(Eval(*stmt.subject));
    for (const SelectStmt::Case& branch : stmt.cases) {
        bool matches = branch.values.empty();
        for (const ExprPtr& candidate : branch.values)
            if (!matches && ValuesEqual(subject, Eval(*candidate))) matches = true;
        if (matches) return ExecBlock(branch.body);
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::ExecFor(const ForStmt& stmt) {
    const Value start = ToNumber(Eval(*stmt.from));
    const double end = ToDouble(Eval(*stmt.to));
    const Value step = stmt.step ? ToNumber(Eval(*stmt.step)) : Value::Integer(1);
    const double stepValue = ToDouble(step);
    Variable& variable = VariableForWrite(stmt.folded, stmt.name);
    variable.Slot() = start;
    for (;;) {
        const double current = ToDouble(variable.Slot());
        if (stepValue >= 0 ? current > end : current < end) return Flow::Normal;
        const Flow flow = ExecBlock(stmt.body);
        if (flow == Flow::ExitFor) return Flow::Normal;
        if (flow == Flow::ExitProcedure || flow == Flow::ExitDo) return flow;
        variable.Slot() = ApplyBinary(BinaryOp::Add, variable.Slot(), step);
    }
}

Interpreter::Flow Interpreter::ExecForEach(const ForEachStmt& stmt) {
    const Value collection = Eval(*stmt.collection);
    if (collection.IsObject()) RaiseRuntime(ErrorNumber::NoSuchMember);
    if (!collection.IsArray()) RaiseRuntime(ErrorNumber::NotACollection);
    // A copy, so that the loop is not disturbed by changes to the array it walks.
    const ArrayData elements = *collection.AsArray();
    const auto count = static_cast<size_t>(elements.ElementCount());
    Variable& variable = VariableForWrite(stmt.folded, stmt.name);
    for (size_t i = 0; i < count; ++i) {
        variable.Slot() = elements.Get(i);
        const Flow flow = ExecBlock(stmt.body);
        if (flow == Flow::ExitFor) return Flow::Normal;
        if (flow == Flow::ExitProcedure || flow == Flow::ExitDo) return flow;
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::ExecDo(const DoStmt& stmt) {
    auto test = [&] { return Condition(*stmt.condition) != stmt.until; };
    for (;;) {
        if (stmt.condition && stmt.conditionFirst && !test()) return Flow::Normal;
        const Flow flow = ExecBlock(stmt.body);
        if (flow == Flow::ExitDo) return Flow::Normal;
        if (flow == Flow::ExitProcedure || flow == Flow::ExitFor) return flow;
        if (stmt.condition && !stmt.conditionFirst && !test()) return Flow::Normal;
    }
}

// ---------------------------------------------------------------- names

Interpreter::Variable* Interpreter::FindVariable(const std::string& folded) {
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

Interpreter::Variable& Interpreter::VariableForWrite(const std::string& folded, const std::string& name) {
    if (Variable* variable = FindVariable(folded)) {
        if (variable->isConst) RaiseRuntime(ErrorNumber::IllegalAssignment, name);
        return *variable;
    }
    if (FProgram.optionExplicit || IsMissingHostObject(folded) || FHostObjects.count(folded))
        RaiseUndefined(folded, name);
    // Without Option Explicit an assignment declares the variable where it happens.
    return FFrames.back()->variables[folded];
}

bool Interpreter::IsOwnResult(const std::string& folded) const {
    const Procedure* current = FFrames.back()->procedure;
    return current && current->isFunction && current->folded == folded;
}

Value Interpreter::EvalName(const NameExpr& name) {
    if (Variable* variable = FindVariable(name.folded)) return variable->Slot();
    return CallName(name, {}, CallKind::Get);
}

// A name with arguments (or a name that is no variable): array element, procedure, built-in, host object.
Value Interpreter::CallName(const NameExpr& name, const std::vector<ExprPtr>& args, CallKind kind) {
    Variable* variable = FindVariable(name.folded);
    const bool recursiveCall = variable && IsOwnResult(name.folded) && (!args.empty() || kind == CallKind::Method);
    if (variable && !recursiveCall) return IndexOrDefault(variable->Slot(), args, name.name);
    auto procedure = FProgram.procedures.find(name.folded);
    if (procedure != FProgram.procedures.end()) return CallProcedure(*procedure->second, args);
    if (const Builtin* builtin = FindBuiltin(name.folded)) return CallBuiltin(*builtin, args, name.name);
    auto host = FHostObjects.find(name.folded);
    if (host != FHostObjects.end()) return IndexOrDefault(host->second, args, name.name);
    if (!args.empty() || kind == CallKind::Method) {
        if (IsMissingHostObject(name.folded)) RaiseUndefined(name.folded, name.name);
        RaiseRuntime(ErrorNumber::TypeMismatch, name.name);
    }
    if (FProgram.optionExplicit || IsMissingHostObject(name.folded)) RaiseUndefined(name.folded, name.name);
    return Value();
}

Value Interpreter::IndexOrDefault(const Value& value, const std::vector<ExprPtr>& args, const std::string& name) {
    if (args.empty()) return value;
    if (value.IsArray()) {
        const ArrayData& array = *value.AsArray();
        return array.Get(array.Offset(Indices(args)));
    }
    if (value.IsObject()) {
        ObjectRef object = RequireObject(value, name);
        std::vector<Argument> arguments = BuildArguments(args);
        return object->Invoke(0, name, CallKind::Get, arguments, nullptr);
    }
    RaiseRuntime(ErrorNumber::TypeMismatch, name);
}

std::vector<int32_t> Interpreter::Indices(const std::vector<ExprPtr>& args) {
    std::vector<int32_t> indices;
    indices.reserve(args.size());
    for (const ExprPtr& arg : args) {
        if (!arg) RaiseRuntime(ErrorNumber::SubscriptOutOfRange);
        indices.push_back(ToLong(Eval(*arg)));
    }
    return indices;
}

Value* Interpreter::ArgumentReference(const Expr& expr) {
    if (expr.kind != Expr::Kind::Name) return nullptr;
    Variable* variable = FindVariable(static_cast<const NameExpr&>(expr).folded);
    if (!variable || variable->isConst) return nullptr;
    return &variable->Slot();
}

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
    const Value target = Eval(*member.object);
    ObjectRef object = RequireObject(target, member.name);
    MemberCache& cache = member.cache;
    if (cache.objectSerial != object->Serial()) {
        cache.member = object->Resolve(member.name);
        cache.objectSerial = object->Serial();
    }
    std::vector<Argument> arguments = BuildArguments(args);
    return object->Invoke(cache.member, member.name, kind, arguments, putValue);
}

Value Interpreter::CallProcedure(const Procedure& procedure, const std::vector<ExprPtr>& args) {
    if (args.size() != procedure.parameters.size()) RaiseRuntime(ErrorNumber::WrongArgumentCount, procedure.name);
    if (static_cast<int>(FFrames.size()) > MaxCallDepth) RaiseRuntime(ErrorNumber::OutOfStackSpace);
    CheckStack();
    Frame frame;
    frame.procedure = &procedure;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i]) RaiseRuntime(ErrorNumber::ArgumentNotOptional, procedure.name);
        Variable parameter;
        Value* reference = procedure.parameters[i].byValue ? nullptr : ArgumentReference(*args[i]);
        if (reference) parameter.alias = reference;
        else parameter.value = Eval(*args[i]).DeepCopy();
        frame.variables.emplace(procedure.parameters[i].folded, std::move(parameter));
    }
    for (const std::string& local : procedure.locals) frame.variables.try_emplace(local);
    if (procedure.isFunction) frame.variables.try_emplace(procedure.folded);
    FFrames.push_back(&frame);
    struct PopFrame {
        std::vector<Frame*>& frames;
        ~PopFrame() { frames.pop_back(); }
    } pop{FFrames};
    ExecBlock(procedure.body);
    FErr.Clear();
    return procedure.isFunction ? frame.variables[procedure.folded].Slot() : Value();
}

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
    return IndexOrDefault(Eval(*apply.callee), apply.args, "");
}

}  // namespace vthost
