// The automation object core and the class factory.
#include "platform/vcl/ComObj.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/Registry.h"
#include "platform/vcl/SysUtils.h"

// The object starts with the one reference its creator holds. Without a server it still works but
// is not counted; without type information the name lookup and Invoke calls answer E_NOTIMPL.
TComObjectCore::TComObjectCore(const IID& interfaceId) : FInterfaceId(interfaceId) {
    FInner.Owner = this;
    FServer = TComServer::OfInterface(interfaceId);
    if (FServer == nullptr) return;
    FServer->CountObject(+1);
    if (FAILED(FServer->InterfaceInfo(interfaceId, &FTypeInfo))) FTypeInfo = nullptr;
}

// The type information is released before the server's count drops, because that count is what
// keeps the library loaded.
TComObjectCore::~TComObjectCore() {
    if (FTypeInfo != nullptr) FTypeInfo->Release();
    if (FServer != nullptr) FServer->CountObject(-1);
}

// The count is kept in a local because the object may be gone by the time it is returned. The
// decrement is atomic, so only one caller sees zero and deletes.
ULONG TComObjectCore::InnerRelease() {
    const ULONG count = --FRefCount;
    if (count == 0) delete this;
    return count;
}

HRESULT TComObjectCore::DispatchTypeInfoCount(UINT* pctinfo) const {
    if (pctinfo == nullptr) return E_INVALIDARG;
    *pctinfo = FTypeInfo != nullptr ? 1 : 0;
    return S_OK;
}

// Index 0 is the only one there is. The caller receives its own reference and must release it.
HRESULT TComObjectCore::DispatchTypeInfo(UINT iTInfo, ITypeInfo** ppTInfo) const {
    if (ppTInfo == nullptr) return E_POINTER;
    *ppTInfo = nullptr;
    if (iTInfo != 0 || FTypeInfo == nullptr) return DISP_E_BADINDEX;
    FTypeInfo->AddRef();
    *ppTInfo = FTypeInfo;
    return S_OK;
}

HRESULT TComObjectCore::DispatchIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) const {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (FTypeInfo == nullptr) return E_NOTIMPL;
    return DispGetIDsOfNames(FTypeInfo, rgszNames, cNames, rgDispId);
}

// The instance must point to the interface that FTypeInfo describes, since DispInvoke calls
// through its method table; TAutoObject therefore passes itself cast to TInterface.
HRESULT TComObjectCore::DispatchInvoke(void* instance, DISPID dispIdMember, REFIID riid, WORD wFlags,
                                       DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                       UINT* puArgErr) const {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (FTypeInfo == nullptr) return E_NOTIMPL;
    // Both write flags, so that a put by reference reaches the property writer as well.
    constexpr WORD WriteFlags = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;
    // A put by reference alone, 8, becomes 12, which also matches a writer declared as a plain
    // property put.
    if (wFlags & WriteFlags) wFlags |= WriteFlags;
    return DispInvoke(instance, FTypeInfo, dispIdMember, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
}

// Asks the server for the class that goes with the interface, whereas DispatchTypeInfo hands out
// the description of the interface itself.
HRESULT TComObjectCore::ClassInfo(ITypeInfo** info) const {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    if (FServer == nullptr) return E_NOTIMPL;
    return FServer->ClassInfoOfInterface(FInterfaceId, info);
}

namespace {

const char* ThreadingModelName(TThreadingModel model) {
    switch (model) {
    case tmSingle: return "";
    case tmApartment: return "Apartment";
    case tmFree: return "Free";
    case tmBoth: return "Both";
    }
    return "";
}

std::string Documentation(ITypeInfo* info, bool wantName) {
    BSTR name = nullptr;
    BSTR help = nullptr;
    // MEMBERID_NIL asks for the name and help text of the type as a whole, not of one of its
    // members.
    info->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr);
    OleString ownedName(name), ownedHelp(help);
    return wantName ? ownedName.Ansi() : ownedHelp.Ansi();
}

// Releases a type information when the check that uses it ends, however it ends.
struct TInfoRef {
    ITypeInfo* Info = nullptr;
    ~TInfoRef() {
        if (Info != nullptr) Info->Release();
    }
};

}  // namespace

