// Server.CreateObject's road to an object: ProgID to class identifier through the registry, class
// identifier to its InprocServer32 library, the library loaded once, its DllGetClassObject asked for the
// class factory, and CreateInstance for IDispatch.
#pragma once
#include "host/ServerObjects.h"
#include "platform/ole/Com.h"
#include <map>
#include <string>

namespace vthost {

class ComponentLoader : public ObjectCreator {
public:
    ComponentLoader() = default;
    ComponentLoader(const ComponentLoader&) = delete;
    ComponentLoader& operator=(const ComponentLoader&) = delete;
    // Libraries stay loaded for the life of the process: objects they made may still be alive.
    ~ComponentLoader() override = default;

    ObjectRef CreateObject(const std::string& progId) override;

private:
    std::map<std::string, void*> FHandles;
};

// Loads a library by its path and calls one of its exported functions of type HRESULT(): for
// --regserver and --unregserver. Returns the status; `failure` tells why when the library or the export
// could not be found.
HRESULT CallLibraryExport(const std::string& path, const char* exportName, std::string& failure);

}  // namespace vthost
