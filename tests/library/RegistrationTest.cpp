/*
 * Checks which registry entries registering the component writes and which ones unregistering
 * takes away again. Expected states are not typed out in most tests: the list of writes is
 * replayed with RegSetStringValue into a separate temporary registry, and its dump is compared
 * with the one taken after DllRegisterServer. Both registries work through one global registry
 * file name, so the expected dump has to be finished before a test creates its own
 * TTemporaryRegistry.
 */
#include "LibraryTestSupport.h"
#include "../platform/ole/RegistryTestSupport.h"
#include "platform/ole/TypeLibRegistry.h"
#include <climits>
#include <cstdlib>

namespace {

// Resolves links and relative parts, because the registered path is expected to be absolute; when
// realpath fails, the path is used as it came.
std::string RealComponentPath() {
    char resolved[PATH_MAX];
    return realpath(ComponentPath().c_str(), resolved) != nullptr ? resolved : ComponentPath();
}

// "/a/b/lib.so" gives "/a/b"; a path without a slash comes back whole, since substr then gets npos
// as its length.
std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

struct TWrite {
    std::string Key, Name, Value;
};

// Every registry write of a registration, in order.
std::vector<TWrite> RegistrationWrites() {
    const std::string path = RealComponentPath();
    const std::string lib = "TypeLib\\{439CAD78-B809-4F5E-93AC-EC443413B68F}\\1.0";
    const std::string itf = "Interface\\{D6CCF947-1876-4D71-B482-AA29BB9CC1F3}";
    const std::string cls = "CLSID\\{74465EA8-74DF-4467-B47E-3A4362D80EBB}";
    // The order counts: the failed-write test takes the first n entries as the state after n
    // successful writes. InprocServer32 appears twice because its default value and ThreadingModel
    // are separate writes.
    return {
        {lib, "", "VorelTavi Library"},
        {lib + "\\0\\win32", "", path},
        {lib + "\\FLAGS", "", "0"},
        {lib + "\\HELPDIR", "", FolderOf(path)},
        {itf, "", "IPainter"},
        {itf + "\\TypeLib", "", "{439CAD78-B809-4F5E-93AC-EC443413B68F}"},
        {itf + "\\ProxyStubClsid32", "", "{00020424-0000-0000-C000-000000000046}"},
        {cls, "", "Painter Object"},
        {cls + "\\InprocServer32", "", path},
        {cls + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {"VorelTavi.Painter", "", "Painter Object"},
        {"VorelTavi.Painter\\Clsid", "", "{74465EA8-74DF-4467-B47E-3A4362D80EBB}"},
        {cls + "\\ProgID", "", "VorelTavi.Painter"},
        {cls + "\\Version", "", "1.0"},
        {cls + "\\TypeLib", "", "{439CAD78-B809-4F5E-93AC-EC443413B68F}"},
    };
}

// The registry that the first `count` writes make, built in a registry of its own.
std::string ExpectedAfter(size_t count) {
    // Its destructor resets the global registry file name, which is why callers call this before
    // they make a registry of their own.
    TTemporaryRegistry oracle;
    const auto writes = RegistrationWrites();
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(RegSetStringValue(writes[i].Key, writes[i].Name, writes[i].Value), 0);
    return RegistryDump();
}

TEST(Registration, WritesExactlyTheEntriesInOrder) {
    const std::string expected = ExpectedAfter(RegistrationWrites().size());
    TTemporaryRegistry temp;
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(RegistryDump(), expected);
    std::string value;
    ASSERT_EQ(RegQueryStringValue("CLSID\\{74465EA8-74DF-4467-B47E-3A4362D80EBB}\\InprocServer32", "", value), 0);
    EXPECT_EQ(value.front(), '/') << "an absolute path";
    EXPECT_EQ(value, RealComponentPath());
    // Registering again changes nothing.
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(RegistryDump(), expected);
}

TEST(Registration, UnregisterRemovesEveryKeyItMade) {
    TTemporaryRegistry temp;
    // These foreign entries sit under the same CLSID and Interface roots, so removing those roots
    // wholesale would show up in the dump.
    ASSERT_EQ(RegSetStringValue("CLSID\\{00000000-0000-0000-0000-000000000001}", "", "someone else"), 0);
    ASSERT_EQ(RegSetStringValue("Interface\\{00000000-0000-0000-0000-000000000002}", "", "other"), 0);
    const std::string before = RegistryDump();
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(RegistryDump(), before) << "other entries stay, nothing of ours is left";
    // Unregistering what is not registered is no failure.
    EXPECT_EQ(DllUnregisterServer(), S_OK);
}

TEST(Registration, UnregisterLeavesOnlyTheEmptyClassRoot) {
    TTemporaryRegistry temp;
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    // With no foreign entries, the TypeLib and Interface roots go as well, and CLSID alone stays,
    // without values or subkeys.
    EXPECT_EQ(RegistryDump(), "CLSID\n");
}

TEST(Registration, KeysStillInUseAreLeft) {
    TTemporaryRegistry temp;
    ASSERT_EQ(DllRegisterServer(), S_OK);
    const std::string cls = "CLSID\\{74465EA8-74DF-4467-B47E-3A4362D80EBB}";
    // The extra subkey keeps InprocServer32 and the class key above it, both with their values,
    // while the siblings ProgID, Version and TypeLib still go.
    ASSERT_EQ(RegSetStringValue(cls + "\\InprocServer32\\Extra", "", "x"), 0);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(RegistryDump(), "CLSID\n" + cls + "\n" + cls + "|@=Painter Object\n" + cls + "\\InprocServer32\n" + cls +
                                  "\\InprocServer32|@=" + RealComponentPath() + "\n" + cls +
                                  "\\InprocServer32|ThreadingModel=Apartment\n" + cls + "\\InprocServer32\\Extra\n" +
                                  cls + "\\InprocServer32\\Extra|@=x\n");
}

TEST(Registration, FailedWriteLeavesExactlyTheEarlierEntries) {
    const size_t total = RegistrationWrites().size();
    for (size_t failing = 1; failing <= total; ++failing) {
        // Nothing is rolled back: with failing = 1 the registry stays empty, with failing = 3 it
        // holds the first two writes.
        const std::string expected = ExpectedAfter(failing - 1);
        TTemporaryRegistry temp;
        RegFailNthWrite(unsigned(failing));
        EXPECT_EQ(DllRegisterServer(), E_FAIL) << "write " << failing;
        RegFailNthWrite(0);
        EXPECT_EQ(RegistryDump(), expected) << "write " << failing;
    }
}

TEST(Registration, RefusedRegistryFileFailsAndStaysUntouched) {
    TTemporaryRegistry temp;
    // Content that is no registry must make both calls fail without being overwritten, so the raw
    // file is compared instead of a dump.
    temp.Write("not a registry\n");
    EXPECT_EQ(DllRegisterServer(), E_FAIL);
    EXPECT_EQ(DllUnregisterServer(), E_FAIL);
    EXPECT_EQ(temp.Content(), "not a registry\n");
}

}  // namespace
