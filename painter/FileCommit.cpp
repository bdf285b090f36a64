#include "painter/FileCommit.h"
#include "platform/vcl/Classes.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links are followed at most this far, as the system itself does before giving up with ELOOP.
constexpr int MaxLinkDepth = 40;
constexpr int MaxNameAttempts = 100;

class TCommitFailure {
public:
    explicit TCommitFailure(int error) : Error(error) {}
    int Error;
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that writing through the name reaches: symbolic links resolved one step at a time, a
// relative link taken from its own folder.
std::string WrittenPath(const std::string& fileName) {
    std::string path = fileName;
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path;   // a new file
            throw TCommitFailure(errno);
        }
        if (!S_ISLNK(status.st_mode)) {
            if (S_ISDIR(status.st_mode)) throw TCommitFailure(EISDIR);
            if (!S_ISREG(status.st_mode)) throw TCommitFailure(EINVAL);
            return path;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) throw TCommitFailure(errno);
        if (size_t(length) >= sizeof target - 1) throw TCommitFailure(ENAMETOOLONG);   // may be cut short
        const std::string link(target, size_t(length));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    throw TCommitFailure(ELOOP);
}

// A new file beside the target, made with 0666 so that the umask applies as to any new file.
int CreateTemporary(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        temporary = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int handle = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle >= 0) return handle;
        if (errno != EEXIST && errno != EINTR) throw TCommitFailure(errno);
    }
    throw TCommitFailure(EEXIST);
}

void WriteAll(int handle, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(handle, data + done, std::min<size_t>(size - done, size_t(INT_MAX)));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw TCommitFailure(put < 0 ? errno : EIO);
        done += size_t(put);
    }
}

void Commit(const std::string& path, const uint8_t* data, size_t size) {
    struct stat existing {};
    const bool replacing = stat(path.c_str(), &existing) == 0;
    std::string temporary;
    const int handle = CreateTemporary(path, temporary);
    int error = 0;
    try {
        if (replacing && fchmod(handle, existing.st_mode & 07777) != 0) throw TCommitFailure(errno);
        WriteAll(handle, data, size);
        // On disk before the rename, so that the name never leads to a partial file.
        if (fsync(handle) != 0) throw TCommitFailure(errno);
    } catch (const TCommitFailure& failure) {
        error = failure.Error;
    }
    if (::close(handle) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw TCommitFailure(error);
    }
}

}  // namespace

void CommitFile(const std::string& fileName, const uint8_t* data, size_t size) {
    try {
        if (fileName.empty()) throw TCommitFailure(ENOENT);
        if (fileName.find('\0') != std::string::npos) throw TCommitFailure(EINVAL);
        Commit(WrittenPath(fileName), data, size);
    } catch (const TCommitFailure& failure) {
        throw EFCreateError(Format("Cannot create file \"%s\". %s", ExpandFileName(fileName).c_str(),
                                   std::strerror(failure.Error)));
    }
}
