// Helpers for calling the component as a script host does.
#pragma once
#include "library/VorelTavi.h"
#include "library/VorelTavi_TLB.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/Variant.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The caller owns the reference returned. EXPECT is used because ASSERT needs a function that
// returns void; on failure the result stays null.
inline IClassFactory* PainterFactory() {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(CLASS_Painter, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    return factory;
}

// The Painter holds its own reference, so the factory can go before it is returned. The caller
// releases the Painter.
inline IDispatch* NewPainter() {
    IClassFactory* factory = PainterFactory();
    IDispatch* painter = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&painter)), S_OK);
    factory->Release();
    return painter;
}

inline VARIANT IntArg(int32_t value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// The variant owns its new string; CallMember frees it when passed there.
inline VARIANT TextArg(const std::string& text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = BstrFromAnsi(text);
    return v;
}

struct TScriptCall {
    HRESULT Status = S_OK;
    OleVariant Result;
    EXCEPINFO Exception{};
    // A start value no real argument index here reaches, so a test can tell that Invoke left it
    // alone.
    UINT ArgErr = 999;
    TScriptCall() = default;
    // The destructor frees the exception strings, so a copy would free them twice.
    TScriptCall(const TScriptCall&) = delete;
    ~TScriptCall() {
        SysFreeString(Exception.bstrSource);
        SysFreeString(Exception.bstrDescription);
        SysFreeString(Exception.bstrHelpFile);
    }
};

// Arguments in script order; they are owned and cleared by the call.
inline void CallMember(TScriptCall& call, IDispatch* target, DISPID id, WORD flags, std::vector<VARIANT> args,
                       std::vector<DISPID> named = {}) {
    // IDispatch expects the last argument first. These are shallow copies, so only args is cleared
    // below; clearing both would free each string twice.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), named.data(), UINT(reversed.size()), UINT(named.size())};
    call.Status = target->Invoke(id, IID_NULL, 0, flags, &params, &call.Result, &call.Exception, &call.ArgErr);
    for (VARIANT& arg : args) VariantClear(&arg);
}

inline std::string ComponentPath() { return std::string(VT_BINARY_DIR) + "/libVorelTavi.so"; }
