// The component library's entry: its start-up and finalization, the four server exports, and the
// recorded start-up failure for the host.
#include "library/VorelTavi.h"
#include "library/VorelTavi_TLB.h"
#include "painter/Painter.h"
#include "platform/vcl/ComObj.h"
#include "platform/vcl/ComServ.h"
#include "platform/vcl/PictureFormats.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Units.h"
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <string>

namespace {

struct TLibraryState {
    std::unique_ptr<TComServer> Server;
    std::string StartupError;
};

// Made at start-up and freed by finalization itself, never by the runtime's static clean-up, whose
// order against the library's finalization is not defined.
TLibraryState* LibraryState = nullptr;

TLibraryState& State() {
    if (LibraryState == nullptr) LibraryState = new TLibraryState;
    return *LibraryState;
}

// The absolute real path of this library's file.
std::string ModulePath() {
    Dl_info info{};
    // A function of the library: its address, unlike a data symbol's, is never the program's copy.
    if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || info.dli_fname == nullptr) return {};
    char resolved[PATH_MAX];
    return realpath(info.dli_fname, resolved) != nullptr ? std::string(resolved) : std::string(info.dli_fname);
}

// The platform's unit: the picture loader's own formats (bitmaps, icons, metafiles, JPEG).
void InitializePlatformUnit() {
    TPicture::RegisterPlatformFormats();
    RegisterPictureFormats();
}

void FinalizePlatformUnit() { UnregisterPictureFormats(); }

// The drawing object's unit: the server with the library's own type library, and the class factory
// of Painter (a new object for every request, apartment threading).
void InitializePainterUnit() {
    ITypeLib* typeLib = nullptr;
    if (FAILED(LoadTypeLibFromDescription(VtTypeLibrary, &typeLib))) typeLib = nullptr;
    State().Server = std::make_unique<TComServer>(typeLib, ModulePath());
    if (typeLib != nullptr) typeLib->Release();
    State().Server->AddFactory(std::make_unique<TAutoObjectFactory>(
        *State().Server, "TPainter", &CreateComObjectOf<TPainter>, CLASS_Painter, ciMultiInstance, tmApartment));
}

void FinalizePainterUnit() { State().Server.reset(); }

// Every unit of the library, in start-up order: the platform's first, then the codecs' (each codec
// adds its initialization and finalization here), then the drawing object's.
constexpr TUnit Units[] = {
    {&InitializePlatformUnit, &FinalizePlatformUnit},
    {&InitializePainterUnit, &FinalizePainterUnit},
};

TUnitSequence* LibrarySequence = nullptr;

__attribute__((constructor)) void StartLibrary() {
    LibrarySequence = new TUnitSequence(Units);
    LibrarySequence->Initialize();
    State().StartupError = LibrarySequence->Failure();
}

__attribute__((destructor)) void FinishLibrary() {
    LibrarySequence->Finalize();
    delete LibrarySequence;
    LibrarySequence = nullptr;
    // A unit whose start-up failed half-way may still hold its server.
    delete LibraryState;
    LibraryState = nullptr;
}

// Whether the library started fully: a failed start-up leaves no factory to serve or register.
// Never allocates, so that the exports cannot throw even after finalization has freed the state.
TComServer* ReadyServer() noexcept {
    if (LibraryState == nullptr || !LibraryState->StartupError.empty()) return nullptr;
    return LibraryState->Server.get();
}

// Self-registration in either direction; nothing may leave an export, so any failure is E_FAIL.
HRESULT RunRegistrationStep(bool (TComServer::*step)()) noexcept {
    try {
        TComServer* server = ReadyServer();
        return server != nullptr && (server->*step)() ? S_OK : E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    TComServer* server = ReadyServer();
    if (server == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
    return server->GetClassObject(rclsid, riid, ppv);
}

extern "C" HRESULT DllCanUnloadNow() {
    TComServer* server = LibraryState != nullptr ? LibraryState->Server.get() : nullptr;
    return server == nullptr ? S_OK : server->CanUnloadNow();
}

extern "C" HRESULT DllRegisterServer() { return RunRegistrationStep(&TComServer::Register); }

extern "C" HRESULT DllUnregisterServer() { return RunRegistrationStep(&TComServer::Unregister); }

extern "C" const char* VorelTaviStartupError() {
    return LibraryState != nullptr ? LibraryState->StartupError.c_str() : "";
}
