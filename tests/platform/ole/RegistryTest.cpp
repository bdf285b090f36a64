/*
 * Checks the text-file registry through its Reg calls: what a write puts in the file, how names
 * are looked up, and which inputs and files are refused. All but one of the tests run in a fixture
 * with a temporary registry, so a test can write through the calls and then compare the raw file
 * or the RegistryDump listing. In that listing a key stands on its own line and a value reads
 * key|name=value, with @ for the unnamed value. The file name test works on process-wide settings
 * instead and saves them first.
 */
#include "RegistryTestSupport.h"
#include <sys/stat.h>

namespace {

class Registry : public testing::Test {
protected:
    TTemporaryRegistry Temp;
};

TEST_F(Registry, MissingFileIsEmptyAndMadeAtFirstWrite) {
    EXPECT_FALSE(std::filesystem::exists(Temp.File));
    EXPECT_FALSE(RegKeyExists("CLSID"));
    // The stale entry proves that the call clears the vector. An empty path is accepted here as
    // the root, although writes refuse it.
    std::vector<std::string> names{"x"};
    EXPECT_EQ(RegEnumSubKeys("", names), ERROR_SUCCESS);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(std::filesystem::exists(Temp.File)) << "reading writes nothing";
    // Writing a nested key also creates its missing parent, which comes first in the file.
    ASSERT_EQ(RegSetStringValue("A\\B", "", "value"), ERROR_SUCCESS);
    EXPECT_EQ(Temp.Content(), "vtplatform-registry 1\n[A]\n[A\\B]\n@=\"value\"\n");
}

TEST_F(Registry, FileFormatWithEscapes) {
    ASSERT_EQ(RegSetStringValue("Key", "", "C:\\path \"quoted\""), ERROR_SUCCESS);
    ASSERT_EQ(RegSetStringValue("Key", "Na\"me", "v\\"), ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyPath("Key\\Sub key"), ERROR_SUCCESS);
    EXPECT_EQ(Temp.Content(), "vtplatform-registry 1\n"
                              "[Key]\n"
                              "@=\"C:\\\\path \\\"quoted\\\"\"\n"
                              "\"Na\\\"me\"=\"v\\\\\"\n"
                              "[Key\\Sub key]\n");
    std::string value;
    ASSERT_EQ(RegQueryStringValue("key", "", value), ERROR_SUCCESS);
    EXPECT_EQ(value, "C:\\path \"quoted\"");
    ASSERT_EQ(RegQueryStringValue("KEY", "na\"ME", value), ERROR_SUCCESS);
    EXPECT_EQ(value, "v\\");
}

TEST_F(Registry, ReadsWhatAnotherWriterLeft) {
    // The text has no section for CLSID itself, yet the dump lists it, so reading fills in missing
    // parents. A blank line and a CRLF ending are accepted as well.
    Temp.Write("vtplatform-registry 1\n[CLSID\\{X}]\n@=\"Painter Object\"\n\n[CLSID\\{X}\\InprocServer32]\r\n"
               "@=\"/lib/a.so\"\n\"ThreadingModel\"=\"Apartment\"\n");
    std::string value;
    ASSERT_EQ(RegQueryStringValue("clsid\\{x}\\inprocserver32", "threadingmodel", value), ERROR_SUCCESS);
    EXPECT_EQ(value, "Apartment");
    EXPECT_EQ(RegistryDump(), "CLSID\nCLSID\\{X}\nCLSID\\{X}|@=Painter Object\nCLSID\\{X}\\InprocServer32\n"
                              "CLSID\\{X}\\InprocServer32|@=/lib/a.so\n"
                              "CLSID\\{X}\\InprocServer32|ThreadingModel=Apartment\n");
}

TEST_F(Registry, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
    ASSERT_EQ(RegSetStringValue("VorelTavi.Painter", "", "one"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetStringValue("VORELTAVI.PAINTER", "", "two"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetStringValue("voreltavi.painter", "Name", "a"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetStringValue("voreltavi.painter", "NAME", "b"), ERROR_SUCCESS);
    EXPECT_EQ(RegistryDump(), "VorelTavi.Painter\nVorelTavi.Painter|@=two\nVorelTavi.Painter|Name=b\n");
}

TEST_F(Registry, ForeignOrDamagedFilesAreRefusedAndLeftUntouched) {
    // An existing but empty file is refused for its absent header line, unlike a missing file,
    // which reads as an empty registry. The doubled backslash gives a key path an empty part, and
    // the unnamed value has to be written as @ rather than as an empty quoted name.
    const std::string files[] = {
        "some other format\n[A]\n",
        "vtplatform-registry 2\n",
        "",
        "vtplatform-registry 1\n@=\"value before any key\"\n",
        "vtplatform-registry 1\n[A]\nnot a value line\n",
        "vtplatform-registry 1\n[A]\n@=\"unterminated\n",
        "vtplatform-registry 1\n[A]\n@=\"bad \\x escape\"\n",
        "vtplatform-registry 1\n[A\\\\B]\n",
        "vtplatform-registry 1\n[A]\n\"\"=\"empty name\"\n",
    };
    for (const std::string& content : files) {
        Temp.Write(content);
        EXPECT_NE(RegSetStringValue("New", "", "x"), ERROR_SUCCESS) << content;
        // Several of these texts do hold a key A, so this failure comes from refusing the file and
        // not from an absent key.
        EXPECT_NE(RegDeleteKeyPath("A"), ERROR_SUCCESS) << content;
        std::string value;
        EXPECT_NE(RegQueryStringValue("A", "", value), ERROR_SUCCESS) << content;
        EXPECT_EQ(Temp.Content(), content);
    }
}

TEST_F(Registry, DeletesOnlyKeysWithoutSubkeys) {
    ASSERT_EQ(RegCreateKeyPath("A\\B\\C"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyPath("A\\B"), ERROR_KEY_HAS_CHILDREN);
    EXPECT_EQ(RegDeleteKeyPath("A\\X"), ERROR_FILE_NOT_FOUND);
    // Deleting the leaf, here in another case, is what makes its parent deletable; A itself stays
    // although it ends up empty.
    EXPECT_EQ(RegDeleteKeyPath("a\\b\\c"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyPath("A\\B"), ERROR_SUCCESS);
    EXPECT_EQ(RegistryDump(), "A\n");
}

TEST_F(Registry, RejectsMalformedPathsAndLineBreaks) {
    // These paths are empty, have an empty part at the start, end or middle, or hold a line break,
    // which would split a line of the file.
    for (const char* path : {"", "\\A", "A\\", "A\\\\B", "A\nB"}) {
        EXPECT_EQ(RegSetStringValue(path, "", "x"), ERROR_INVALID_DATA) << path;
    }
    EXPECT_EQ(RegSetStringValue("A", "", "line\nbreak"), ERROR_INVALID_DATA);
    EXPECT_EQ(RegSetStringValue("A", "na\rme", "x"), ERROR_INVALID_DATA);
    EXPECT_FALSE(std::filesystem::exists(Temp.File));
}

TEST_F(Registry, NthWriteFailsAndChangesNothing) {
    // The count starts at one and the failure fires once, so the third write is lost and the
    // fourth goes through.
    RegFailNthWrite(3);
    EXPECT_EQ(RegSetStringValue("One", "", "1"), ERROR_SUCCESS);
    EXPECT_EQ(RegSetStringValue("Two", "", "2"), ERROR_SUCCESS);
    EXPECT_EQ(RegSetStringValue("Three", "", "3"), ERROR_WRITE_FAULT);
    EXPECT_EQ(RegSetStringValue("Four", "", "4"), ERROR_SUCCESS) << "only the n-th write fails";
    EXPECT_EQ(RegistryDump(), "One\nOne|@=1\nTwo\nTwo|@=2\nFour\nFour|@=4\n");
}

TEST_F(Registry, WritesAtomicallyAndLeavesNoTemporaryFiles) {
    ASSERT_EQ(RegSetStringValue("A", "", "1"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetStringValue("B", "", "2"), ERROR_SUCCESS);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Temp.Folder)) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "registry");
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(Registry, UnwritableLocationFailsTheWrite) {
    // The parent of the registry file is made a regular file below, so no folder can exist at that
    // place.
    RegSetFileName(Temp.Folder + "/missing/../file-in-a-file/registry");
    const std::string blocker = Temp.Folder + "/file-in-a-file";
    std::ofstream(blocker) << "x";
    EXPECT_EQ(RegSetStringValue("A", "", "1"), ERROR_WRITE_FAULT);
}

TEST(RegistryFileName, HostSettingThenEnvironmentThenHome) {
    RegSetFileName("");
    const char* oldEnv = std::getenv("VT_REGISTRY");
    // The values are copied because the pointers from getenv may become invalid once setenv or
    // unsetenv changes the environment.
    const std::string savedEnv = oldEnv != nullptr ? oldEnv : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    unsetenv("VT_REGISTRY");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(RegFileName(), "/home/someone/.local/share/vtplatform/registry");
    setenv("VT_REGISTRY", "/tmp/from-env", 1);
    EXPECT_EQ(RegFileName(), "/tmp/from-env");
    RegSetFileName("/tmp/from-host");
    EXPECT_EQ(RegFileName(), "/tmp/from-host");
    RegSetFileName("");
    if (oldEnv != nullptr) setenv("VT_REGISTRY", savedEnv.c_str(), 1); else unsetenv("VT_REGISTRY");
    if (oldHome != nullptr) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace

namespace {

TEST_F(Registry, OversizedFilesAreRefused) {
    std::string content = "vtplatform-registry 1\n[A]\n";
    // Blank lines are valid in this format, so it is the size alone, a little over 17 MiB, that
    // gets the file refused. Key A then reads as absent.
    content += std::string(17 * 1024 * 1024, '\n');
    Temp.Write(content);
    EXPECT_FALSE(RegKeyExists("A"));
    EXPECT_NE(RegSetStringValue("B", "", "x"), ERROR_SUCCESS);
    EXPECT_EQ(std::filesystem::file_size(Temp.File), content.size()) << "left untouched";
}

}  // namespace
