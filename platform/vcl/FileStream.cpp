// The file stream over POSIX descriptors.
#include "platform/vcl/Classes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

// Gives byte access to a file through one descriptor, which the constructor opens and the
// destructor closes. Opening runs in steps: open without blocking, check a file meant for reading,
// then restore blocking mode; a failure at any step ends in an exception that shows the absolute,
// normalised name up to its first NUL. Reading, writing and seeking share the descriptor's
// position and report trouble through their results, while resizing throws.
std::string ExpandFileName(const std::string& FileName) {
    const std::string visible = FileName.substr(0, FileName.find('\0'));
    std::error_code failure;
    std::filesystem::path absolute = std::filesystem::absolute(visible, failure);
    if (failure) absolute = visible;
    return absolute.lexically_normal().string();
}

namespace {

[[noreturn]] void FailToOpen(const std::string& fileName, uint16_t mode, int error) {
    const std::string name = ExpandFileName(fileName);
    if (mode == fmCreate)
        throw EFCreateError(Format("Cannot create file \"%s\". %s", name.c_str(), std::strerror(error)));
    throw EFOpenError(Format("Cannot open file \"%s\". %s", name.c_str(), std::strerror(error)));
}

int OpenFlags(uint16_t mode) {
    // Never block in open: a FIFO without a writer would otherwise hold the caller forever.
    constexpr int common = O_CLOEXEC | O_NONBLOCK;
    // The create mode is matched as a whole value, before the low two bits are taken as an access
    // mode.
    if (mode == fmCreate) return common | O_WRONLY | O_CREAT | O_TRUNC;
    switch (mode & 0x3) {
    case fmOpenWrite: return common | O_WRONLY;
    case fmOpenReadWrite: return common | O_RDWR;
    default: return common | O_RDONLY;
    }
}

// What a file opened for reading must be: a regular file a loader can take whole.
int ReadableFileError(int handle) {
    struct stat status {};
    if (fstat(handle, &status) != 0) return errno;
    if (S_ISDIR(status.st_mode)) return EISDIR;
    if (!S_ISREG(status.st_mode)) return EINVAL;
    // A file of exactly the maximum size still passes.
    if (status.st_size > MaxLoadableFileSize) return EFBIG;
    return 0;
}

}  // namespace

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode) : FFileName(FileName) {
    // open stops at the first NUL, so without this check "a\0b" would open the file "a".
    if (FileName.find('\0') != std::string::npos) FailToOpen(FileName, Mode, EINVAL);
    int handle = -1;
    do {
        handle = ::open(FileName.c_str(), OpenFlags(Mode), 0666);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) FailToOpen(FileName, Mode, errno);
    int error = 0;
    if (Mode != fmCreate && (Mode & 0x3) == fmOpenRead) error = ReadableFileError(handle);
    if (error == 0) {
        // Left non-blocking, a read with no data ready would fail with EAGAIN, which Read takes
        // for the end.
        const int flags = fcntl(handle, F_GETFL);
        if (flags < 0 || fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) < 0) error = errno;
    }
    // The destructor does not run when a constructor throws, so the descriptor is closed here. The
    // code was saved in error because close may overwrite errno.
    if (error != 0) {
        ::close(handle);
        FailToOpen(FileName, Mode, error);
    }
    FHandle = handle;
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
    auto* out = static_cast<uint8_t*>(Buffer);
    int64_t done = 0;
    while (done < Count) {
        // One call moves at most 2^31 - 1 bytes, so a Count of 5,000,000,000 needs at least three.
        const size_t part = size_t(std::min<int64_t>(Count - done, std::numeric_limits<int32_t>::max()));
        const ssize_t got = ::read(FHandle, out + done, part);
        if (got < 0 && errno == EINTR) continue;
        // End of file and an error both stop the loop; the caller sees only a count below the one
        // asked for.
        if (got <= 0) break;
        done += got;
    }
    return done;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
    const auto* in = static_cast<const uint8_t*>(Buffer);
    int64_t done = 0;
    while (done < Count) {
        const size_t part = size_t(std::min<int64_t>(Count - done, std::numeric_limits<int32_t>::max()));
        const ssize_t put = ::write(FHandle, in + done, part);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += put;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    const int whence = Origin == soCurrent ? SEEK_CUR : Origin == soEnd ? SEEK_END : SEEK_SET;
    const off_t position = ::lseek(FHandle, off_t(Offset), whence);
    // A failed seek leaves the position alone, and the result is that unchanged position.
    return position < 0 ? int64_t(::lseek(FHandle, 0, SEEK_CUR)) : int64_t(position);
}

void TFileStream::SetSize(int64_t NewSize) {
    if (NewSize < 0 || ::ftruncate(FHandle, off_t(NewSize)) != 0) throw EWriteError("Stream write error");
    // ftruncate does not move the position: at 100 in a file cut to 40, the next write would leave
    // a gap of zeros.
    if (Position() > NewSize) SetPosition(NewSize);
}
