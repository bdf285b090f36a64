// Type information: constant descriptions of type libraries (carried by the component libraries that
// they describe), the ITypeLib / ITypeInfo objects over them, and the dispatch routines that resolve
// names and call members through them.
#pragma once
#include "platform/ole/Com.h"
#include "platform/ole/Variant.h"
#include <string>

// ---- The constant description -------------------------------------------------------------------------

// The argument and result types a description can declare.
enum class TParamType : uint8_t { I4, BSTR, VARIANT };

struct TParamDesc {
    const char* Name;   // null: the unnamed value of a property writer
    TParamType Type;
    bool Optional;
};

enum TInvokeKindDesc : uint8_t { ikMethod = 1, ikPropertyGet = 2, ikPropertyPut = 4 };

// Calls one function of the interface on an interface pointer. args holds the converted arguments in
// declaration order (VT_I4 in lVal, VT_BSTR in bstrVal, a VARIANT as itself); result receives the
// [out, retval] value, if the function has one, as a VARIANT of the declared type.
using TFuncThunk = HRESULT (*)(void* instance, VARIANT* args, VARIANT* result);

struct TFuncDesc {
    DISPID MemberId;
    const char* Name;
    TInvokeKindDesc Kind;
    const TParamDesc* Params;    // the [in] arguments
    uint16_t ParamCount;
    const TParamDesc* Result;    // the [out, retval] argument, or null
    const char* HelpString;      // null: none
    TFuncThunk Thunk;
    // The argument and result types of the function the thunk calls, as C++ declares them; a type
    // library whose declared types differ from these is refused.
    const TParamType* ThunkTypes;
    uint16_t ThunkTypeCount;
};

constexpr WORD TYPEFLAG_FCANCREATE = 0x0002;
constexpr WORD TYPEFLAG_FDUAL = 0x0040;
constexpr WORD TYPEFLAG_FOLEAUTOMATION = 0x0100;
constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

struct TInterfaceDesc {
    const char* Name;
    GUID Iid;
    const char* HelpString;
    WORD TypeFlags;
    const char* BaseName;        // "IDispatch"
    const TFuncDesc* Funcs;      // in function-table order, from entry FirstEntry
    uint16_t FuncCount;
    uint16_t FirstEntry;         // 7: after IUnknown and IDispatch
};

struct TCoClassDesc {
    const char* Name;
    GUID Clsid;
    const char* HelpString;
    WORD TypeFlags;
    const TInterfaceDesc* DefaultInterface;   // null: none
};

constexpr uint32_t TypeLibDescMagic = 0x4C425456;   // "VTBL"
constexpr uint32_t TypeLibDescVersion = 1;
// The symbol under which a component library exports its description: a const TTypeLibDesc* const.
constexpr const char* TypeLibDescSymbol = "VtTypeLibrary";

struct TTypeLibDesc {
    uint32_t Magic;
    uint32_t FormatVersion;
    const char* Name;
    GUID LibId;
    const char* HelpString;
    WORD MajorVersion;
    WORD MinorVersion;
    LCID Lcid;
    const TInterfaceDesc* Interfaces;
    uint16_t InterfaceCount;
    const TCoClassDesc* Classes;
    uint16_t ClassCount;
};

// ---- The automation view ------------------------------------------------------------------------------

enum TYPEKIND { TKIND_ENUM, TKIND_RECORD, TKIND_MODULE, TKIND_INTERFACE, TKIND_DISPATCH, TKIND_COCLASS };
enum SYSKIND { SYS_WIN16, SYS_WIN32, SYS_MAC, SYS_WIN64 };
enum FUNCKIND { FUNC_VIRTUAL, FUNC_PUREVIRTUAL, FUNC_NONVIRTUAL, FUNC_STATIC, FUNC_DISPATCH };
enum INVOKEKIND { INVOKE_FUNC = 1, INVOKE_PROPERTYGET = 2, INVOKE_PROPERTYPUT = 4, INVOKE_PROPERTYPUTREF = 8 };
enum CALLCONV { CC_STDCALL = 4 };

