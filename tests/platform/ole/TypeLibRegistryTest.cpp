/*
 * Tests how a type library built from a static description is registered, removed, printed as ODL
 * text and queried for names. The registration tests share a fixture that loads the library before
 * each test and pairs it with a temporary registry, so the dump after each call shows exactly
 * which keys were written or left. The later tests need no registry and load the library
 * themselves. Interfaces and strings handed out by the library belong to the caller, who has to
 * release them.
 */
#include "DispatchTestTarget.h"
#include "RegistryTestSupport.h"
#include "platform/ole/TypeLibRegistry.h"

namespace {

class TypeLibRegistry : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LoadTypeLibFromDescription(&TestTargetDesc::Library, &Lib), S_OK); }
    void TearDown() override { Lib->Release(); }
    TTemporaryRegistry Temp;
    ITypeLib* Lib = nullptr;
};

// The minor version is written in hexadecimal in the key: version 2.10 becomes 2.a. The ODL text
// further down shows the same version in decimal.
const std::string Version = "TypeLib\\{11111111-2222-3333-0102-03040506070A}\\2.a";
const std::string Interface = "Interface\\{11111111-2222-3333-0102-030405060708}";

TEST_F(TypeLibRegistry, WritesTheLibraryAndItsInterfaces) {
    // The expected dump follows the order in which the keys are created: the library with its
    // path, flags and help folder first, then the interface with its link back to the library.
    ASSERT_EQ(RegisterTypeLib(Lib, u"/opt/x/libtest.so", u"/opt/x"), S_OK);
    EXPECT_EQ(RegistryDump(), "TypeLib\nTypeLib\\{11111111-2222-3333-0102-03040506070A}\n" + Version + "\n" + Version +
                                  "|@=Test Library\n" + Version + "\\0\n" + Version + "\\0\\win32\n" + Version +
                                  "\\0\\win32|@=/opt/x/libtest.so\n" + Version + "\\FLAGS\n" + Version +
                                  "\\FLAGS|@=0\n" + Version + "\\HELPDIR\n" + Version + "\\HELPDIR|@=/opt/x\n" +
                                  "Interface\n" + Interface + "\n" + Interface + "|@=ITestTarget\n" + Interface +
                                  "\\TypeLib\n" + Interface + "\\TypeLib|@={11111111-2222-3333-0102-03040506070A}\n" +
                                  Interface + "\\ProxyStubClsid32\n" + Interface +
                                  "\\ProxyStubClsid32|@={00020424-0000-0000-C000-000000000046}\n");
}

