// Runs the vthost program for the host's end-to-end tests, in a scratch folder of the test's own.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vthost::testing {

// Lets a test run the built program through the shell and get back its exit status and both output
// streams. ScratchFolder makes a unique directory and removes it with its contents on destruction,
// so it must outlive the run and later file checks. RunHostProgram changes into that folder,
// redirects the streams to .out and .err there, and reads them back afterwards.
struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as empty text, so a test that cares must check existence
// separately.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vthost-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable string.
        FPath = mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        // With an error code, remove_all reports failure without throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path operator/(const std::string& name) const { return FPath / name; }

private:
    std::filesystem::path FPath;
};

inline std::filesystem::path HostProgram() { return std::filesystem::path(VT_BINARY_DIR) / "vthost"; }
inline std::filesystem::path ComponentLibrary() { return std::filesystem::path(VT_BINARY_DIR) / "libVorelTavi.so"; }

// `arguments` are shell words (the scratch paths hold no blanks); runs in `folder`.
inline ProcessResult RunHostProgram(const ScratchFolder& folder, const std::string& arguments) {
    const std::string command = "cd '" + folder.Path().string() + "' && '" + HostProgram().string() + "' " +
                                arguments + " >'" + (folder / ".out").string() + "' 2>'" +
                                (folder / ".err").string() + "'";
    ProcessResult result;
    const int raw = std::system(command.c_str());
    // Without a normal exit there is no exit code to extract, so the status becomes -1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadFile(folder / ".out");
    result.err = ReadFile(folder / ".err");
    return result;
}

}  // namespace vthost::testing
