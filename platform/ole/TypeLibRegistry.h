// Registration of type libraries in the registry stand-in, under HKEY_CLASSES_ROOT:
//   TypeLib\{library}\MAJOR.MINOR        default: the library's help string (its name when it has none)
//     0\win32                            default: the library file's path
//     FLAGS                              default: "0"
//     HELPDIR                            default: the help folder
//   Interface\{interface}                default: the interface's name, for each dual or automation interface
//     TypeLib                            default: {library}
//     ProxyStubClsid32                   default: the automation marshaller's class identifier
// Versions are written in hexadecimal, as "%x.%x". The locale key is always the neutral "0".
#pragma once
#include "platform/ole/TypeInfo.h"

// TYPE_E_REGISTRYACCESS when a key or value cannot be written (what was written before stays).
HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir);
// Removes the keys above and every parent key that their removal left empty. TYPE_E_LIBNOTREGISTERED
// when the version is not registered; TYPE_E_REGISTRYACCESS when the registry cannot be written.
HRESULT UnRegisterTypeLib(REFGUID libId, WORD major, WORD minor, LCID lcid, SYSKIND syskind);