TComObjectFactory::TComObjectFactory(TComServer& server, std::string className, TComObjectCreator create,
                                     REFCLSID clsid, TClassInstancing instancing, TThreadingModel threadingModel)
    : FServer(server), FImplementationName(std::move(className)), FCreate(create), FClassId(clsid),
      FInstancing(instancing), FThreadingModel(threadingModel) {
    // The parameter has been moved from, so the messages must take the name from the member.
    const char* name = FImplementationName.c_str();
    TInfoRef classInfo;
    if (server.TypeLib() == nullptr || FAILED(server.TypeLib()->GetTypeInfoOfGuid(clsid, &classInfo.Info)))
        throw EOleError(Format("Type information missing for class %s", name));
    FClassName = Documentation(classInfo.Info, true);
    FDescription = Documentation(classInfo.Info, false);
    HREFTYPE ref = 0;
    TInfoRef dispatchInfo;
    TYPEATTR* attr = nullptr;
    // Reference 0 is the first interface listed for the class, taken here as its dispatch
    // interface. The chain stops at the first failure, so attr is used only after all three calls
    // succeed.
    if (FAILED(classInfo.Info->GetRefTypeOfImplType(0, &ref)) ||
        FAILED(classInfo.Info->GetRefTypeInfo(ref, &dispatchInfo.Info)) ||
        FAILED(dispatchInfo.Info->GetTypeAttr(&attr)))
        throw EOleError(Format("Incorrect type information for class %s", name));
    // The identifier is copied out first, because attr is no longer valid after ReleaseTypeAttr.
    FDispIntfId = attr->guid;
    dispatchInfo.Info->ReleaseTypeAttr(attr);
    // Whether the class implements its dispatch interface: ask an object of it.
    TComObjectCore* probe = FCreate();
    void* dispatch = nullptr;
    // The result is kept and tested only after the probe is released, so a failing check leaks
    // nothing. The count goes from 1 to 2 on success, then back to 0, which deletes the probe.
    const HRESULT status = probe->InnerUnknown()->QueryInterface(FDispIntfId, &dispatch);
    if (SUCCEEDED(status)) static_cast<IUnknown*>(dispatch)->Release();
    probe->InnerUnknown()->Release();
    if (FAILED(status)) throw EOleError(Format("Dispatch interface missing from class %s", name));
}

TComObjectFactory::~TComObjectFactory() = default;

HRESULT TComObjectFactory::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    *ppvObject = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

// The server owns the factory; these count the references that others hold.
ULONG TComObjectFactory::AddRef() {
    FServer.CountFactoryReference(+1);
    return ++FRefCount;
}

// Reaching zero does not delete the factory. A surplus call at zero is ignored, as the unsigned
// count would otherwise wrap round and the server's count would drop too far.
ULONG TComObjectFactory::Release() {
    if (FRefCount == 0) return 0;
    FServer.CountFactoryReference(-1);
    return --FRefCount;
}

HRESULT TComObjectFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    // An outer object may ask for IUnknown only, because it needs the non-delegating one to
    // control the lifetime of the inner object.
    if (pUnkOuter != nullptr && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    try {
        TComObjectCore* object = FCreate();
        IUnknown* inner = object->InnerUnknown();
        if (pUnkOuter != nullptr) {
            // From here the object's ordinary interfaces delegate to the outer object. The
            // reference from creation passes to the caller, so there is no AddRef or Release.
            object->SetOuter(pUnkOuter);
            *ppvObject = inner;
            return S_OK;
        }
        // The query adds the caller's reference and the Release drops the one from creation: 1, 2,
        // 1. If the interface is unknown the count falls from 1 to 0 and the new object is
        // deleted.
        const HRESULT status = inner->QueryInterface(riid, ppvObject);
        inner->Release();
        return status;
    } catch (...) {
        // Exceptions must not cross a COM call, so they become an error code.
        return E_UNEXPECTED;
    }
}

// Locks are counted by the server, so they are shared by all factories made for that server.
HRESULT TComObjectFactory::LockServer(BOOL fLock) {
    FServer.CountLock(fLock ? +1 : -1);
    return S_OK;
}

// A server named Library and a class named Painter give Library.Painter.
std::string TComObjectFactory::ProgID() const { return FServer.ServerName() + "." + FClassName; }

void TComObjectFactory::UpdateRegistry(bool registering) const {
    const std::string classKey = "CLSID\\" + GUIDToString(FClassId);
    const std::string progId = ProgID();
    if (!registering) {
        // Each key on its own, deepest first: one that cannot go is left and the next one is tried.
        for (const std::string& key : {classKey + "\\TypeLib", classKey + "\\Version", classKey + "\\ProgID",
                                       progId + "\\Clsid", progId, classKey + "\\InprocServer32", classKey})
            RegDeleteKeyPath(key);
        return;
    }
    TLIBATTR* attr = nullptr;
    if (FAILED(FServer.TypeLib()->GetLibAttr(&attr))) throw EOleRegistrationError("Error creating system registry entry");
    // Version and identifier are copied before the attributes are released; major 1 and minor 0
    // give the text 1.0.
    const std::string version = Format("%d.%d", int(attr->wMajorVerNum), int(attr->wMinorVerNum));
    const std::string libId = GUIDToString(attr->guid);
    FServer.TypeLib()->ReleaseTLibAttr(attr);
    struct TEntry {
        std::string Key, Name, Value;
    };
    const TEntry entries[] = {
        {classKey, "", FDescription},
        {classKey + "\\InprocServer32", "", FServer.ModulePath()},
        {classKey + "\\InprocServer32", "ThreadingModel", ThreadingModelName(FThreadingModel)},
        {progId, "", FDescription},
        {progId + "\\Clsid", "", GUIDToString(FClassId)},
        {classKey + "\\ProgID", "", progId},
        {classKey + "\\Version", "", version},
        {classKey + "\\TypeLib", "", libId},
    };
    // Writing stops at the first failure, and entries already written stay until the class is
    // unregistered.
    for (const TEntry& entry : entries) {
        if (RegSetStringValue(entry.Key, entry.Name, entry.Value) != ERROR_SUCCESS)
            throw EOleRegistrationError("Error creating system registry entry");
    }
}
