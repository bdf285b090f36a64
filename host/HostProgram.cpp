/*
 * Carries out one parsed command line and turns its outcome into an exit status, with messages
 * going to the error stream. RunHost picks the command. Running a page reads the whole file, hands
 * the text to RunPage with a ComponentLoader, and writes the response only after the run has
 * succeeded, so a failed page leaves neither partial output nor a changed file. The registration
 * and type library commands make the target path absolute and report a failing status in hex.
 */
#include "host/HostProgram.h"
#include "host/ComponentLoader.h"
#include "host/ObjectCalls.h"
#include "host/PageRunner.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/Registry.h"
#include "platform/ole/TypeInfo.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace vthost {
namespace {

// Pages are small; anything larger is refused before it is read.
constexpr uint64_t MaxPageSize = 16u * 1024u * 1024u;

bool ReadPage(const std::string& path, std::string& text, std::string& failure) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        failure = std::strerror(errno);
        return false;
    }
    // A directory or pipe has no size that tells how much there is to read, and opening a pipe
    // could wait for a writer.
    if (!S_ISREG(info.st_mode)) {
        failure = "not a regular file";
        return false;
    }
    if (static_cast<uint64_t>(info.st_size) > MaxPageSize) {
        failure = "larger than 16 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    text.resize(static_cast<size_t>(info.st_size));
    // The read fails when it gets fewer bytes than asked for, so a file that shrank since stat is
    // refused and not run with zero bytes at its end. An empty page asks for none and passes.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        failure = "cannot be read";
        return false;
    }
    return true;
}

// The response file appears whole or not at all: written beside its place, then renamed over it.
bool WriteFileAtomically(const std::string& path, const std::string& data, std::string& failure) {
    const std::filesystem::path target(path);
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    // The temporary file sits in the target's own folder because rename cannot cross file systems:
    // "out/a.html" is written as "out/.a.html." plus six characters that mkstemp fills in.
    std::string temporary = (target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path()) / hidden;
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        failure = std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < data.size()) {
        // write may take only part of the data, so the loop goes on from where it stopped; an
        // error leaves written short, which the check below sees.
        const ssize_t n = write(fd, data.data() + written, data.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // mkstemp creates the file readable by its owner alone; the mode is widened before the rename,
    // so the file never stands in its place with the narrow one.
    const bool complete = written == data.size() && fchmod(fd, 0644) == 0;
    const int closeStatus = close(fd);
    // The rename is tried only when the data is complete and close succeeded, since some file
    // systems report a failed write only at close.
    if (!complete || closeStatus != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string HexStatus(HRESULT status) {
    char code[16];
    std::snprintf(code, sizeof code, "%08x", static_cast<uint32_t>(status));
    return code;
}

// Works on the text of the path and does not need the file to exist: in /srv, "a/../b.asp" becomes
// "/srv/b.asp". Symbolic links are not resolved.
std::string AbsolutePath(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal().string();
}

int RunPageCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    std::string page, failure;
    if (!ReadPage(line.target, page, failure)) {
        err << "vthost: cannot read page '" << line.target << "': " << failure << "\n";
        return ExitFailure;
    }
    ComponentLoader loader;
    const std::string folder = std::filesystem::path(AbsolutePath(line.target)).parent_path().string();
    const PageResult result = RunPage(page, folder, loader);
    if (result.error) {
        err << FormatReport(*result.error, line.target);
        return ExitFailure;
    }
    std::string response;
    if (line.headers) {
        response = "Content-Type: ";
        response += result.contentType;
        response += "\r\n\r\n";
    }
    response += result.body;
    if (line.output.empty()) {
        out << response;
        out.flush();
        // The stream is asked after the flush, so output that could not be delivered, as on a full
        // disk, gives a failing status.
        return out ? ExitSuccess : ExitFailure;
    }
    if (!WriteFileAtomically(line.output, response, failure)) {
        err << "vthost: cannot write '" << line.output << "': " << failure << "\n";
        return ExitFailure;
    }
    return ExitSuccess;
}

int RegistrationCommand(const CommandLine& line, std::ostream& err) {
    const char* exportName = line.action == CommandLine::Action::Register ? "DllRegisterServer" : "DllUnregisterServer";
    const std::string path = AbsolutePath(line.target);
    std::string failure;
    const HRESULT status = CallLibraryExport(path, exportName, failure);
    if (SUCCEEDED(status)) return ExitSuccess;
    err << "vthost: " << exportName << " failed with error '" << HexStatus(status) << "'\n"
        << (failure.empty() ? StatusText(status) : failure) << "\n";
    return ExitFailure;
}

int TypeLibCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const std::u16string path = Utf16FromUtf8(AbsolutePath(line.target));
    ITypeLib* lib = nullptr;
    const HRESULT status = LoadTypeLib(path.c_str(), &lib);
    // A status of success without a library also counts as failure, because the pointer is used
    // next.
    if (FAILED(status) || !lib) {
        err << "vthost: cannot load the type library of '" << line.target << "': error '" << HexStatus(status)
            << "'\n";
        return ExitFailure;
    }
    out << TypeLibToOdl(lib);
    lib->Release();
    return ExitSuccess;
}

}  // namespace

int RunHost(const CommandLine& line, std::ostream& out, std::ostream& err) {
    // Comes before the switch because creating components looks them up in the registry; the file
    // has to be chosen first.
    if (!line.registry.empty()) RegSetFileName(line.registry);
    switch (line.action) {
    case CommandLine::Action::RunPage: return RunPageCommand(line, out, err);
    case CommandLine::Action::Register:
    case CommandLine::Action::Unregister: return RegistrationCommand(line, err);
    case CommandLine::Action::PrintTypeLib: return TypeLibCommand(line, out, err);
    }
    return ExitUsage;
}

}  // namespace vthost
