/*
 * Creates script objects from components in shared libraries. A ProgID leads through the registry
 * to a CLSID and from there to a library path; the library's DllGetClassObject gives a class
 * factory, and the factory gives the IDispatch that is wrapped for the script. Opened handles are
 * kept in FHandles by path for later calls. Failures on this way are thrown as ScriptException,
 * while CallLibraryExport reports through its result and a text.
 */
#include "host/ComponentLoader.h"
#include "host/ObjectCalls.h"
#include "host/ScriptError.h"
#include "platform/ole/Registry.h"
#include <dlfcn.h>

namespace vthost {
namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using StartupErrorFunction = const char* (*)();
using LibraryFunction = HRESULT (*)();

constexpr HRESULT ModuleNotFound = static_cast<HRESULT>(0x8007007E);
constexpr HRESULT ProcedureNotFound = static_cast<HRESULT>(0x8007007F);
constexpr HRESULT RegistryUnreadable = static_cast<HRESULT>(0x80040150);
// The export through which the component tells why its start-up failed.
constexpr const char* StartupErrorExport = "VorelTaviStartupError";

// Gives the failures found while creating an object one form: the status becomes the script's
// error number, with ServerObjectSource as the source.
[[noreturn]] void RaiseServerError(HRESULT status, std::string description) {
    ScriptError error;
    error.number = status;
    error.source = ServerObjectSource;
    error.description = std::move(description);
    throw ScriptException(std::move(error));
}

// A call that failed, or that succeeded without giving the interface asked for.
[[noreturn]] void RaiseStatus(HRESULT status) {
    // Without the substitute, a success status that came with a null pointer would be raised as an
    // error carrying a success number.
    const HRESULT failure = FAILED(status) ? status : E_NOINTERFACE;
    RaiseServerError(failure, StatusText(failure));
}

// Reads one default value; a missing key is the caller's `missing` status, an unreadable registry file
// its own error.
std::string ReadRegistry(const std::string& key, HRESULT missing, const char* missingText) {
    std::string value;
    const LONG status = RegQueryStringValue(key, "", value);
    if (status == ERROR_SUCCESS) return value;
    // RaiseServerError does not return, so the line after this one is reached only for other
    // failures.
    if (status == ERROR_FILE_NOT_FOUND) RaiseServerError(missing, missingText);
    RaiseServerError(RegistryUnreadable, "Could not read the registry file '" + RegFileName() + "'");
}

std::string DlError() {
    // dlerror clears its message when read and may give null, so it is called once and tested
    // before a string is made from it.
    const char* text = dlerror();
    return text ? text : "unknown reason";
}

void* OpenLibrary(const std::string& path, std::string& failure) {
    // RTLD_NOW makes an unresolved symbol fail here, with a message, instead of at a later call.
    // RTLD_LOCAL keeps the library's symbols from serving libraries loaded after it, which matters
    // as components export the same names.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) failure = "Cannot load the library '" + path + "': " + DlError();
    return handle;
}

}  // namespace

ObjectRef ComponentLoader::CreateObject(const std::string& progId) {
    // A ProgID is one key name; anything that could walk the registry tree is no class string.
    if (progId.empty() || progId.find('\\') != std::string::npos)
        RaiseServerError(CO_E_CLASSSTRING, "Invalid class string");
    const std::string clsidText = ReadRegistry(progId + "\\Clsid", CO_E_CLASSSTRING, "Invalid class string");
    CLSID clsid;
    if (!StringToGUID(clsidText, clsid)) RaiseServerError(CO_E_CLASSSTRING, "Invalid class string");
    // The key is rebuilt from the parsed CLSID, so it has the spelling of GUIDToString however the
    // registry wrote the value.
    const std::string path = ReadRegistry("CLSID\\" + GUIDToString(clsid) + "\\InprocServer32",
                                          REGDB_E_CLASSNOTREG, "Class not registered");
    // A new path gets a null entry that the reference fills in place. If loading fails the entry
    // is erased, so a later call tries again; `handle` must not be used after that.
    void*& handle = FHandles[path];
    if (!handle) {
        std::string failure;
        handle = OpenLibrary(path, failure);
        if (!handle) {
            FHandles.erase(path);
            RaiseServerError(ModuleNotFound, failure);
        }
    }
    auto getClassObject = reinterpret_cast<GetClassObjectFunction>(dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) RaiseServerError(ProcedureNotFound, "The library '" + path + "' has no DllGetClassObject");
    IClassFactory* factory = nullptr;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    // For this status the component is asked for its start-up error. If it lacks that export, or
    // the text is null or empty, the general status text is used.
    if (hr == CLASS_E_CLASSNOTAVAILABLE) {
        auto startupError = reinterpret_cast<StartupErrorFunction>(dlsym(handle, StartupErrorExport));
        const char* message = startupError ? startupError() : nullptr;
        RaiseServerError(hr, message && *message ? message : StatusText(hr));
    }
    if (FAILED(hr) || !factory) RaiseStatus(hr);
    IDispatch* dispatch = nullptr;
    hr = factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    // Released before the result is tested, so the factory is given up on success and failure
    // alike.
    factory->Release();
    if (FAILED(hr) || !dispatch) RaiseStatus(hr);
    ObjectRef object = WrapDispatch(dispatch, progId);
    // Gives up the reference from CreateInstance; from here on the object relies on the one its
    // wrapper holds.
    dispatch->Release();
    return object;
}

// `failure` is filled only when the library or the export cannot be found. An error status from
// the export itself leaves it untouched, so a caller has to look at the result, not at the text.
HRESULT CallLibraryExport(const std::string& path, const char* exportName, std::string& failure) {
    void* handle = OpenLibrary(path, failure);
    if (!handle) return ModuleNotFound;
    auto function = reinterpret_cast<LibraryFunction>(dlsym(handle, exportName));
    if (!function) {
        failure = "The library '" + path + "' has no " + exportName;
        return ProcedureNotFound;
    }
    return function();
}

}  // namespace vthost