TEST_F(TypeLibRegistry, UnregisterRemovesItsKeysAndEmptiedParents) {
    // An interface key that points to another library must survive. It also keeps the Interface
    // parent alive, while the emptied TypeLib parent goes.
    ASSERT_EQ(RegSetStringValue("Interface\\{OTHER}\\TypeLib", "", "{SOMEONE-ELSE}"), 0);
    ASSERT_EQ(RegisterTypeLib(Lib, u"/opt/x/libtest.so", u"/opt/x"), S_OK);
    ASSERT_EQ(UnRegisterTypeLib(LIBID_TestLib, 2, 10, 0x409, SYS_WIN32), S_OK);
    EXPECT_EQ(RegistryDump(), "Interface\nInterface\\{OTHER}\nInterface\\{OTHER}\\TypeLib\n"
                              "Interface\\{OTHER}\\TypeLib|@={SOMEONE-ELSE}\n");
    // The first call removed the version key, so a repeated call reports the library as not
    // registered.
    EXPECT_EQ(UnRegisterTypeLib(LIBID_TestLib, 2, 10, 0x409, SYS_WIN32), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(TypeLibRegistry, OtherVersionsStay) {
    ASSERT_EQ(RegSetStringValue("TypeLib\\{11111111-2222-3333-0102-03040506070A}\\1.0", "", "old"), 0);
    ASSERT_EQ(RegisterTypeLib(Lib, u"/opt/x/libtest.so", u"/opt/x"), S_OK);
    // Language 0 works here just as 0x409 does in the test above; the registered path is stored
    // under the language key 0.
    ASSERT_EQ(UnRegisterTypeLib(LIBID_TestLib, 2, 10, 0, SYS_WIN32), S_OK);
    EXPECT_EQ(RegistryDump(), "TypeLib\nTypeLib\\{11111111-2222-3333-0102-03040506070A}\n"
                              "TypeLib\\{11111111-2222-3333-0102-03040506070A}\\1.0\n"
                              "TypeLib\\{11111111-2222-3333-0102-03040506070A}\\1.0|@=old\n");
}

TEST_F(TypeLibRegistry, FailuresAreReported) {
    // The first write, which stores the library name, succeeds and the second fails. Nothing is
    // rolled back, so the dump still shows the name and the keys leading to it.
    RegFailNthWrite(2);
    EXPECT_EQ(RegisterTypeLib(Lib, u"/opt/x/libtest.so", u"/opt/x"), TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(RegistryDump(), "TypeLib\nTypeLib\\{11111111-2222-3333-0102-03040506070A}\n" + Version + "\n" +
                                  Version + "|@=Test Library\n");
    // Without the header line the file is refused, and this surfaces as an access error instead of
    // as a library that is not registered.
    Temp.Write("damaged\n");
    EXPECT_EQ(UnRegisterTypeLib(LIBID_TestLib, 2, 10, 0, SYS_WIN32), TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(RegisterTypeLib(nullptr, u"/x", u"/"), E_INVALIDARG);
}

TEST(TypeLibText, OdlOfADescription) {
    ITypeLib* lib = nullptr;
    ASSERT_EQ(LoadTypeLibFromDescription(&TestTargetDesc::Library, &lib), S_OK);
    const std::string text = TypeLibToOdl(lib);
    lib->Release();
    EXPECT_NE(text.find("  version(2.10),\n  lcid(0x0409),\n  helpstring(\"Test Library\")\n]\nlibrary TestLib\n{\n"),
              std::string::npos);
    // Quotes inside a help string come out escaped, so that the text stays a valid literal.
    EXPECT_NE(text.find("  [id(1), helpstring(\"Takes three \\\"kinds\\\"\")] HRESULT Method([in] long Count, "
                        "[in] BSTR Name, [in, optional] VARIANT Extra);\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  [id(4)] HRESULT Optionals([in, optional] long Size, [in, optional] VARIANT Style);\n"),
              std::string::npos);
    // The result of a property getter is printed as a last parameter marked out and retval, while
    // the function itself returns HRESULT.
    EXPECT_NE(text.find("  [id(6), propget, helpstring(\"A text\")] HRESULT Text([out, retval] BSTR* Value);\n"),
              std::string::npos);
    EXPECT_EQ(TypeLibToOdl(nullptr), "");
}

TEST(TypeInformation, NamesAndDocumentation) {
    ITypeLib* lib = nullptr;
    ASSERT_EQ(LoadTypeLibFromDescription(&TestTargetDesc::Library, &lib), S_OK);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfo(0, &info), S_OK);
    BSTR names[4] = {};
    UINT count = 0;
    // The method's own name comes first and its parameters follow in order, so three parameters
    // need room for four names.
    ASSERT_EQ(info->GetNames(1, names, 4, &count), S_OK);
    ASSERT_EQ(count, 4u);
    const char* expected[] = {"Method", "Count", "Name", "Extra"};
    for (UINT i = 0; i < count; ++i) EXPECT_EQ(OleString(names[i]).Ansi(), expected[i]);
    ASSERT_EQ(info->GetNames(1, names, 2, &count), S_OK);
    EXPECT_EQ(count, 2u) << "no more than asked for";
    // This second call handed out new strings, which are freed by hand; the first set went to
    // OleString objects.
    for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
    EXPECT_EQ(info->GetNames(99, names, 4, &count), TYPE_E_ELEMENTNOTFOUND);
    BSTR name = nullptr, help = nullptr;
    ASSERT_EQ(info->GetDocumentation(6, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(OleString(name).Ansi(), "Text");
    EXPECT_EQ(OleString(help).Ansi(), "A text");
    ASSERT_EQ(info->GetDocumentation(4, nullptr, &help, nullptr, nullptr), S_OK);
    // The variable still held the pointer from the previous call, so null here proves that an
    // absent help string is stored explicitly.
    EXPECT_EQ(help, nullptr) << "no help string";
    ITypeLib* containing = nullptr;
    // Starts at a wrong value so that the 0 below must come from the call.
    UINT index = 9;
    ASSERT_EQ(info->GetContainingTypeLib(&containing, &index), S_OK);
    EXPECT_EQ(containing, lib);
    EXPECT_EQ(index, 0u);
    // The returned library carries a reference of its own, separate from the one released at the
    // end.
    containing->Release();
    info->Release();
    EXPECT_EQ(lib->GetTypeInfo(2, &info), TYPE_E_ELEMENTNOTFOUND);
    lib->Release();
}

}  // namespace
