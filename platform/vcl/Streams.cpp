// The stream base and the memory stream.
#include "platform/vcl/Classes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

// All or nothing for the caller: a short read throws, though the position may already have moved.
// A count of zero succeeds without calling Read.
void TStream::ReadBuffer(void* Buffer, int64_t Count) {
    if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count)) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
    if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count)) throw EWriteError("Stream write error");
}

// Finds the size by seeking to the end, then restores the position, so a stream used this way must
// support seeking.
int64_t TStream::Size() {
    const int64_t position = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::SetSize(int64_t) {}

// A count of zero means the whole source from its start, not nothing; a negative count copies
// nothing. With 150000 bytes the loop moves 65536, 65536 and 18928. A short read or write throws,
// so a normal return means everything was copied.
int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
    if (Count < 0) return 0;
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    constexpr int64_t ChunkBytes = 64 * 1024;
    std::vector<uint8_t> chunk(size_t(std::min(Count, ChunkBytes)));
    int64_t remaining = Count;
    while (remaining > 0) {
        const int64_t part = std::min(remaining, ChunkBytes);
        Source.ReadBuffer(chunk.data(), part);
        WriteBuffer(chunk.data(), part);
        remaining -= part;
    }
    return Count;
}

namespace {

// Turns each way the vector can fail to grow into EStreamError, so callers handle one exception
// type. Added bytes are zero.
void ResizeStorage(std::vector<uint8_t>& data, int64_t newSize) {
    if (newSize < 0 || uint64_t(newSize) > uint64_t(std::numeric_limits<std::ptrdiff_t>::max()))
        throw EStreamError("Out of memory while expanding memory stream");
    try {
        data.resize(size_t(newSize));
    } catch (const std::bad_alloc&) {
        throw EStreamError("Out of memory while expanding memory stream");
    } catch (const std::length_error&) {
        throw EStreamError("Out of memory while expanding memory stream");
    }
}

}  // namespace

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
    if (Count <= 0 || FPosition >= Size()) return 0;
    const int64_t moved = std::min(Count, Size() - FPosition);
    std::memcpy(Buffer, FData.data() + FPosition, size_t(moved));
    FPosition += moved;
    return moved;
}

// Overwrites in place and grows only when the end moves out. At position 10 of a 4-byte stream,
// writing 3 bytes makes the size 13 and leaves bytes 4 to 9 zero.
int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    // Tested by subtraction, because adding first could overflow.
    if (FPosition > std::numeric_limits<int64_t>::max() - Count)
        throw EStreamError("Out of memory while expanding memory stream");
    const int64_t end = FPosition + Count;
    if (end > Size()) ResizeStorage(FData, end);
    std::memcpy(FData.data() + FPosition, Buffer, size_t(Count));
    FPosition = end;
    return Count;
}

// A refused move is not an error: the old position is returned, so a caller has to compare it.
int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int64_t base = 0;
    if (Origin == soCurrent) base = FPosition;
    if (Origin == soEnd) base = Size();
    // A position before the start is refused; one past the end is allowed and grows the stream on write.
    if ((Offset < 0 && base + Offset < 0) || (Offset > 0 && base > std::numeric_limits<int64_t>::max() - Offset))
        return FPosition;
    FPosition = base + Offset;
    return FPosition;
}

// Shrinking pulls the position back to the new end; growing leaves it alone.
void TMemoryStream::SetSize(int64_t NewSize) {
    ResizeStorage(FData, NewSize);
    if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
    FData.clear();
    FData.shrink_to_fit();
    FPosition = 0;
}

// Rewinds the source first, so its whole content is taken wherever it stood. The old content is
// already resized when reading starts, so a failed read does not preserve it.
void TMemoryStream::LoadFromStream(TStream& Stream) {
    Stream.SetPosition(0);
    const int64_t count = Stream.Size();
    SetSize(count);
    if (count != 0) Stream.ReadBuffer(FData.data(), count);
    FPosition = 0;
}

// Writes the whole content regardless of FPosition, which stays unchanged.
void TMemoryStream::SaveToStream(TStream& Stream) const {
    if (!FData.empty()) Stream.WriteBuffer(FData.data(), int64_t(FData.size()));
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
    TFileStream file(FileName, fmOpenRead);
    LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& FileName) const {
    TFileStream file(FileName, fmCreate);
    SaveToStream(file);
}
