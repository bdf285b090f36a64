// The functions behind the built-in names, grouped by file (BuiltinsText, BuiltinsMath, BuiltinsArrays);
// Builtins.cpp maps the names to them.
#pragma once
#include "host/Builtins.h"

namespace vthost::builtins {

using Args = std::vector<Value>;

// Text
Value Len(BuiltinState&, Args&);
// Left and Right cut a count that exceeds the text down to its length, while a negative count
// raises InvalidProcedureCall.
Value Left(BuiltinState&, Args&);
Value Right(BuiltinState&, Args&);
Value Mid(BuiltinState&, Args&);
// The meaning of args[0] depends on args.size(): with two arguments it is the text to search, from
// three on it is the start position.
Value InStr(BuiltinState&, Args&);
Value Replace(BuiltinState&, Args&);
Value UCase(BuiltinState&, Args&);
Value LCase(BuiltinState&, Args&);
Value Trim(BuiltinState&, Args&);
Value LTrim(BuiltinState&, Args&);
Value RTrim(BuiltinState&, Args&);
Value Chr(BuiltinState&, Args&);
Value Asc(BuiltinState&, Args&);
// Shares its name with the Value::String factory, so code in this namespace has to keep the
// Value:: prefix to reach the factory.
Value String(BuiltinState&, Args&);
Value Space(BuiltinState&, Args&);
Value CStr(BuiltinState&, Args&);

// Numbers and conversions
Value CInt(BuiltinState&, Args&);
Value CLng(BuiltinState&, Args&);
Value CDbl(BuiltinState&, Args&);
Value CBool(BuiltinState&, Args&);
Value Int(BuiltinState&, Args&);
Value Fix(BuiltinState&, Args&);
Value Abs(BuiltinState&, Args&);
Value Sgn(BuiltinState&, Args&);
Value Round(BuiltinState&, Args&);
Value Sqr(BuiltinState&, Args&);
Value Sin(BuiltinState&, Args&);
Value Cos(BuiltinState&, Args&);
Value Atn(BuiltinState&, Args&);
Value Exp(BuiltinState&, Args&);
Value Log(BuiltinState&, Args&);
// The one function here that uses its BuiltinState; the others take the reference only to fit the
// BuiltinFunction signature.
Value Rnd(BuiltinState&, Args&);
Value Hex(BuiltinState&, Args&);

// Arrays and subtypes
Value Array(BuiltinState&, Args&);
Value UBound(BuiltinState&, Args&);
Value LBound(BuiltinState&, Args&);
Value IsArray(BuiltinState&, Args&);
Value IsEmpty(BuiltinState&, Args&);
Value IsNull(BuiltinState&, Args&);
Value IsNumeric(BuiltinState&, Args&);
Value TypeName(BuiltinState&, Args&);
Value Join(BuiltinState&, Args&);
// Uses the same default delimiter as Join, a single space, so Join(Split(s)) gives the text s
// back.
Value Split(BuiltinState&, Args&);

// Whether an optional argument was given.
inline bool Given(const Args& args, size_t index) { return index < args.size() && !IsOmitted(args[index]); }

}  // namespace vthost::builtins
