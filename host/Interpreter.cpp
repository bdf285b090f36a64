/*
 * Executes the statements of a parsed page by walking their tree. Run starts the page body; each
 * statement passes from ExecBlock through ExecStatement, which handles errors, to Dispatch, which
 * picks the method for its kind. Exit statements travel upward as Flow values until a matching
 * loop takes them, while script errors travel as exceptions until a statement whose frame has On
 * Error Resume Next stops them. The last entry of FFrames is the running frame, and it holds both
 * the variables and that error setting.
 */
#include "host/Interpreter.h"
#include "host/Arithmetic.h"
#include "host/Conversions.h"
#include <new>
#include <sys/resource.h>

namespace vthost {
namespace {

// Half of the thread's stack limit (at most 256 MiB, 4 MiB when it cannot be read) is left to script
// calls; the rest stays for what the calls themselves run (members of components, built-ins).
size_t StackBudget() {
    constexpr size_t Fallback = 4u << 20;
    constexpr size_t Ceiling = 256u << 20;
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == 0) return Fallback;
    if (limit.rlim_cur == RLIM_INFINITY) return Ceiling;
    // A limit of 8 MiB gives 4 MiB; from 512 MiB upward the ceiling applies.
    return std::min<size_t>(static_cast<size_t>(limit.rlim_cur) / 2, Ceiling);
}

}  // namespace

// The page's global names exist from the start, holding their initial value. FFrames points at the
// member FGlobal, so an Interpreter must not be copied or moved: the new one's list would still
// name the old one's frame. The program, output and error state are held by reference and have to
// outlive it.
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
        // The returned Flow is dropped, so an exit that reaches page level ends the page just as
        // running off its end does. PageEnded is no ScriptException, which is why On Error Resume
        // Next cannot swallow it on its way here.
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
        // Two nested try blocks are needed: what a handler throws is not caught by the other
        // handlers of the same try. The inner one turns bad_alloc into a script error, and the
        // outer one then treats it like any other.
        try {
            return Dispatch(stmt);
        } catch (const std::bad_alloc&) {
            RaiseRuntime(ErrorNumber::OutOfMemory);
        }
    } catch (ScriptException& e) {
        // The innermost statement that fails names the line.
        if (e.Error().line == 0) e.Error().line = stmt.line;
        // The running frame decides, so a procedure's frame has to be off FFrames by the time its
        // error reaches the calling statement. Without a setting of its own, a failing procedure
        // is thus left, and the caller goes on after the call.
        if (!FFrames.back()->resumeNext) throw;
        FErr.current = e.Error();
        // The failed statement counts as done. An error in an If condition skips the whole If,
        // whereas one inside a loop body is stopped at that inner statement and the loop goes on.
        return Flow::Normal;
    }
}

