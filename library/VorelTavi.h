// The component library's exports: the in-process server's four functions and the message of a failed
// start-up (empty when the library started), which the host shows when no class object is available.
#pragma once
#include "platform/ole/Com.h"

extern "C" {
HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
HRESULT DllCanUnloadNow();
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
const char* VorelTaviStartupError();
}
