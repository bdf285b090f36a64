/*
 * Carries script values to and from OLE Automation objects. A member call turns its arguments into
 * VARIANTs, invokes the IDispatch, stores changed by-reference arguments back in the script's
 * variables, and then converts the result or raises a script error. ToVariant and FromVariant are
 * the two directions of conversion; they call the array helpers, which call them again for each
 * element that is not a plain byte. Small owner types hold the VARIANTs and strings, because a
 * conversion can throw at many points.
 */
#include "host/ObjectCalls.h"
#include "host/Conversions.h"
#include "host/ScriptError.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/ErrorInfo.h"
#include "platform/ole/SafeArray.h"
#include "platform/ole/TypeInfo.h"
#include <cstdio>
#include <cstring>

namespace vthost {
namespace {

// The same locale goes into name lookup, type information and the call itself, so a member ID is
// used under the locale it was resolved with.
constexpr LCID ScriptLocale = 0x0409;

// Owns the VARIANTs of one call, whatever way the call ends.
class VariantList {
public:
    // Each item is set to VT_EMPTY at once, so the destructor can clear the list even if filling
    // it stopped halfway.
    explicit VariantList(size_t count) : FItems(count) {
        for (VARIANT& v : FItems) VariantInit(&v);
    }
    ~VariantList() {
        for (VARIANT& v : FItems) VariantClear(&v);
    }
    // A copy would hold the same strings and object pointers and release them a second time.
    VariantList(const VariantList&) = delete;
    VariantList& operator=(const VariantList&) = delete;
    VARIANT& operator[](size_t i) { return FItems[i]; }
    VARIANT* Data() { return FItems.data(); }

private:
    std::vector<VARIANT> FItems;
};

// Takes ownership of the string put into it. SysFreeString accepts null, so a holder that was
// never filled needs no special case.
struct BstrHolder {
    BSTR text = nullptr;
    ~BstrHolder() { SysFreeString(text); }
    std::string Ansi() const { return AnsiFromBstr(text); }
};

// Visits every index tuple of an array in storage order (the first index fastest).
template <class Visit>
void ForEachIndex(const std::vector<LONG>& lower, const std::vector<int64_t>& counts, Visit visit) {
    std::vector<LONG> index = lower;
    // The product of the counts is the number of visits; one dimension of length 0 makes it 0, so
    // nothing is visited.
    int64_t total = 1;
    for (int64_t c : counts) total *= c;
    for (int64_t n = 0; n < total; ++n) {
        visit(static_cast<size_t>(n), index.data());
        for (size_t d = 0; d < index.size(); ++d) {
            // Works like an odometer. With counts 2 and 3 and lower bounds 0 the order is (0,0),
            // (1,0), (0,1), (1,1), (0,2), (1,2): an index that passes its end returns to its lower
            // bound and the next one moves on.
            if (++index[d] < lower[d] + counts[d]) break;
            index[d] = lower[d];
        }
    }
}

// Copies the array into script storage and leaves the SAFEARRAY with its owner. A null pointer
// becomes an array without dimensions or elements.
Value ArrayFromSafeArray(SAFEARRAY* psa, VARTYPE elementType) {
    if (!psa) return Value::Array(std::make_shared<ArrayData>());
    const UINT dims = SafeArrayGetDim(psa);
    auto array = std::make_shared<ArrayData>();
    std::vector<LONG> lower;
    int64_t total = dims ? 1 : 0;
    for (UINT d = 1; d <= dims; ++d) {
        LONG lo = 0, hi = -1;
        if (FAILED(SafeArrayGetLBound(psa, d, &lo)) || FAILED(SafeArrayGetUBound(psa, d, &hi)))
            RaiseRuntime(ErrorNumber::TypeMismatch);
        // Both bounds belong to the array, hence the + 1: bounds 0 to 4 give 5 elements, and 0 to
        // -1 give none. The 64-bit type keeps the subtraction from overflowing at extreme bounds.
        const int64_t count = static_cast<int64_t>(hi) - lo + 1;
        if (count < 0) RaiseRuntime(ErrorNumber::TypeMismatch);
        lower.push_back(lo);
        array->lowerBounds.push_back(lo);
        array->counts.push_back(count);
        total *= count;
        // Checked at each dimension so that the product cannot overflow; byte vectors (image files)
        // are kept compact and may be larger.
        if (total > MaxArrayElements && !(elementType == VT_UI1 && dims == 1)) RaiseRuntime(ErrorNumber::OutOfMemory);
    }
    if (elementType == VT_UI1 && dims == 1) {
        array->isBytes = true;
        // The vector is sized before the data is locked, because resizing can throw and would then
        // leave the array locked.
        array->bytes.resize(static_cast<size_t>(total));
        void* data = nullptr;
        if (total > 0) {
            if (FAILED(SafeArrayAccessData(psa, &data))) RaiseRuntime(ErrorNumber::TypeMismatch);
            std::memcpy(array->bytes.data(), data, static_cast<size_t>(total));
            SafeArrayUnaccessData(psa);
        }
        return Value::Array(std::move(array));
    }
    array->items.resize(static_cast<size_t>(total));
    ForEachIndex(lower, array->counts, [&](size_t offset, const LONG* index) {
        VariantList element(1);
        // SafeArrayGetElement writes a whole VARIANT for variant arrays, but only the bare element
        // for other types, which therefore goes into the data field.
        void* target = elementType == VT_VARIANT ? static_cast<void*>(&element[0]) : &element[0].llVal;
        if (FAILED(SafeArrayGetElement(psa, index, target))) RaiseRuntime(ErrorNumber::TypeMismatch);
        // The type is set only after the element has arrived. From then on clearing the VARIANT
        // also frees a string or releases an object that SafeArrayGetElement handed over.
        if (elementType != VT_VARIANT) element[0].vt = elementType;
        array->items[offset] = FromVariant(element[0]);
    });
    return Value::Array(std::move(array));
}

// Builds a new SAFEARRAY that the caller must destroy. Bytes stay bytes; other elements are
// wrapped in VARIANTs, so an array can hold mixed types.
SAFEARRAY* SafeArrayFromArray(const ArrayData& array) {
    std::vector<SAFEARRAYBOUND> bounds;
    std::vector<LONG> lower;
    for (size_t d = 0; d < array.counts.size(); ++d) {
        bounds.push_back({static_cast<ULONG>(array.counts[d]), array.lowerBounds[d]});
        lower.push_back(array.lowerBounds[d]);
    }
    const VARTYPE type = array.isBytes ? VT_UI1 : VT_VARIANT;
    // An array without dimensions (`Dim a()` before ReDim) travels as an empty vector.
    SAFEARRAY* psa = bounds.empty() ? SafeArrayCreateVector(type, 0, 0)
                                    : SafeArrayCreate(type, static_cast<UINT>(bounds.size()), bounds.data());
    if (!psa) RaiseRuntime(ErrorNumber::OutOfMemory);
    // Destroys the half-filled array if converting or storing an element throws.
    struct Guard {
        SAFEARRAY* psa;
        ~Guard() { if (psa) SafeArrayDestroy(psa); }
    } guard{psa};
    ForEachIndex(lower, array.counts, [&](size_t offset, const LONG* index) {
        HRESULT hr;
        if (array.isBytes) {
            hr = SafeArrayPutElement(psa, index, &array.bytes[offset]);
        } else {
            VariantList element(1);
            ToVariant(array.items[offset], element[0]);
            // SafeArrayPutElement stores its own copy, so the temporary element can be cleared
            // after each step.
            hr = SafeArrayPutElement(psa, index, &element[0]);
        }
        if (FAILED(hr)) RaiseRuntime(ErrorNumber::OutOfMemory);
    });
    // Clearing the guard's pointer hands the finished array over to the caller.
    guard.psa = nullptr;
    return psa;
}

// Keeps whole numbers as Long where they fit: 5 becomes a Long, 3000000000 a Double. 64-bit inputs
// arrive already converted to double, so values beyond 2 to the power of 53 can lose their last
// digits.
Value WholeNumber(double value) {
    if (value >= -2147483648.0 && value <= 2147483647.0) return Value::Long(static_cast<int32_t>(value));
    return Value::Double(value);
}

// A reference the member may have changed: same type and same bits means it did not.
bool SameValue(const VARIANT& a, const VARIANT& b) { return a.vt == b.vt && a.ullVal == b.ullVal; }

// A read in script syntax does not show whether the member is a property or a method, so Get
// allows both.
WORD FlagsFor(CallKind kind) {
    switch (kind) {
    case CallKind::Get: return DISPATCH_PROPERTYGET | DISPATCH_METHOD;
    case CallKind::Method: return DISPATCH_METHOD;
    case CallKind::Put: return DISPATCH_PROPERTYPUT;
    default: return DISPATCH_PROPERTYPUTREF;
    }
}

// Holds one reference to the IDispatch for its whole life. FSource is the error source to report
// when a failing call names none.
class DispatchObject final : public ScriptObject {
public:
    DispatchObject(IDispatch* dispatch, std::string source) : FDispatch(dispatch), FSource(std::move(source)) {
        FDispatch->AddRef();
        IUnknown* identity = nullptr;
        if (SUCCEEDED(FDispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) && identity) {
            // COM promises the same IUnknown pointer for each query on one object, whichever
            // interface is asked, which makes it fit for comparing identity. It is kept only as an
            // address; the reference held through FDispatch keeps the object alive.
            FIdentity = identity;
            identity->Release();
        } else {
            FIdentity = FDispatch;
        }
    }
    ~DispatchObject() override { FDispatch->Release(); }

