// A small dual interface with its description and an automation object implementing it, to test the
// dispatch machinery apart from any component.
#pragma once
#include "platform/ole/Bstr.h"
#include "platform/ole/DispatchThunk.h"
#include "platform/ole/ErrorInfo.h"
#include "platform/vcl/ComObj.h"
#include <string>

// The three identifiers differ only in their last byte (8, 9 and 10), so a comparison that stopped
// early would confuse them.
inline constexpr GUID IID_ITestTarget = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
inline constexpr GUID CLSID_TestTarget = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9}};
inline constexpr GUID LIBID_TestLib = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 10}};

// Every member returns an HRESULT and hands its value back through a last pointer parameter. The
// members between them cover required and optional arguments, indexed properties, a failing call,
// and a name shared by a getter and a method. A change to a signature here needs the matching
// entry in TestTargetDesc changed too.
struct ITestTarget : IDispatch {
    virtual HRESULT Method(int32_t Count, BSTR Name, VARIANT Extra) = 0;
    virtual HRESULT Get_Number(int32_t* Value) = 0;
    virtual HRESULT Set_Number(int32_t Value) = 0;
    virtual HRESULT Get_Cell(int32_t x, int32_t y, VARIANT* Value) = 0;
    virtual HRESULT Set_Cell(int32_t x, int32_t y, VARIANT Value) = 0;
    virtual HRESULT Optionals(int32_t Size, VARIANT Style) = 0;
    virtual HRESULT Fail(int32_t Status) = 0;
    virtual HRESULT Get_Text(BSTR* Value) = 0;
    virtual HRESULT Set_Text(BSTR Value) = 0;
    virtual HRESULT Get_Both(int32_t* Value) = 0;
    virtual HRESULT Both() = 0;

protected:
    // Protected and not virtual, so nobody can delete an object through the interface; its life
    // ends with Release.
    ~ITestTarget() = default;
};

// Records what each call received.
class TTestTarget : public TAutoObject<ITestTarget> {
public:
    TTestTarget() : TAutoObject<ITestTarget>(IID_ITestTarget) {}

    HRESULT Method(int32_t Count, BSTR Name, VARIANT Extra) override {
        LastCall = "Method";
        LastInt = Count;
        // The argument belongs to the caller, so the text is copied and the pointer is not kept.
        LastText = AnsiFromBstr(Name);
        LastVariantType = Extra.vt;
        // scode shares its storage with the other VARIANT values and is read only when the type
        // says VT_ERROR; other types record 0.
        LastVariantCode = Extra.vt == VT_ERROR ? Extra.scode : 0;
        return S_OK;
    }
    HRESULT Get_Number(int32_t* Value) override {
        LastCall = "Get_Number";
        *Value = Number;
        return S_OK;
    }
    // Stores into Number and leaves LastInt alone, so a test reads the written value from Number
    // or through the getter.
    HRESULT Set_Number(int32_t Value) override {
        LastCall = "Set_Number";
        Number = Value;
        return S_OK;
    }
    HRESULT Get_Cell(int32_t x, int32_t y, VARIANT* Value) override {
        LastCall = "Get_Cell";
        // The type is set directly without clearing the VARIANT first, so the caller must pass one
        // that owns nothing.
        Value->vt = VT_I4;
        // Packs both indices into one number so that their order shows: 2 and 5 give 205, 5 and 2
        // give 502. It is unambiguous while y stays within 0 to 99.
        Value->lVal = x * 100 + y;
        return S_OK;
    }
    HRESULT Set_Cell(int32_t x, int32_t y, VARIANT Value) override {
        LastCall = "Set_Cell";
        // Uses the same packing as Get_Cell, so 4 and 7 are recorded as 407.
        LastInt = x * 100 + y;
        LastVariantType = Value.vt;
        return S_OK;
    }
    HRESULT Optionals(int32_t Size, VARIANT Style) override {
        LastCall = "Optionals";
        LastInt = Size;
        LastVariantType = Style.vt;
        LastVariantCode = Style.vt == VT_ERROR ? Style.scode : 0;
        return S_OK;
    }
    // Sets the calling thread's error record and then returns the given status unchanged. The
    // status should be a failure code, since a success code would leave a record pending behind a
    // successful call.
    HRESULT Fail(int32_t Status) override {
        LastCall = "Fail";
        if (Status == 0) return E_UNEXPECTED;   // a failure without a record
        ICreateErrorInfo* record = nullptr;
        CreateErrorInfo(&record);
        OleString source("Test.Target"), description("It went wrong");
        record->SetSource(source.Get());
        record->SetDescription(description.Get());
        IErrorInfo* info = nullptr;
        // The record is filled in through ICreateErrorInfo, but SetErrorInfo takes the IErrorInfo
        // side of the same object. That gives two local references, and both are released below.
        record->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
        SetErrorInfo(0, info);
        info->Release();
        record->Release();
        return Status;
    }
    // Allocates a new BSTR for each call, which the caller must free. It reads LastText, the field
    // that Method also overwrites, so a call to Method changes what this property returns.
    HRESULT Get_Text(BSTR* Value) override {
        LastCall = "Get_Text";
        *Value = BstrFromAnsi(LastText);
        return S_OK;
    }
    HRESULT Set_Text(BSTR Value) override {
        LastCall = "Set_Text";
        LastText = AnsiFromBstr(Value);
        return S_OK;
    }
    // Shares dispatch identifier 7 with Both; LastCall tells the tests which of the two was
    // chosen.
    HRESULT Get_Both(int32_t* Value) override {
        LastCall = "Get_Both";
        *Value = 1;
        return S_OK;
    }
    HRESULT Both() override {
        LastCall = "Both";
        return S_OK;
    }

