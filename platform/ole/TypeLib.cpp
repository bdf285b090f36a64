// ITypeLib and ITypeInfo over a constant description, and loading a description from a library file.
#include "platform/ole/Bstr.h"
#include "platform/ole/TypeLibObjects.h"
#include "platform/vcl/SysUtils.h"
#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <link.h>
#include <memory>
#include <new>

namespace {

// Serves a constant library description to callers as COM type information. A load function checks
// the whole description first, then builds one library object that creates a type information for
// each interface and class in it. Later calls read the description without repeating those checks,
// so the checks and the readers must change together. The type informations forward their
// reference counting to the library, which deletes itself at zero and then closes the module it
// was loaded from. Descriptors and texts handed out are fresh allocations that belong to the
// caller.
constexpr HREFTYPE FirstInterfaceRef = 1;

// The switch has no default; a value outside the three listed types falls through to VT_EMPTY.
VARTYPE VarTypeOf(TParamType type) {
    switch (type) {
    case TParamType::I4: return VT_I4;
    case TParamType::BSTR: return VT_BSTR;
    case TParamType::VARIANT: return VT_VARIANT;
    }
    return VT_EMPTY;
}

// A null text stays a null BSTR, so a missing help string reaches the caller as null rather than
// as an empty text.
BSTR NewBstr(const char* text) { return text == nullptr ? nullptr : BstrFromAnsi(text); }

// A null out means the caller does not want this text, and nothing is allocated for it. Otherwise
// the old content of *out is overwritten without being freed, and the caller owns the new text.
void SetOut(BSTR* out, const char* text) {
    if (out != nullptr) *out = NewBstr(text);
}

// FUNCDESC with its argument array in one block, freed by ReleaseFuncDesc.
struct TFuncDescBlock {
    // Must stay the first member: ReleaseFuncDesc turns the address of this field back into the
    // address of the block.
    FUNCDESC Desc;
    // GetFuncDesc fills this array without a bounds check. It relies on IsConsistent having
    // refused functions whose parameters and result together exceed MaxParams.
    ELEMDESC Params[TTypeInfoObject::MaxParams];
};

// Interface methods that build texts: an allocation failure becomes a status, never an exception.
template <class Body>
HRESULT Guarded(Body&& body) noexcept {
    // Whatever the body throws is reported as E_OUTOFMEMORY, whether or not memory was the cause.
    // Ordinary failures are returned by the body and pass through unchanged.
    try {
        return body();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

bool IsValidKind(TInvokeKindDesc kind) { return kind == ikMethod || kind == ikPropertyGet || kind == ikPropertyPut; }

// A function whose declared arguments and result agree with the C++ function its thunk calls.
bool IsConsistent(const TFuncDesc& func) {
    if (func.Name == nullptr || func.Thunk == nullptr || !IsValidKind(func.Kind)) return false;
    if (func.ParamCount > 0 && func.Params == nullptr) return false;
    // The result counts as one more argument after the parameters. Two parameters and a result
    // give total 3, so ThunkTypeCount must be 3, with the parameter types at 0 and 1 and the
    // result type at 2.
    const size_t total = size_t(func.ParamCount) + (func.Result != nullptr ? 1 : 0);
    if (total > TTypeInfoObject::MaxParams || total != func.ThunkTypeCount) return false;
    // A property writer takes its value as the last parameter, and InvokeFunc computes ParamCount
    // - 1 for it, which would wrap around if the count were zero.
    if (func.Kind == ikPropertyPut && (func.ParamCount == 0 || func.Result != nullptr)) return false;
    for (size_t i = 0; i < func.ParamCount; ++i) {
        if (func.Params[i].Type != func.ThunkTypes[i]) return false;
    }
    return func.Result == nullptr || func.Result->Type == func.ThunkTypes[func.ParamCount];
}

bool IsConsistent(const TTypeLibDesc* desc) {
    // Magic and version are tested before any other field is read, because the rest of the layout
    // can only be relied on once both match.
    if (desc == nullptr || desc->Magic != TypeLibDescMagic || desc->FormatVersion != TypeLibDescVersion)
        return false;
    // A null array is accepted when its count is zero, since the loops below then never touch it.
    if (desc->Name == nullptr || (desc->InterfaceCount > 0 && desc->Interfaces == nullptr) ||
        (desc->ClassCount > 0 && desc->Classes == nullptr))
        return false;
    for (size_t i = 0; i < desc->InterfaceCount; ++i) {
        const TInterfaceDesc& itf = desc->Interfaces[i];
        if (itf.Name == nullptr || (itf.FuncCount > 0 && itf.Funcs == nullptr)) return false;
        for (size_t f = 0; f < itf.FuncCount; ++f) {
            if (!IsConsistent(itf.Funcs[f])) return false;
        }
    }
    // Only the name of a class is required. Its default interface may be null or point outside the
    // interface array; GetRefTypeInfo answers both cases with TYPE_E_ELEMENTNOTFOUND.
    for (size_t i = 0; i < desc->ClassCount; ++i) {
        if (desc->Classes[i].Name == nullptr) return false;
    }
    return true;
}

// Whether the description lies in the module itself: a symbol search from a library's handle can
// also find another library's definition.
bool BelongsTo(const void* desc, void* module) {
    if (desc == nullptr) return false;
    link_map* moduleMap = nullptr;
    link_map* descMap = nullptr;
    Dl_info info{};
    // The two calls report success differently: dlinfo returns zero, dladdr1 returns nonzero. The
    // loader keeps one link_map per loaded object, so comparing the pointers is enough to tell
    // whether both are the same module.
    return dlinfo(module, RTLD_DI_LINKMAP, &moduleMap) == 0 &&
           dladdr1(desc, &info, reinterpret_cast<void**>(&descMap), RTLD_DL_LINKMAP) != 0 && descMap == moduleMap;
}

}  // namespace

// Owns the type informations and, when loaded from a file, the module handle. Lifetime is by
// reference count only: the destructor is private and runs from Release.
class TTypeLibObject final : public ITypeLib {
public:
    TTypeLibObject(const TTypeLibDesc* desc, void* module) : FDesc(desc), FModule(module) {
        for (UINT i = 0; i < desc->InterfaceCount; ++i)
            FInfos.push_back(std::make_unique<TTypeInfoObject>(*this, i, &desc->Interfaces[i], nullptr));
        // Classes follow the interfaces in one index range. With 3 interfaces and 2 classes, the
        // classes get indices 3 and 4. GetTypeInfoType, GetTypeInfoOfGuid and InfoOfInterface
        // depend on this order.
        for (UINT i = 0; i < desc->ClassCount; ++i)
            FInfos.push_back(std::make_unique<TTypeInfoObject>(*this, desc->InterfaceCount + i, nullptr,
                                                               &desc->Classes[i]));
    }

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        if (riid != IID_IUnknown && riid != IID_ITypeLib) {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        *ppvObject = static_cast<ITypeLib*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++FRefCount; }
    ULONG Release() override {
        // The count is kept in a local variable because the object, and FRefCount with it, may be
        // gone by the time the value is returned.
        const ULONG count = --FRefCount;
        if (count == 0) delete this;
        return count;
    }

    UINT GetTypeInfoCount() override { return UINT(FInfos.size()); }
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override {
        if (info == nullptr) return E_INVALIDARG;
        *info = nullptr;
        if (index >= FInfos.size()) return TYPE_E_ELEMENTNOTFOUND;
        *info = FInfos[index].get();
        // The reference is taken on the library, since releasing the returned type information
        // also lowers the library's count.
        AddRef();
        return S_OK;
    }
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) override {
        if (kind == nullptr) return E_INVALIDARG;
        if (index >= FInfos.size()) return TYPE_E_ELEMENTNOTFOUND;
        *kind = index < FDesc->InterfaceCount ? TKIND_INTERFACE : TKIND_COCLASS;
        return S_OK;
    }
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override {
        if (info == nullptr) return E_INVALIDARG;
        *info = nullptr;
        // Interfaces are searched before classes, so an identifier used by both yields the
        // interface. GetTypeInfo adds the caller's reference.
        for (UINT i = 0; i < FDesc->InterfaceCount; ++i)
            if (FDesc->Interfaces[i].Iid == guid) return GetTypeInfo(i, info);
        for (UINT i = 0; i < FDesc->ClassCount; ++i)
            if (FDesc->Classes[i].Clsid == guid) return GetTypeInfo(FDesc->InterfaceCount + i, info);
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT GetLibAttr(TLIBATTR** attr) override {
        if (attr == nullptr) return E_INVALIDARG;
        *attr = new (std::nothrow) TLIBATTR{FDesc->LibId, FDesc->Lcid, SYS_WIN32, FDesc->MajorVersion,
                                            FDesc->MinorVersion, 0};
        // The caller gives the block back through ReleaseTLibAttr, which matches this new with
        // delete.
        return *attr == nullptr ? E_OUTOFMEMORY : S_OK;
    }
    HRESULT GetDocumentation(int index, BSTR* name, BSTR* docString, DWORD* helpContext,
                             BSTR* helpFile) override {
        // Index -1 stands for the library itself; other valid indices are passed on to the type
        // information, with MEMBERID_NIL asking for the type rather than a member.
        if (index == -1) {
            SetOut(name, FDesc->Name);
            SetOut(docString, FDesc->HelpString);
            if (helpContext != nullptr) *helpContext = 0;
            SetOut(helpFile, nullptr);
            return S_OK;
        }
        if (index < 0 || size_t(index) >= FInfos.size()) return TYPE_E_ELEMENTNOTFOUND;
        return FInfos[size_t(index)]->GetDocumentation(MEMBERID_NIL, name, docString, helpContext, helpFile);
    }
    void ReleaseTLibAttr(TLIBATTR* attr) override { delete attr; }

    const TTypeLibDesc& Desc() const { return *FDesc; }
    // Compares addresses, not interface identifiers, so itf must point into this description's own
    // array. The position found also indexes FInfos because interfaces come first there.
    TTypeInfoObject* InfoOfInterface(const TInterfaceDesc* itf) {
        for (UINT i = 0; i < FDesc->InterfaceCount; ++i)
            if (&FDesc->Interfaces[i] == itf) return FInfos[i].get();
        return nullptr;
    }

private:
    ~TTypeLibObject() {
        // The type informations hold pointers into the description, which may lie inside the
        // module, so they are destroyed before the module is closed.
        FInfos.clear();
        if (FModule != nullptr) dlclose(FModule);
    }

    // Starts at one: that reference belongs to whoever called the load function.
    std::atomic<ULONG> FRefCount{1};
    // Not owned. With a module it lives as long as FModule stays open; without one it must outlive
    // this object.
    const TTypeLibDesc* const FDesc;
    void* const FModule;
    std::vector<std::unique_ptr<TTypeInfoObject>> FInfos;
};

TTypeInfoObject::TTypeInfoObject(TTypeLibObject& lib, UINT index, const TInterfaceDesc* interfaceDesc,
                                 const TCoClassDesc* classDesc)
    : FLib(lib), FIndex(index), FInterface(interfaceDesc), FClass(classDesc) {
    // For a class FByMember stays empty, so FindFunc returns null without ever reading the null
    // FInterface.
    if (FInterface == nullptr) return;
    for (uint16_t i = 0; i < FInterface->FuncCount; ++i) FByMember.emplace_back(FInterface->Funcs[i].MemberId, i);
    // FindFunc's binary search needs this order. The sort is stable so that functions sharing a
    // member identifier, such as a property's reader and writer, keep their order in the
    // description.
    std::stable_sort(FByMember.begin(), FByMember.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

HRESULT TTypeInfoObject::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (riid != IID_IUnknown && riid != IID_ITypeInfo) {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    *ppvObject = static_cast<ITypeInfo*>(this);
    AddRef();
    return S_OK;
}

// The type information has no count of its own; holding it holds the library and all its siblings.
ULONG TTypeInfoObject::AddRef() { return FLib.AddRef(); }
ULONG TTypeInfoObject::Release() { return FLib.Release(); }

HRESULT TTypeInfoObject::GetTypeAttr(TYPEATTR** attr) {
    if (attr == nullptr) return E_INVALIDARG;
    const TTypeLibDesc& lib = FLib.Desc();
    TYPEATTR value{};
    value.lcid = lib.Lcid;
    value.wMajorVerNum = lib.MajorVersion;
    value.wMinorVerNum = lib.MinorVersion;
    if (FInterface != nullptr) {
        value.guid = FInterface->Iid;
        value.typekind = TKIND_INTERFACE;
        value.cFuncs = FInterface->FuncCount;
        value.cImplTypes = 1;
        // FirstEntry is the table slot of the first described function. With FirstEntry 7, 5
        // functions and 8-byte pointers, the size is 12 * 8 = 96 bytes.
        value.cbSizeVft = WORD((FInterface->FirstEntry + FInterface->FuncCount) * sizeof(void*));
        value.wTypeFlags = FInterface->TypeFlags;
    } else {
        value.guid = FClass->Clsid;
        value.typekind = TKIND_COCLASS;
        // Agrees with GetRefTypeOfImplType, which accepts index 0 only when there is a default
        // interface.
        value.cImplTypes = FClass->DefaultInterface != nullptr ? 1 : 0;
        value.wTypeFlags = FClass->TypeFlags;
    }
    *attr = new (std::nothrow) TYPEATTR(value);
    return *attr == nullptr ? E_OUTOFMEMORY : S_OK;
}

void TTypeInfoObject::ReleaseTypeAttr(TYPEATTR* attr) { delete attr; }

HRESULT TTypeInfoObject::GetFuncDesc(UINT index, FUNCDESC** desc) {
    if (desc == nullptr) return E_INVALIDARG;
    *desc = nullptr;
    if (FInterface == nullptr || index >= FInterface->FuncCount) return TYPE_E_ELEMENTNOTFOUND;
    const TFuncDesc& func = FInterface->Funcs[index];
    // The braces zero the whole block, so cParamsOpt counts up from 0 and fields not set below
    // read as zero.
    auto* block = new (std::nothrow) TFuncDescBlock{};
    if (block == nullptr) return E_OUTOFMEMORY;
    FUNCDESC& out = block->Desc;
    out.memid = func.MemberId;
    out.funckind = FUNC_PUREVIRTUAL;
    out.invkind = INVOKEKIND(func.Kind);
    out.callconv = CC_STDCALL;
    // A byte offset, not a slot number: FirstEntry 7 and index 2 with 8-byte pointers give 9 * 8 =
    // 72.
    out.oVft = short((FInterface->FirstEntry + index) * sizeof(void*));
    // The function itself is described as returning a status; its declared result appears as the
    // trailing output parameter added below.
    out.elemdescFunc = {VT_ERROR, PARAMFLAG_NONE};
    out.lprgelemdescParam = block->Params;
    short count = 0;
    for (size_t i = 0; i < func.ParamCount; ++i) {
        const TParamDesc& param = func.Params[i];
        block->Params[count++] = {VarTypeOf(param.Type),
                                  WORD(PARAMFLAG_FIN | (param.Optional ? PARAMFLAG_FOPT : 0))};
        if (param.Optional) ++out.cParamsOpt;
    }
    if (func.Result != nullptr) {
        block->Params[count++] = {VarTypeOf(func.Result->Type), WORD(PARAMFLAG_FOUT | PARAMFLAG_FRETVAL)};
    }
    out.cParams = count;
    *desc = &block->Desc;
    return S_OK;
}

void TTypeInfoObject::ReleaseFuncDesc(FUNCDESC* desc) {
    // The descriptor is the first member of its block.
    delete reinterpret_cast<TFuncDescBlock*>(desc);
}

const TFuncDesc* TTypeInfoObject::FindFunc(MEMBERID memid, std::initializer_list<int> kinds) const {
    auto first = std::lower_bound(FByMember.begin(), FByMember.end(), memid,
                                  [](const auto& entry, MEMBERID id) { return entry.first < id; });
    // Kinds form the outer loop so that their order decides, not the order of the functions. Given
    // {ikPropertyGet, ikMethod}, a reader wins even if a method with the same identifier stands
    // before it.
    for (const int kind : kinds) {
        for (auto it = first; it != FByMember.end() && it->first == memid; ++it) {
            const TFuncDesc& func = FInterface->Funcs[it->second];
            if ((func.Kind & kind) != 0) return &func;
        }
    }
    return nullptr;
}

const TFuncDesc* TTypeInfoObject::DocumentedFunc(MEMBERID memid) const {
    // A property's reader and writer share one name and help string; the reader speaks for both.
    return FindFunc(memid, {ikPropertyGet, ikMethod, ikPropertyPut});
}

HRESULT TTypeInfoObject::GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* count) {
    return Guarded([&] {
        if (names == nullptr || count == nullptr) return E_INVALIDARG;
        *count = 0;
        const TFuncDesc* func = DocumentedFunc(memid);
        if (func == nullptr) return TYPE_E_ELEMENTNOTFOUND;
        auto add = [&](const char* name) {
            // Null names are skipped, so later names move up, and names beyond maxNames are
            // dropped without an error. With maxNames 2 and three named parameters, the caller
            // gets the function's name and the first parameter's. The count rises only after the
            // text was made.
            if (name != nullptr && *count < maxNames) names[(*count)++] = NewBstr(name);
        };
        add(func->Name);
        for (size_t i = 0; i < func->ParamCount; ++i) add(func->Params[i].Name);
        if (func->Result != nullptr) add(func->Result->Name);
        return S_OK;
    });
}

HRESULT TTypeInfoObject::GetRefTypeOfImplType(UINT index, HREFTYPE* refType) {
    if (refType == nullptr) return E_INVALIDARG;
    // Only a class with a default interface has an implemented type here, and only at index 0.
    // FirstInterfaceRef is the one handle given out, and GetRefTypeInfo accepts no other.
    if (FClass == nullptr || index != 0 || FClass->DefaultInterface == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    *refType = FirstInterfaceRef;
    return S_OK;
}

HRESULT TTypeInfoObject::GetRefTypeInfo(HREFTYPE refType, ITypeInfo** info) {
    if (info == nullptr) return E_INVALIDARG;
    *info = nullptr;
    if (FClass == nullptr || refType != FirstInterfaceRef) return TYPE_E_ELEMENTNOTFOUND;
    TTypeInfoObject* target = FLib.InfoOfInterface(FClass->DefaultInterface);
    if (target == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    *info = target;
    // Called on this object rather than on the target, which is equivalent because both share the
    // library's count.
    AddRef();
    return S_OK;
}

HRESULT TTypeInfoObject::GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString, DWORD* helpContext,
                                          BSTR* helpFile) {
    return Guarded([&] {
        const char* nameText = nullptr;
        const char* helpText = nullptr;
        if (memid == MEMBERID_NIL) {
            nameText = FInterface != nullptr ? FInterface->Name : FClass->Name;
            helpText = FInterface != nullptr ? FInterface->HelpString : FClass->HelpString;
        } else {
            const TFuncDesc* func =
                FInterface == nullptr ? nullptr : FindFunc(memid, {ikPropertyGet, ikMethod, ikPropertyPut});
            if (func == nullptr) return TYPE_E_ELEMENTNOTFOUND;
            nameText = func->Name;
            helpText = func->HelpString;
        }
        SetOut(name, nameText);
        SetOut(docString, helpText);
        if (helpContext != nullptr) *helpContext = 0;
        SetOut(helpFile, nullptr);
        return S_OK;
    });
}

HRESULT TTypeInfoObject::GetContainingTypeLib(ITypeLib** lib, UINT* index) {
    if (lib == nullptr) return E_INVALIDARG;
    *lib = &FLib;
    // The library shares its count with this object, but the caller receives a separate reference
    // and must release it.
    FLib.AddRef();
    if (index != nullptr) *index = FIndex;
    return S_OK;
}

HRESULT TTypeInfoObject::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
    return Guarded([&] {
        if (count == 0) return S_OK;
        if (names == nullptr || ids == nullptr || FInterface == nullptr) return E_INVALIDARG;
        // Set before the look-up so that names left unresolved read as DISPID_UNKNOWN, on failure
        // too.
        std::fill(ids, ids + count, DISPID_UNKNOWN);
        // Names are matched as the platform folds case: ASCII letters only.
        const std::string member = names[0] == nullptr ? std::string() : Utf8FromUtf16(names[0]);
        const TFuncDesc* found = nullptr;
        for (size_t i = 0; i < FInterface->FuncCount && found == nullptr; ++i) {
            if (AnsiSameText(FInterface->Funcs[i].Name, member)) found = &FInterface->Funcs[i];
        }
        if (found == nullptr) return DISP_E_UNKNOWNNAME;
        ids[0] = found->MemberId;
        HRESULT status = S_OK;
        for (UINT n = 1; n < count; ++n) {
            const std::string wanted = names[n] == nullptr ? std::string() : Utf8FromUtf16(names[n]);
            // Searches each function that shares the member identifier, because the look-up above
            // stops at the first match. A parameter declared only by a property's writer is thus
            // found even if the reader matched. For a writer with parameters (Index, Value),
            // "Value" gets 1, its zero-based position.
            for (const auto& [memid, index] : FByMember) {
                if (memid != found->MemberId) continue;
                const TFuncDesc& func = FInterface->Funcs[index];
                for (size_t p = 0; p < func.ParamCount; ++p) {
                    if (func.Params[p].Name != nullptr && AnsiSameText(func.Params[p].Name, wanted))
                        ids[n] = DISPID(p);
                }
            }
            // One unknown parameter name does not stop the loop: the remaining names are still
            // resolved, and the status reports that at least one was not.
            if (ids[n] == DISPID_UNKNOWN) status = DISP_E_UNKNOWNNAME;
        }
        return status;
    });
}

// No module is attached, so the description is borrowed and must stay valid until the last
// reference to the library or its type informations is released.
HRESULT LoadTypeLibFromDescription(const TTypeLibDesc* desc, ITypeLib** lib) {
    if (lib == nullptr) return E_INVALIDARG;
    *lib = nullptr;
    if (!IsConsistent(desc)) return TYPE_E_CANTLOADLIBRARY;
    try {
        *lib = new TTypeLibObject(desc, nullptr);
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** lib) {
    if (lib == nullptr) return E_INVALIDARG;
    *lib = nullptr;
    if (path == nullptr) return TYPE_E_CANTLOADLIBRARY;
    try {
        const std::string file = Utf8FromUtf16(path);
        // RTLD_NOW makes a library with unresolved symbols fail here instead of at a later call,
        // and RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) return TYPE_E_CANTLOADLIBRARY;
        // The exported symbol is a pointer variable holding the description's address, hence the
        // extra dereference on the next line.
        const auto* symbol = static_cast<const TTypeLibDesc* const*>(dlsym(module, TypeLibDescSymbol));
        const TTypeLibDesc* desc = symbol != nullptr ? *symbol : nullptr;
        // The order matters: IsConsistent reads through the pointer, so it runs only once the
        // address is known to lie in this module.
        if (!BelongsTo(desc, module) || !IsConsistent(desc)) {
            dlclose(module);
            return TYPE_E_CANTLOADLIBRARY;
        }
        try {
            *lib = new TTypeLibObject(desc, module);
        } catch (...) {
            // When the constructor throws, the destructor does not run, so the handle must be
            // closed here. After success the object owns it. The rethrow reaches the outer
            // handler, which returns E_OUTOFMEMORY.
            dlclose(module);
            throw;
        }
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT DispGetIDsOfNames(ITypeInfo* info, LPOLESTR* names, UINT count, DISPID* ids) {
    if (info == nullptr) return E_INVALIDARG;
    return info->GetIDsOfNames(names, count, ids);
}

const TTypeLibDesc* TypeLibDescription(ITypeLib* lib) {
    // The cast gives null for a null lib and for an ITypeLib of another class. The returned
    // pointer adds no reference, so the caller must keep lib held while using the description.
    const auto* object = dynamic_cast<const TTypeLibObject*>(lib);
    return object == nullptr ? nullptr : &object->Desc();
}