    IDispatch* Dispatch() const { return FDispatch; }

    std::string TypeName() const override {
        ITypeInfo* info = nullptr;
        // Type information is optional for an object, so a missing record or name gives the
        // general word Object and no error.
        if (FAILED(FDispatch->GetTypeInfo(0, ScriptLocale, &info)) || !info) return "Object";
        BstrHolder name;
        const HRESULT hr = info->GetDocumentation(MEMBERID_NIL, &name.text, nullptr, nullptr, nullptr);
        info->Release();
        return SUCCEEDED(hr) && name.text ? name.Ansi() : "Object";
    }

    int32_t Resolve(const std::string& name) override {
        // GetIDsOfNames takes pointers to writable text, hence the local copy.
        std::u16string wide = ScriptFromUtf8(name);
        LPOLESTR names[] = {wide.data()};
        DISPID id = DISPID_UNKNOWN;
        const HRESULT hr = FDispatch->GetIDsOfNames(IID_NULL, names, 1, ScriptLocale, &id);
        if (FAILED(hr)) RaiseRuntime(ErrorNumber::NoSuchMember, name);
        return id;
    }

    Value Invoke(int32_t member, const std::string& name, CallKind kind, std::vector<Argument>& args,
                 const Value* putValue) override {
        // For an assignment the new value is one more argument after the script's own, so
        // obj.Item(1) = 5 passes two.
        const size_t count = args.size() + (putValue ? 1 : 0);
        VariantList passed(count);
        // A variable goes by reference: its value travels in `targets` and `passed` points at it.
        VariantList targets(args.size());
        // Plain bit copies for the later comparison. They own nothing and must not be cleared; the
        // strings and objects in them belong to targets.
        std::vector<VARIANT> before(args.size());
        const size_t first = putValue ? 1 : 0;
        if (putValue) ToVariant(*putValue, passed[0]);
        for (size_t i = 0; i < args.size(); ++i) {
            // For f(a, b) slot 0 receives b and slot 1 receives a. In an assignment the new value
            // takes slot 0 and the others move up by one.
            VARIANT& slot = passed[first + args.size() - 1 - i];   // arguments travel last first
            if (args[i].reference) {
                ToVariant(*args[i].reference, targets[i]);
                before[i] = targets[i];
                // A by-reference VARIANT does not own what it points at, so clearing passed leaves
                // targets alone and each value is released once.
                slot.vt = VT_BYREF | VT_VARIANT;
                slot.pvarVal = &targets[i];
            } else {
                ToVariant(args[i].value, slot);
            }
        }
        // OLE Automation expects the new value of a property as a named argument with this ID, and
        // named arguments stand first in the list.
        DISPID namedPut = DISPID_PROPERTYPUT;
        DISPPARAMS params{passed.Data(), putValue ? &namedPut : nullptr, static_cast<UINT>(count), putValue ? 1u : 0u};
        VariantList result(1);
        EXCEPINFO exception{};
        UINT argError = 0;
        // Clears the thread's error record, so that what RaiseCallFailure finds there does not
        // stem from an earlier call.
        SetErrorInfo(0, nullptr);
        const HRESULT hr = FDispatch->Invoke(member, IID_NULL, ScriptLocale, FlagsFor(kind), &params,
                                             putValue ? nullptr : &result[0], &exception, &argError);
        // Runs before hr is examined, so changes the member made to its arguments are kept even
        // when the call failed.
        for (size_t i = 0; i < args.size(); ++i) {
            if (!args[i].reference || SameValue(before[i], targets[i])) continue;
            *args[i].reference = FromVariant(targets[i]);
        }
        if (FAILED(hr)) RaiseCallFailure(hr, exception, name, FSource);
        // An assignment passes no result pointer; the VARIANT is then still empty and the method
        // returns Empty.
        return FromVariant(result[0]);
    }