    // Keeps the name of the most recent member until the next call, so a test that makes several
    // calls clears it in between.
    std::string LastCall;
    int32_t LastInt = 0;
    std::string LastText;
    VARTYPE LastVariantType = VT_EMPTY;
    SCODE LastVariantCode = 0;
    int32_t Number = 0;

protected:
    // Protected because the object is reference counted: it is created with new and ends through
    // Release, not by delete or by leaving a scope.
    ~TTestTarget() override = default;
};

namespace TestTargetDesc {

// Listed in declaration order. The last field marks an optional parameter, here only Extra, so
// Method accepts two or three arguments.
constexpr TParamDesc MethodArgs[] = {{"Count", TParamType::I4, false},
                                     {"Name", TParamType::BSTR, false},
                                     {"Extra", TParamType::VARIANT, true}};
// The value of a put has no name of its own, hence the null.
constexpr TParamDesc PutI4[] = {{nullptr, TParamType::I4, false}};
constexpr TParamDesc PutBstr[] = {{nullptr, TParamType::BSTR, false}};
constexpr TParamDesc CellArgs[] = {{"x", TParamType::I4, false}, {"y", TParamType::I4, false}};
// The indices come first and the value last, as in Set_Cell. A put with two indices therefore
// takes three arguments in all.
constexpr TParamDesc CellPutArgs[] = {{"x", TParamType::I4, false},
                                      {"y", TParamType::I4, false},
                                      {nullptr, TParamType::VARIANT, false}};
// Both are optional, so a call may pass none, one or two arguments.
constexpr TParamDesc OptionalArgs[] = {{"Size", TParamType::I4, true}, {"Style", TParamType::VARIANT, true}};
constexpr TParamDesc FailArgs[] = {{"Status", TParamType::I4, false}};
// Results are kept apart from the argument lists, so they do not count as arguments a caller must
// give. The table below holds their addresses, so they must have static storage.
constexpr TParamDesc IntegerResult = {"Value", TParamType::I4, false};
constexpr TParamDesc VariantResult = {"Value", TParamType::VARIANT, false};
constexpr TParamDesc TextResult = {"Value", TParamType::BSTR, false};

// Entries follow the order of ITestTarget's declarations. A getter and setter share one
// identifier, and so do Get_Both and Both, so the kind of call decides between them. A null help
// text is allowed, and the quotes inside the first one give code that writes out descriptions
// something to escape.
constexpr TFuncDesc Funcs[] = {
    DescribeFunc<&ITestTarget::Method>(1, "Method", ikMethod, MethodArgs, nullptr, "Takes three \"kinds\""),
    DescribeFunc<&ITestTarget::Get_Number>(2, "Number", ikPropertyGet, {}, &IntegerResult, "A number"),
    DescribeFunc<&ITestTarget::Set_Number>(2, "Number", ikPropertyPut, PutI4, nullptr, "A number"),
    DescribeFunc<&ITestTarget::Get_Cell>(3, "Cell", ikPropertyGet, CellArgs, &VariantResult, "A cell"),
    DescribeFunc<&ITestTarget::Set_Cell>(3, "Cell", ikPropertyPut, CellPutArgs, nullptr, "A cell"),
    DescribeFunc<&ITestTarget::Optionals>(4, "Optionals", ikMethod, OptionalArgs, nullptr, nullptr),
    DescribeFunc<&ITestTarget::Fail>(5, "Fail", ikMethod, FailArgs, nullptr, "Fails"),
    DescribeFunc<&ITestTarget::Get_Text>(6, "Text", ikPropertyGet, {}, &TextResult, "A text"),
    DescribeFunc<&ITestTarget::Set_Text>(6, "Text", ikPropertyPut, PutBstr, nullptr, "A text"),
    DescribeFunc<&ITestTarget::Get_Both>(7, "Both", ikPropertyGet, {}, &IntegerResult, nullptr),
    DescribeFunc<&ITestTarget::Both>(7, "Both", ikMethod, {}, nullptr, nullptr),
};

constexpr TInterfaceDesc Interfaces[] = {{"ITestTarget", IID_ITestTarget, "Test interface",
                                          TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION, "IDispatch", Funcs,
                                          uint16_t(std::size(Funcs)), 7}};
// Points into Interfaces, which must therefore be defined before it.
constexpr TCoClassDesc Classes[] = {{"TestTarget", CLSID_TestTarget, "Test Object", TYPEFLAG_FCANCREATE, &Interfaces[0]}};

// The array lengths are written as literal ones, so a second interface or class needs its count
// raised here.
constexpr TTypeLibDesc Library = {TypeLibDescMagic, TypeLibDescVersion, "TestLib", LIBID_TestLib, "Test Library",
                                  2, 10, 0x0409, Interfaces, 1, Classes, 1};

}  // namespace TestTargetDesc

// A server over the test library, as a component's start-up makes one.
struct TTestServer {
    // The library is loaded from the static description and handed to the server, and only then is
    // the local reference released. Releasing it earlier could destroy the library before the
    // server had it.
    TTestServer() {
        ITypeLib* lib = nullptr;
        LoadTypeLibFromDescription(&TestTargetDesc::Library, &lib);
        Server = std::make_unique<TComServer>(lib, "/opt/test/libtest.so");
        lib->Release();
    }
    std::unique_ptr<TComServer> Server;
};
