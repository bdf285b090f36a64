/*
 * Resolves a lower-case name to a function pointer and the range of argument counts it accepts.
 * One constant map holds functions and constants alike: vbCrLf, vbLf and vbTab are functions that
 * take no arguments. The lookup only hands out the entry and neither checks counts nor calls
 * anything. Since the functions index their required arguments without testing, a caller has to
 * hold to minArgs and maxArgs before the call.
 */
#include "host/Builtins.h"
#include "host/BuiltinFunctions.h"
#include <unordered_map>

namespace vthost {
namespace {

Value CrLf(BuiltinState&, std::vector<Value>&) { return Value::String(u"\r\n"); }
Value Lf(BuiltinState&, std::vector<Value>&) { return Value::String(u"\n"); }
Value Tab(BuiltinState&, std::vector<Value>&) { return Value::String(u"\t"); }

// Array() takes any number of elements; the parser's nesting limit keeps argument lists finite anyway.
constexpr int Unlimited = 1 << 30;

const std::unordered_map<std::string, Builtin>& Table() {
    using namespace builtins;
    // Built at the first call and never changed, so pointers to its entries stay good between
    // calls. Optional arguments lie between the two counts: {2, 3, Mid} admits Mid(s, 2) as well
    // as Mid(s, 2, 3).
    static const std::unordered_map<std::string, Builtin> table = {
        {"vbcrlf", {0, 0, CrLf}}, {"vblf", {0, 0, Lf}}, {"vbtab", {0, 0, Tab}},
        {"len", {1, 1, Len}}, {"left", {2, 2, Left}}, {"right", {2, 2, Right}}, {"mid", {2, 3, Mid}},
        {"instr", {2, 4, InStr}}, {"replace", {3, 6, Replace}}, {"ucase", {1, 1, UCase}},
        {"lcase", {1, 1, LCase}}, {"trim", {1, 1, Trim}}, {"ltrim", {1, 1, LTrim}}, {"rtrim", {1, 1, RTrim}},
        {"chr", {1, 1, Chr}}, {"asc", {1, 1, Asc}}, {"string", {2, 2, String}}, {"space", {1, 1, Space}},
        {"cstr", {1, 1, CStr}}, {"cint", {1, 1, CInt}}, {"clng", {1, 1, CLng}}, {"cdbl", {1, 1, CDbl}},
        {"cbool", {1, 1, CBool}}, {"int", {1, 1, Int}}, {"fix", {1, 1, Fix}}, {"abs", {1, 1, Abs}},
        {"sgn", {1, 1, Sgn}}, {"round", {1, 2, Round}}, {"sqr", {1, 1, Sqr}}, {"sin", {1, 1, Sin}},
        {"cos", {1, 1, Cos}}, {"atn", {1, 1, Atn}}, {"exp", {1, 1, Exp}}, {"log", {1, 1, Log}},
        {"rnd", {0, 1, Rnd}}, {"hex", {1, 1, Hex}},
        {"array", {0, Unlimited, Array}}, {"ubound", {1, 2, UBound}}, {"lbound", {1, 2, LBound}},
        {"isarray", {1, 1, IsArray}}, {"isempty", {1, 1, IsEmpty}}, {"isnull", {1, 1, IsNull}},
        {"isnumeric", {1, 1, IsNumeric}}, {"typename", {1, 1, TypeName}}, {"join", {1, 2, Join}},
        {"split", {1, 4, Split}},
    };
    return table;
}

}  // namespace

// Keys are compared exactly, so "Len" finds nothing where "len" does.
const Builtin* FindBuiltin(const std::string& folded) {
    const auto& table = Table();
    auto found = table.find(folded);
    return found == table.end() ? nullptr : &found->second;
}

}  // namespace vthost