    Value DefaultValue() override {
        std::vector<Argument> none;
        return Invoke(DISPID_VALUE, "", CallKind::Get, none, nullptr);
    }

    const void* Identity() const override { return FIdentity; }

private:
    IDispatch* FDispatch;
    const void* FIdentity;
    std::string FSource;
};

}  // namespace

ObjectRef WrapDispatch(IDispatch* dispatch, std::string source) {
    // A null pointer gives a null reference, which as an object value stands for Nothing.
    // Otherwise the wrapper adds its own reference and the caller keeps the one it had.
    if (!dispatch) return nullptr;
    return std::make_shared<DispatchObject>(dispatch, std::move(source));
}

std::string StatusText(HRESULT status) {
    std::string text = SysErrorMessage(status);
    if (!text.empty()) return text;
    char buffer[32];
    // For a status without a system message the text shows the bits in hexadecimal: 0x80004005
    // would read OLE error 80004005.
    std::snprintf(buffer, sizeof buffer, "OLE error %.8X", static_cast<uint32_t>(status));
    return buffer;
}

void RaiseCallFailure(HRESULT status, EXCEPINFO& exception, const std::string& member,
                      const std::string& fallbackSource) {
    // The strings in the exception record belong to the caller of Invoke. The holders take them
    // over first, so they are freed on each path, including the early errors below.
    BstrHolder source{exception.bstrSource}, description{exception.bstrDescription}, helpFile{exception.bstrHelpFile};
    switch (status) {
    case DISP_E_EXCEPTION: break;
    // These cases have no break because RaiseRuntime throws; if it returned, control would run on
    // into the next case.
    case DISP_E_UNKNOWNNAME: case DISP_E_MEMBERNOTFOUND: RaiseRuntime(ErrorNumber::NoSuchMember, member);
    case DISP_E_BADPARAMCOUNT: RaiseRuntime(ErrorNumber::WrongArgumentCount, member);
    case DISP_E_PARAMNOTOPTIONAL: RaiseRuntime(ErrorNumber::ArgumentNotOptional, member);
    case DISP_E_TYPEMISMATCH: case DISP_E_BADVARTYPE: RaiseRuntime(ErrorNumber::TypeMismatch, member);
    case DISP_E_OVERFLOW: RaiseRuntime(ErrorNumber::Overflow, member);
    default: {
        // A plain failing status: the thread's error record, if the member left one, tells the rest.
        ScriptError error;
        error.number = status;
        IErrorInfo* record = nullptr;
        if (GetErrorInfo(0, &record) == S_OK && record) {
            BstrHolder recordSource, recordDescription;
            // The results of both calls are ignored: a text that is not delivered stays null, and
            // the checks below look for an empty text and fill in a substitute.
            record->GetSource(&recordSource.text);
            record->GetDescription(&recordDescription.text);
            record->Release();
            error.source = recordSource.Ansi();
            error.description = recordDescription.Ansi();
        }
        if (error.source.empty()) error.source = fallbackSource;
        if (error.description.empty()) error.description = StatusText(status);
        throw ScriptException(std::move(error));
    }
    }
    // A member may put off writing the texts until they are wanted. The holders copied the
    // pointers before this call, so they must be set again to own the new strings.
    if (exception.pfnDeferredFillIn) {
        exception.pfnDeferredFillIn(&exception);
        source.text = exception.bstrSource;
        description.text = exception.bstrDescription;
        helpFile.text = exception.bstrHelpFile;
    }
    ScriptError error;
    // A member reports its error either in scode or in wCode. With scode 0 and wCode 1004 the
    // number becomes 1004; if both are 0, E_FAIL keeps a failure from looking like success.
    error.number = exception.scode != 0 ? exception.scode : static_cast<int32_t>(exception.wCode);
    if (error.number == 0) error.number = E_FAIL;
    error.source = source.Ansi();
    if (error.source.empty()) error.source = fallbackSource;
    error.description = description.Ansi();
    if (error.description.empty()) error.description = StatusText(error.number);
    throw ScriptException(std::move(error));
}

// Expects an initialised, empty VARIANT, since it overwrites out without clearing it. The caller
// owns the content afterwards and must clear it.
void ToVariant(const Value& value, VARIANT& out) {
    switch (value.Type()) {
    case Subtype::Empty: out.vt = VT_EMPTY; return;
    case Subtype::Null: out.vt = VT_NULL; return;
    case Subtype::Integer: out.vt = VT_I2; out.iVal = value.AsInteger(); return;
    case Subtype::Long: out.vt = VT_I4; out.lVal = value.AsLong(); return;
    case Subtype::Single: out.vt = VT_R4; out.fltVal = value.AsSingle(); return;
    case Subtype::Double: out.vt = VT_R8; out.dblVal = value.AsDouble(); return;
    case Subtype::Boolean: out.vt = VT_BOOL; out.boolVal = value.AsBoolean() ? VARIANT_TRUE : VARIANT_FALSE; return;
    case Subtype::Byte: out.vt = VT_UI1; out.bVal = value.AsByte(); return;
    case Subtype::Error: out.vt = VT_ERROR; out.scode = value.AsErrorCode(); return;
    case Subtype::String: {
        const ScriptString& text = value.AsString();
        out.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!out.bstrVal) RaiseRuntime(ErrorNumber::OutOfMemory);
        // The type is set only once the string exists. If the allocation fails, out is still empty
        // and the caller's clean-up has nothing to free.
        out.vt = VT_BSTR;
        return;
    }
    case Subtype::Object: {
        out.vt = VT_DISPATCH;
        out.pdispVal = nullptr;
        // Nothing travels as VT_DISPATCH with a null pointer, which differs from an Empty value.
        if (!value.AsObject()) return;
        auto* object = dynamic_cast<DispatchObject*>(value.AsObject().get());
        if (!object) {
            // Only wrapped OLE objects can be handed out. The type goes back to empty before the
            // error, so the caller clears a VARIANT without content.
            out.vt = VT_EMPTY;
            RaiseRuntime(ErrorNumber::TypeMismatch);
        }
        out.pdispVal = object->Dispatch();
        // The VARIANT needs a reference of its own, because VariantClear will release one.
        out.pdispVal->AddRef();
        return;
    }
    case Subtype::Array:
        // Converted before the type is set: if an element cannot be converted, out still counts as
        // empty when it is cleared.
        out.parray = SafeArrayFromArray(*value.AsArray());
        out.vt = static_cast<VARTYPE>(VT_ARRAY | (value.AsArray()->isBytes ? VT_UI1 : VT_VARIANT));
        return;
    }
}

