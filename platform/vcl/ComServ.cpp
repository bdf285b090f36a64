// The server object: factories, counts, type information look-up and self-registration.
#include "platform/vcl/ComServ.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/TypeLibRegistry.h"
#include "platform/vcl/ComObj.h"
#include <algorithm>
#include <mutex>

namespace {

// The live servers, so that an object can find its own by its interface. Never destroyed: a component
// library's finalisation may remove its server after this library's own statics have gone.
std::mutex ServersLock;
std::vector<TComServer*>& Servers() {
    static auto* servers = new std::vector<TComServer*>();
    return *servers;
}

// The folder of a path, with the root kept: "/usr/lib/a.so" gives "/usr/lib", "/a.so" gives "/"
// and a bare "a.so" gives an empty string.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

TComServer::TComServer(ITypeLib* typeLib, std::string modulePath)
    : FTypeLib(typeLib), FModulePath(std::move(modulePath)) {
    // The server keeps a reference of its own until its destructor, so the caller's reference
    // stays the caller's to release.
    if (FTypeLib != nullptr) FTypeLib->AddRef();
    std::lock_guard guard(ServersLock);
    Servers().push_back(this);
}

TComServer::~TComServer() {
    {
        // Leaving the list comes first, so OfInterface cannot pick a server that is being taken
        // apart. The inner block drops the lock before the factories' destructors run.
        std::lock_guard guard(ServersLock);
        std::erase(Servers(), this);
    }
    // Cleared by hand because the counters are declared after FFactories: left to member order
    // they would be destroyed before the factories, and the type library would be released first
    // too.
    FFactories.clear();
    if (FTypeLib != nullptr) FTypeLib->Release();
}

std::string TComServer::ServerName() const {
    if (FTypeLib == nullptr) return {};
    BSTR name = nullptr;
    // Index -1 asks about the library itself instead of one of its types.
    FTypeLib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
    return OleString(name).Ansi();
}

void TComServer::AddFactory(std::unique_ptr<TComObjectFactory> factory) { FFactories.push_back(std::move(factory)); }

HRESULT TComServer::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    for (const auto& factory : FFactories) {
        // The first factory with this class decides the outcome: when it refuses riid, its own
        // error goes back, not CLASS_E_CLASSNOTAVAILABLE.
        if (factory->ClassId() == clsid) return factory->QueryInterface(riid, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT TComServer::CanUnloadNow() const {
    return FObjects == 0 && FFactoryReferences == 0 && FLocks <= 0 ? S_OK : S_FALSE;
}

bool TComServer::Register() {
    if (FTypeLib == nullptr) return false;
    const OleString path(FModulePath);
    const OleString helpDir(FolderOf(FModulePath));
    // The type library goes first, so a failure here leaves every factory's entries untouched.
    if (FAILED(RegisterTypeLib(FTypeLib, path.Get(), helpDir.Get()))) return false;
    try {
        // Factories report failure by throwing; the first Exception skips those after it.
        for (const auto& factory : FFactories) factory->UpdateRegistry(true);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool TComServer::Unregister() {
    if (FTypeLib == nullptr) return false;
    TLIBATTR* attr = nullptr;
    if (FAILED(FTypeLib->GetLibAttr(&attr))) return false;
    // The attributes are read by this call, so they can be released only after it.
    const HRESULT status =
        UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind);
    FTypeLib->ReleaseTLibAttr(attr);
    // A library that is not registered has nothing to remove: that is no failure.
    const bool typeLibOk = SUCCEEDED(status) || status == TYPE_E_LIBNOTREGISTERED;
    for (const auto& factory : FFactories) factory->UpdateRegistry(false);
    return typeLibOk;
}

TComServer* TComServer::OfInterface(REFIID iid) {
    std::lock_guard guard(ServersLock);
    // The lock is held during the whole search, which keeps a server from being destroyed while it
    // is asked. It no longer protects the returned pointer.
    for (TComServer* server : Servers()) {
        ITypeInfo* info = nullptr;
        if (SUCCEEDED(server->InterfaceInfo(iid, &info))) {
            info->Release();
            return server;
        }
    }
    return nullptr;
}

HRESULT TComServer::InterfaceInfo(REFIID iid, ITypeInfo** info) const {
    if (FTypeLib == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    return FTypeLib->GetTypeInfoOfGuid(iid, info);
}

// Searches the library's classes for one whose implemented interface 0, taken as the default, has
// this GUID. On success the caller owns the reference in info; otherwise info is null.
HRESULT TComServer::ClassInfoOfInterface(REFIID iid, ITypeInfo** info) const {
    *info = nullptr;
    if (FTypeLib == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    for (UINT i = 0; i < FTypeLib->GetTypeInfoCount(); ++i) {
        TYPEKIND kind{};
        // A type that cannot be read is passed over like one that is no class, so it does not end
        // the search.
        if (FAILED(FTypeLib->GetTypeInfoType(i, &kind)) || kind != TKIND_COCLASS) continue;
        ITypeInfo* classInfo = nullptr;
        if (FAILED(FTypeLib->GetTypeInfo(i, &classInfo))) continue;
        HREFTYPE ref = 0;
        ITypeInfo* defaultInfo = nullptr;
        bool matches = false;
        // Two steps: index 0 gives a reference handle, and the handle gives the interface's type
        // information.
        if (SUCCEEDED(classInfo->GetRefTypeOfImplType(0, &ref)) &&
            SUCCEEDED(classInfo->GetRefTypeInfo(ref, &defaultInfo))) {
            TYPEATTR* attr = nullptr;
            if (SUCCEEDED(defaultInfo->GetTypeAttr(&attr))) {
                matches = attr->guid == iid;
                defaultInfo->ReleaseTypeAttr(attr);
            }
            defaultInfo->Release();
        }
        // The reference to classInfo passes to the caller on a match and is released below
        // otherwise.
        if (matches) {
            *info = classInfo;
            return S_OK;
        }
        classInfo->Release();
    }
    return TYPE_E_ELEMENTNOTFOUND;
}