constexpr WORD PARAMFLAG_NONE = 0;
constexpr WORD PARAMFLAG_FIN = 0x1;
constexpr WORD PARAMFLAG_FOUT = 0x2;
constexpr WORD PARAMFLAG_FRETVAL = 0x8;
constexpr WORD PARAMFLAG_FOPT = 0x10;

using HREFTYPE = DWORD;

// The type of one argument: the base type (VT_I4, VT_BSTR, VT_VARIANT); an [out] argument is a pointer
// to it.
struct ELEMDESC {
    VARTYPE vt;
    WORD wParamFlags;
};

struct TYPEATTR {
    GUID guid;
    LCID lcid;
    TYPEKIND typekind;
    WORD cFuncs;
    WORD cImplTypes;
    WORD cbSizeVft;
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
};

struct FUNCDESC {
    MEMBERID memid;
    FUNCKIND funckind;
    INVOKEKIND invkind;
    CALLCONV callconv;
    short cParams;        // the [out, retval] argument included
    short cParamsOpt;
    short oVft;           // offset of the function-table entry
    ELEMDESC* lprgelemdescParam;
    ELEMDESC elemdescFunc;   // HRESULT
    WORD wFuncFlags;
};

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};

struct ITypeLib;

struct ITypeInfo : IUnknown {
    virtual HRESULT GetTypeAttr(TYPEATTR** attr) = 0;
    virtual HRESULT GetFuncDesc(UINT index, FUNCDESC** desc) = 0;
    // The member's name first, then its argument names (as far as maxNames allows).
    virtual HRESULT GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* count) = 0;
    virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* refType) = 0;
    virtual HRESULT GetRefTypeInfo(HREFTYPE refType, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    virtual HRESULT Invoke(void* instance, MEMBERID memid, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excepInfo, UINT* argErr) = 0;
    // memid MEMBERID_NIL: the type itself. Any out pointer may be null.
    virtual HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString, DWORD* helpContext,
                                     BSTR* helpFile) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* attr) = 0;
    virtual void ReleaseFuncDesc(FUNCDESC* desc) = 0;

protected:
    ~ITypeInfo() = default;
};

constexpr MEMBERID MEMBERID_NIL = -1;

struct ITypeLib : IUnknown {
    virtual UINT GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) = 0;
    virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) = 0;
    virtual HRESULT GetLibAttr(TLIBATTR** attr) = 0;
    // index -1: the library itself.
    virtual HRESULT GetDocumentation(int index, BSTR* name, BSTR* docString, DWORD* helpContext,
                                     BSTR* helpFile) = 0;
    virtual void ReleaseTLibAttr(TLIBATTR* attr) = 0;

protected:
    ~ITypeLib() = default;
};

struct IProvideClassInfo : IUnknown {
    virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;

protected:
    ~IProvideClassInfo() = default;
};

// Opens the component library at path, finds its exported description and checks its magic, format
// version and consistency; TYPE_E_CANTLOADLIBRARY when any of that fails. The library stays loaded as
// long as the type library object lives.
HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** lib);
// The same over a description already in memory, for a module reading its own (which outlives it).
HRESULT LoadTypeLibFromDescription(const TTypeLibDesc* desc, ITypeLib** lib);

// Name resolution and calls as the automation layer does them over a type information.
HRESULT DispGetIDsOfNames(ITypeInfo* info, LPOLESTR* names, UINT count, DISPID* ids);
HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID memid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);

// The description behind a type library that LoadTypeLib or LoadTypeLibFromDescription made; null for
// any other object.
const TTypeLibDesc* TypeLibDescription(ITypeLib* lib);

// The type library as ODL-style text: a header with the library's name, identifier, version, locale and
// help string; the interface and the class with their identifiers and help strings; one line per
// function, as
//   [id(N), propget, helpstring("...")] HRESULT Name([in, optional] long Width, [out, retval] VARIANT* Value);
// Empty when lib is not one of the platform's.
std::string TypeLibToOdl(ITypeLib* lib);
