// The object-call boundary: script values to and from VARIANTs, and member calls on IDispatch objects
// (GetIDsOfNames once per call site and object, then Invoke), with their failures turned into script
// errors.
#pragma once
#include "host/ScriptObject.h"
#include "platform/ole/Variant.h"
#include <string>

namespace vthost {

// Wraps an object a script may call; the wrapper holds its own reference. `source` names the object in
// a report when a failing member leaves no source of its own (the ProgID it was created by).
ObjectRef WrapDispatch(IDispatch* dispatch, std::string source);

// `out` must hold no value. Host objects cannot cross the boundary (Type mismatch, 13).
void ToVariant(const Value& value, VARIANT& out);
// Looks through references; a type the language has no subtype for is a Type mismatch (13).
Value FromVariant(const VARIANT& value);

// The script error for a failed Invoke or GetIDsOfNames status (with the call's exception record).
[[noreturn]] void RaiseCallFailure(HRESULT status, EXCEPINFO& exception, const std::string& member,
                                   const std::string& fallbackSource);

// The system's text for a status, or "OLE error XXXXXXXX" when it has none.
std::string StatusText(HRESULT status);

}  // namespace vthost