// The casts are unchecked: each kind must belong to the statement type it is cast to here.
Interpreter::Flow Interpreter::Dispatch(const Stmt& stmt) {
    switch (stmt.kind) {
    case Stmt::Kind::Text:
        FOutput.WriteText(static_cast<const TextStmt&>(stmt).text);
        return Flow::Normal;
    case Stmt::Kind::WriteExpr: {
        const Value value = Eval(*static_cast<const WriteExprStmt&>(stmt).value);
        // Null writes nothing; ToUtf8 would raise for it.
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
        // Affects the running frame only. Both forms of On Error clear Err, not just the one that
        // turns handling off.
        FFrames.back()->resumeNext = static_cast<const OnErrorStmt&>(stmt).resumeNext;
        FErr.Clear();
        return Flow::Normal;
    }
    return Flow::Normal;
}

void Interpreter::ExecConst(const ConstStmt& stmt) {
    for (const auto& [folded, expr] : stmt.items) {
        // References into an unordered_map stay valid when other names are added, so this one
        // survives whatever the expression declares.
        Variable& variable = FFrames.back()->variables[folded];
        variable.value = Primitive(Eval(*expr));
        variable.isConst = true;
    }
}

void Interpreter::ExecDim(const DimStmt& stmt) {
    for (const DimStmt::Item& item : stmt.items) {
        // A plain name is left untouched, so a Dim met again in a loop keeps the variable's value,
        // while an array is made anew each time.
        if (!item.isArray) continue;
        Variable& variable = FFrames.back()->variables[item.folded];
        if (item.upperBounds.empty()) {
            // `Dim a()`: an array without elements until ReDim gives it some.
            auto array = std::make_shared<ArrayData>();
            variable.value = Value::Array(std::move(array));
            continue;
        }
        variable.value = Value::Array(MakeArray(item.upperBounds));
        // Set only for an array with bounds; `Dim a()` leaves it false, which is what lets ReDim
        // size that array later.
        variable.fixedArray = true;
    }
}

void Interpreter::ExecReDim(const ReDimStmt& stmt) {
    for (const ReDimStmt::Item& item : stmt.items) {
        Variable& variable = VariableForWrite(item.folded, item.name);
        if (variable.fixedArray) RaiseRuntime(ErrorNumber::ArrayFixed, item.name);
        std::vector<int64_t> upper;
        // Bounds are rounded like any Long, so ReDim a(2.5) means a(2).
        for (const ExprPtr& bound : item.upperBounds) upper.push_back(ToLong(Eval(*bound)));
        ArrayRef fresh = MakeArray(upper);
        Value& slot = variable.Slot();
        // Preserve with nothing to keep, such as a variable that holds no array yet or one without
        // dimensions, acts as a plain ReDim.
        if (stmt.preserve && slot.IsArray() && slot.AsArray() && slot.AsArray()->Dimensions() > 0) {
            const ArrayData& old = *slot.AsArray();
            // Only the last dimension may change when the elements are kept.
            if (old.Dimensions() != fresh->Dimensions()) RaiseRuntime(ErrorNumber::SubscriptOutOfRange);
            for (int d = 0; d + 1 < old.Dimensions(); ++d)
                if (old.counts[d] != fresh->counts[d]) RaiseRuntime(ErrorNumber::SubscriptOutOfRange);
            // The flat copy depends on the last dimension being the slowest to vary in the
            // storage. Counts of (3,2) growing to (3,4) then keep elements 0 to 5 in place and add
            // six behind them; when shrinking, the tail is dropped.
            const int64_t keep = std::min(old.ElementCount(), fresh->ElementCount());
            for (int64_t i = 0; i < keep; ++i) fresh->items[static_cast<size_t>(i)] = old.Get(static_cast<size_t>(i));
        }
        // Replaced last: `old` refers to the array still in the slot, and a ReDim that raised
        // earlier leaves that array as it was.
        slot = Value::Array(std::move(fresh));
    }
}

// The right side is evaluated before anything in the target. Set demands an object; a plain
// assignment takes an object's default value, and copies other values so that two variables do not
// share one array's elements. The target is then a name, a member, or either of these with
// arguments.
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
        // Subscripts are evaluated before the array is taken from the slot, since a subscript may
        // call a function that ReDims this same array.
        const std::vector<int32_t> indices = Indices(apply.args);
        ArrayData& array = *slot.AsArray();
        array.Set(array.Offset(indices), std::move(value));
        return;
    }
    if (slot.IsObject()) {
        ObjectRef object = RequireObject(slot, name.name);
        std::vector<Argument> args = BuildArguments(apply.args);
        // Member 0 is the default member in OLE Automation, so `d("k") = 1` sets the default
        // property with "k" as its argument.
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
        // Any other callee is evaluated first, and the arguments are then applied to its value;
        // the result is dropped, as for every call statement.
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
        // A case without values is Case Else and matches at once, so cases behind it are never
        // reached.
        bool matches = branch.values.empty();
        // Once one value matches, the rest are not evaluated, so their side effects do not happen.
        for (const ExprPtr& candidate : branch.values)
            if (!matches && ValuesEqual(subject, Eval(*candidate))) matches = true;
        if (matches) return ExecBlock(branch.body);
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::ExecFor(const ForStmt& stmt) {
    // Start, limit and step are evaluated once; changing the variables they came from inside the
    // body does not alter the loop. A Null start passes ToNumber and raises at the first test
    // below.
    const Value start = ToNumber(Eval(*stmt.from));
    const double end = ToDouble(Eval(*stmt.to));
    const Value step = stmt.step ? ToNumber(Eval(*stmt.step)) : Value::Integer(1);
    const double stepValue = ToDouble(step);
    Variable& variable = VariableForWrite(stmt.folded, stmt.name);
    variable.Slot() = start;
    for (;;) {
        // Read afresh each round, so the body may change the counter. When the loop runs out, the
        // counter is past the limit: For i = 1 To 3 leaves 4.
        const double current = ToDouble(variable.Slot());
        // A step of 0 is tested like an upward one, so the loop goes on until the body moves the
        // counter past the limit or leaves.
        if (stepValue >= 0 ? current > end : current < end) return Flow::Normal;
        const Flow flow = ExecBlock(stmt.body);
        if (flow == Flow::ExitFor) return Flow::Normal;
        // Exit Do inside a For belongs to a Do around it, so it is passed up and ends this loop
        // too.
        if (flow == Flow::ExitProcedure || flow == Flow::ExitDo) return flow;
        variable.Slot() = ApplyBinary(BinaryOp::Add, variable.Slot(), step);
    }
}

Interpreter::Flow Interpreter::ExecForEach(const ForEachStmt& stmt) {
    const Value collection = Eval(*stmt.collection);
    // Objects are refused with an error of their own; only arrays can be walked here.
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
    // True means go on: While continues on a met condition, Until on one that is not. As Condition
    // gives false for Null, a Null ends a While loop but keeps an Until loop running.
    auto test = [&] { return Condition(*stmt.condition) != stmt.until; };
    for (;;) {
        // Without a condition neither test applies, and the loop ends only through an exit or an
        // exception.
        if (stmt.condition && stmt.conditionFirst && !test()) return Flow::Normal;
        const Flow flow = ExecBlock(stmt.body);
        if (flow == Flow::ExitDo) return Flow::Normal;
        if (flow == Flow::ExitProcedure || flow == Flow::ExitFor) return flow;
        if (stmt.condition && !stmt.conditionFirst && !test()) return Flow::Normal;
    }
}

}  // namespace vthost
