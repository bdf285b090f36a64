// A registry file of its own for each test, in a fresh temporary folder.
#pragma once
#include "platform/ole/Registry.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

// Holds process-wide state: the constructor points the registry at its own file and switches
// injected write failures off, and the destructor resets both. Two instances must therefore not
// overlap.
class TTemporaryRegistry {
public:
    TTemporaryRegistry() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "vtreg-XXXXXX").string();
        Folder = mkdtemp(pattern.data());
        File = Folder + "/registry";
        RegSetFileName(File);
        RegFailNthWrite(0);
    }
    ~TTemporaryRegistry() {
        RegFailNthWrite(0);
        RegSetFileName("");
        // With an error_code, a folder that cannot be removed does not throw out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    std::string Content() const {
        std::ifstream in(File, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& content) const { std::ofstream(File, std::ios::binary) << content; }

    std::string Folder;
    std::string File;
};

// Every key path with its values as "path|name=value" lines, depth first, for whole-registry checks.
inline std::string RegistryDump(const std::string& path = "") {
    std::string out;
    std::vector<std::string> children;
    // The root has no line of its own, so a registry without keys dumps as an empty string.
    if (!path.empty()) {
        TRegValues values;
        RegEnumValues(path, values);
        out += path + "\n";
        // A key's default value has an empty name and is shown as "@".
        for (const auto& [name, value] : values) out += path + "|" + (name.empty() ? "@" : name) + "=" + value + "\n";
    }
    RegEnumSubKeys(path, children);
    for (const std::string& child : children) out += RegistryDump(path.empty() ? child : path + "\\" + child);
    return out;
}