// Converts without taking anything over: v is not cleared here, so the content of original stays
// with its owner.
Value FromVariant(const VARIANT& original) {
    VARIANT v;
    if (!VariantView(original, v)) RaiseRuntime(ErrorNumber::TypeMismatch);
    if (v.vt & VT_ARRAY) return ArrayFromSafeArray(v.parray, static_cast<VARTYPE>(v.vt & VT_TYPEMASK));
    switch (v.vt) {
    case VT_EMPTY: return Value();
    case VT_NULL: return Value::Null();
    case VT_I2: return Value::Integer(v.iVal);
    case VT_I4: case VT_INT: return Value::Long(v.lVal);
    case VT_R4: return Value::Single(v.fltVal);
    // A date becomes its serial number as a Double; that it was a date is lost.
    case VT_R8: case VT_DATE: return Value::Double(v.dblVal);
    // Currency is stored as an integer scaled by 10000, so a stored 12345 means 1.2345.
    case VT_CY: return Value::Double(static_cast<double>(v.cyVal.int64) / 10000.0);
    // A null BSTR counts as an empty string. The length comes from the string itself, so embedded
    // zero characters survive.
    case VT_BSTR: return Value::String(ScriptString(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal)));
    case VT_BOOL: return Value::Boolean(v.boolVal != VARIANT_FALSE);
    case VT_UI1: return Value::Byte(v.bVal);
    case VT_I1: return Value::Integer(v.cVal);
    case VT_UI2: return Value::Long(v.uiVal);
    case VT_UI4: case VT_UINT: return WholeNumber(v.ulVal);
    case VT_I8: return WholeNumber(static_cast<double>(v.llVal));
    case VT_UI8: return WholeNumber(static_cast<double>(v.ullVal));
    case VT_ERROR: return Value::Error(v.scode);
    case VT_DISPATCH: return Value::Object(WrapDispatch(v.pdispVal, ""));
    case VT_UNKNOWN: {
        if (!v.punkVal) return Value::Nothing();
        IDispatch* dispatch = nullptr;
        if (FAILED(v.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) || !dispatch)
            RaiseRuntime(ErrorNumber::TypeMismatch);
        ObjectRef object = WrapDispatch(dispatch, "");
        // QueryInterface returned a reference and the wrapper added another; this gives back the
        // first, so only the wrapper's remains.
        dispatch->Release();
        return Value::Object(std::move(object));
    }
    default: RaiseRuntime(ErrorNumber::TypeMismatch);
    }
}

}  // namespace vthost
