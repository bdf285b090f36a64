// ITypeInfo::Invoke: finds the function for a member identifier and invocation flags, checks and
// converts the arguments to their declared types, calls the function's thunk and turns a failing
// status into DISP_E_EXCEPTION with the thread's error record.
#include "platform/ole/Bstr.h"
#include "platform/ole/ErrorInfo.h"
#include "platform/ole/TypeLibObjects.h"
#include "platform/ole/VariantConvert.h"
#include <array>
#include <cstring>

namespace {

// The arguments of one call, converted; owns the texts that conversion made.
class TConvertedArgs {
public:
    TConvertedArgs() = default;
    TConvertedArgs(const TConvertedArgs&) = delete;
    TConvertedArgs& operator=(const TConvertedArgs&) = delete;
    ~TConvertedArgs() {
        for (size_t i = 0; i < FCount; ++i) {
            if (FOwned[i]) VariantClear(&FValues[i]);
        }
    }
    VARIANT* Values() { return FValues.data(); }
    VARIANT& Next(bool owned) {
        FOwned[FCount] = owned;
        VariantInit(&FValues[FCount]);
        return FValues[FCount++];
    }

private:
    std::array<VARIANT, TTypeInfoObject::MaxParams> FValues;
    std::array<bool, TTypeInfoObject::MaxParams> FOwned{};
    size_t FCount = 0;
};

// Converts one argument (null: omitted) to the declared type.
HRESULT ConvertArg(const TParamDesc& param, const VARIANT* given, TConvertedArgs& args) {
    const bool omitted = given == nullptr || IsOmittedMarker(*given);
    if (omitted && !param.Optional) return DISP_E_PARAMNOTOPTIONAL;
    switch (param.Type) {
    case TParamType::VARIANT: {
        VARIANT& out = args.Next(false);
        if (omitted) {
            out = MakeOmittedMarker();
            return S_OK;
        }
        // Borrowed: the caller keeps owning the value behind any reference.
        return VariantView(*given, out) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    case TParamType::I4: {
        VARIANT& out = args.Next(false);
        out.vt = VT_I4;
        // An omitted integer arrives as the marker's code, which is below zero.
        if (omitted) {
            out.lVal = DISP_E_PARAMNOTFOUND;
            return S_OK;
        }
        return VariantToInt32(*given, out.lVal);
    }
    case TParamType::BSTR: {
        VARIANT view;
        if (!omitted && VariantView(*given, view) && view.vt == VT_BSTR) {
            VARIANT& out = args.Next(false);
            out = view;
            return S_OK;
        }
        VARIANT& out = args.Next(true);
        if (omitted) {
            out.vt = VT_BSTR;
            return S_OK;
        }
        return VariantChangeType(&out, given, 0, VT_BSTR);
    }
    }
    return DISP_E_TYPEMISMATCH;
}

// Fills the caller's exception information from the member's status and the thread's error record.
void FillException(HRESULT status, EXCEPINFO* excepInfo) {
    IErrorInfo* record = nullptr;
    const bool haveRecord = GetErrorInfo(0, &record) == S_OK && record != nullptr;
    if (excepInfo != nullptr) {
        std::memset(excepInfo, 0, sizeof *excepInfo);
        excepInfo->scode = status;
        if (haveRecord) {
            record->GetSource(&excepInfo->bstrSource);
            record->GetDescription(&excepInfo->bstrDescription);
            record->GetHelpFile(&excepInfo->bstrHelpFile);
            record->GetHelpContext(&excepInfo->dwHelpContext);
        }
    }
    if (haveRecord) record->Release();
}

const TFuncDesc* FindForFlags(const TTypeInfoObject& info, MEMBERID memid, WORD flags) {
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return info.FindFunc(memid, {ikPropertyPut});
    if (flags & DISPATCH_PROPERTYGET) return info.FindFunc(memid, {ikPropertyGet, ikMethod});
    if (flags & DISPATCH_METHOD) return info.FindFunc(memid, {ikMethod});
    return nullptr;
}

HRESULT InvokeFunc(const TFuncDesc& func, void* instance, DISPPARAMS& params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) {
    const bool isPut = func.Kind == ikPropertyPut;
    // The value of a property writer is the one argument that may be named (DISPID_PROPERTYPUT); it
    // stands first in the reversed argument list.
    if (params.cNamedArgs > 0 &&
        (!isPut || params.cNamedArgs != 1 || params.rgdispidNamedArgs == nullptr ||
         params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
        return DISP_E_NONAMEDARGS;
    if (params.cArgs < params.cNamedArgs || (params.cArgs > 0 && params.rgvarg == nullptr)) return E_INVALIDARG;
    const UINT valueGiven = isPut && params.cArgs > 0 ? 1 : 0;
    const UINT positional = params.cArgs - valueGiven;
    const UINT positionalDeclared = isPut ? func.ParamCount - 1u : func.ParamCount;
    if (positional > positionalDeclared) return DISP_E_BADPARAMCOUNT;

    TConvertedArgs args;
    for (UINT p = 0; p < func.ParamCount; ++p) {
        // Index into rgvarg of the argument for parameter p, or none when it was not given.
        constexpr UINT NotGiven = UINT(-1);
        UINT index = NotGiven;
        if (isPut && p + 1 == func.ParamCount) {
            if (valueGiven) index = 0;
        } else if (p < positional) {
            index = params.cArgs - 1 - p;
        }
        const VARIANT* given = index == NotGiven ? nullptr : &params.rgvarg[index];
        const HRESULT status = ConvertArg(func.Params[p], given, args);
        if (FAILED(status)) {
            if (argErr != nullptr && index != NotGiven) *argErr = index;
            return status;
        }
    }

    VARIANT value;
    VariantInit(&value);
    SetErrorInfo(0, nullptr);
    const HRESULT status = func.Thunk(instance, args.Values(), &value);
    if (FAILED(status)) {
        VariantClear(&value);
        FillException(status, excepInfo);
        return DISP_E_EXCEPTION;
    }
    if (result != nullptr && func.Result != nullptr) {
        VariantClear(result);
        *result = value;
    } else {
        VariantClear(&value);
    }
    return S_OK;
}

}  // namespace

HRESULT TTypeInfoObject::Invoke(void* instance, MEMBERID memid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* excepInfo, UINT* argErr) {
    try {
        if (FInterface == nullptr) return TYPE_E_ELEMENTNOTFOUND;
        if (instance == nullptr) return E_INVALIDARG;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        const TFuncDesc* func = FindForFlags(*this, memid, flags);
        if (func == nullptr) return DISP_E_MEMBERNOTFOUND;
        return InvokeFunc(*func, instance, params != nullptr ? *params : none, result, excepInfo, argErr);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID memid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
    if (info == nullptr) return E_INVALIDARG;
    return info->Invoke(instance, memid, flags, params, result, excepInfo, argErr);
}
