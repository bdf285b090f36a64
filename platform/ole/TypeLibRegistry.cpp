// RegisterTypeLib and UnRegisterTypeLib over the registry stand-in (keys in TypeLibRegistry.h).
#include "platform/ole/TypeLibRegistry.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/Registry.h"
#include "platform/vcl/SysUtils.h"
#include <vector>

namespace {

// The class that marshals automation interfaces by their type information.
constexpr GUID AutomationMarshaller = {0x00020424, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Registration and removal both build the version path here, so the two agree on its spelling.
// Each part is hexadecimal: major 1 with minor 10 ends in "1.a", not "1.10".
std::string VersionKey(REFGUID libId, WORD major, WORD minor) {
    return "TypeLib\\" + GUIDToString(libId) + "\\" + Format("%x.%x", unsigned(major), unsigned(minor));
}

std::string Text(LPCOLESTR text) { return text == nullptr ? std::string() : Utf8FromUtf16(text); }

std::string TakeBstr(BSTR text) { return OleString(text).Ansi(); }

// A deletion that finds nothing to delete, or a key still in use, is no failure of unregistration.
bool DeleteIfPossible(const std::string& path) {
    const LONG status = RegDeleteKeyPath(path);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND || status == ERROR_KEY_HAS_CHILDREN;
}

// True unless an actual deletion fails: a key that cannot be listed, or that still holds subkeys
// or values, is left alone and counts as success.
bool DeleteIfEmpty(const std::string& path) {
    std::vector<std::string> children;
    TRegValues values;
    if (RegEnumSubKeys(path, children) != ERROR_SUCCESS || !children.empty()) return true;
    // Values need their own check, because a key without subkeys may still hold data that would go
    // with it.
    if (RegEnumValues(path, values) != ERROR_SUCCESS || !values.empty()) return true;
    return DeleteIfPossible(path);
}

}  // namespace

HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir) {
    if (lib == nullptr || fullPath == nullptr) return E_INVALIDARG;
    try {
        TLIBATTR* attr = nullptr;
        if (FAILED(lib->GetLibAttr(&attr))) return E_INVALIDARG;
        // The identifier and the version are copied out before ReleaseTLibAttr, since attr must
        // not be read after that call.
        const GUID libId = attr->guid;
        const std::string versionKey = VersionKey(libId, attr->wMajorVerNum, attr->wMinorVerNum);
        lib->ReleaseTLibAttr(attr);
        BSTR name = nullptr;
        BSTR help = nullptr;
        // Member -1 asks for the documentation of the library itself, not of one of its types.
        lib->GetDocumentation(-1, &name, &help, nullptr, nullptr);
        const std::string nameText = TakeBstr(name);
        std::string helpText = TakeBstr(help);
        if (helpText.empty()) helpText = nameText;

        struct TEntry {
            std::string Path, Value;
        };
        // Entries are only collected here and written in one loop at the end, so an exception
        // while the library is being read leaves the registry untouched.
        std::vector<TEntry> entries = {
            {versionKey, helpText},
            {versionKey + "\\0\\win32", Text(fullPath)},
            {versionKey + "\\FLAGS", "0"},
            {versionKey + "\\HELPDIR", Text(helpDir)},
        };
        for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
            TYPEKIND kind{};
            // A type that is no interface, or whose information cannot be fetched, is passed over
            // without failing the whole registration.
            if (FAILED(lib->GetTypeInfoType(i, &kind)) || kind != TKIND_INTERFACE) continue;
            ITypeInfo* info = nullptr;
            if (FAILED(lib->GetTypeInfo(i, &info))) continue;
            TYPEATTR* typeAttr = nullptr;
            BSTR interfaceName = nullptr;
            if (SUCCEEDED(info->GetTypeAttr(&typeAttr))) {
                // Either flag is enough: both kinds can be marshalled from their type information
                // alone, which is what the class written below relies on.
                if (typeAttr->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION)) {
                    info->GetDocumentation(MEMBERID_NIL, &interfaceName, nullptr, nullptr, nullptr);
                    const std::string key = "Interface\\" + GUIDToString(typeAttr->guid);
                    entries.push_back({key, TakeBstr(interfaceName)});
                    // UnRegisterTypeLib finds the library's interfaces by this value, so it must
                    // stay the plain GUID text that is compared there.
                    entries.push_back({key + "\\TypeLib", GUIDToString(libId)});
                    entries.push_back({key + "\\ProxyStubClsid32", GUIDToString(AutomationMarshaller)});
                }
                // The attributes go back through the same info object, hence before its own
                // Release.
                info->ReleaseTypeAttr(typeAttr);
            }
            info->Release();
        }
        for (const TEntry& entry : entries) {
            if (RegSetStringValue(entry.Path, "", entry.Value) != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;
        }
        return S_OK;
    } catch (...) {
        // No exception may leave through an HRESULT interface; whatever was thrown is reported as
        // lack of memory.
        return E_OUTOFMEMORY;
    }
}

// Deletes from the leaves upwards and carries on after a failed deletion, so one bad key does not
// keep the rest registered; the failure shows only in the final result. The locale and system
// arguments play no part.
HRESULT UnRegisterTypeLib(REFGUID libId, WORD major, WORD minor, LCID, SYSKIND) {
    try {
        const std::string versionKey = VersionKey(libId, major, minor);
        std::vector<std::string> roots;
        // The list of roots is not used further: the call tells a registry that cannot be read
        // from a version that is not registered.
        if (RegEnumSubKeys("", roots) != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;
        if (!RegKeyExists(versionKey)) return TYPE_E_LIBNOTREGISTERED;
        bool ok = true;
        // The interfaces that name this library as theirs.
        std::vector<std::string> interfaces;
        // The names are listed before anything is deleted, so the loop does not walk a key that is
        // changing under it.
        RegEnumSubKeys("Interface", interfaces);
        for (const std::string& id : interfaces) {
            const std::string key = "Interface\\" + id;
            std::string owner;
            // An interface without a TypeLib value belongs to nobody known here and is kept. The
            // comparison ignores case because hexadecimal digits may be written either way.
            if (RegQueryStringValue(key + "\\TypeLib", "", owner) != ERROR_SUCCESS ||
                !AnsiSameText(owner, GUIDToString(libId)))
                continue;
            // The deletion stands left of && so that it runs even when ok is already false; the
            // other way round, the first failure would skip all later deletions.
            ok = DeleteIfPossible(key + "\\TypeLib") && ok;
            ok = DeleteIfPossible(key + "\\ProxyStubClsid32") && ok;
            ok = DeleteIfPossible(key) && ok;
        }
        // Children come before their parents, and the empty suffix, last, is the version key
        // itself. If another subkey remains under it, the key stays and that is no failure.
        for (const char* sub : {"\\0\\win32", "\\0", "\\FLAGS", "\\HELPDIR", ""}) {
            ok = DeleteIfPossible(versionKey + sub) && ok;
        }
        // The library key survives while another version is registered below it.
        ok = DeleteIfEmpty("TypeLib\\" + GUIDToString(libId)) && ok;
        ok = DeleteIfEmpty("TypeLib") && ok;
        ok = DeleteIfEmpty("Interface") && ok;
        return ok ? S_OK : TYPE_E_REGISTRYACCESS;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}
