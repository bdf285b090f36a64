// The class library's base classes: objects, persistent objects, points and rectangles, a list of
// pointers, and byte streams over memory and files.
#pragma once
#include "platform/vcl/SysUtils.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
    virtual std::string ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

inline TPoint Point(int32_t x, int32_t y) { return TPoint{x, y}; }
inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return TRect{left, top, right, bottom};
}
inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    return TRect{left, top, left + width, top + height};
}

// An object whose content can be copied from another: Assign asks the destination first, then lets
// the source AssignTo it; when neither knows the other, EConvertError "Cannot assign a %s to a %s.".
// A null source is the destination's own business (graphics become empty); the default refuses it.
class TPersistent : public TObject {
public:
    virtual void Assign(const TPersistent* Source);
    std::string ClassName() const override { return "TPersistent"; }

protected:
    virtual void AssignTo(TPersistent& Dest) const;
};

// A list of pointers that owns nothing. An index outside 0..Count-1 fails with EListError
// "List index out of bounds (%d)".
using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

class TList : public TObject {
public:
    int32_t Add(void* Item);
    void Insert(int32_t Index, void* Item);
    void Delete(int32_t Index);
    int32_t Remove(void* Item);   // the index the item had, or -1
    int32_t IndexOf(void* Item) const;
    void Exchange(int32_t Index1, int32_t Index2);
    void Move(int32_t CurIndex, int32_t NewIndex);
    void Clear();
    void* First() const;
    void* Last() const;
    void* Get(int32_t Index) const;
    void Put(int32_t Index, void* Item);
    void* operator[](int32_t Index) const { return Get(Index); }
    int32_t Count() const { return int32_t(FItems.size()); }
    void SetCount(int32_t NewCount);   // new slots hold null
    // Quicksort by the comparison; the comparison may be inconsistent without the sort leaving the list.
    void Sort(const TListSortCompare& Compare);
    std::string ClassName() const override { return "TList"; }

private:
    void CheckIndex(int32_t Index) const;
    std::vector<void*> FItems;
};

enum TSeekOrigin { soBeginning, soCurrent, soEnd };
constexpr TSeekOrigin soFromBeginning = soBeginning, soFromCurrent = soCurrent, soFromEnd = soEnd;

// A stream of bytes with a position. Read and Write move as far as they can and return the count
// moved; ReadBuffer and WriteBuffer move all or fail with EReadError "Stream read error" or
// EWriteError "Stream write error".
class TStream : public TObject {
public:
    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
    void ReadBuffer(void* Buffer, int64_t Count);
    void WriteBuffer(const void* Buffer, int64_t Count);
    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t NewSize);
    // Copies Count bytes from Source's position; Count 0 copies the whole of Source from its start.
    // Returns the count copied.
    int64_t CopyFrom(TStream& Source, int64_t Count);
    std::string ClassName() const override { return "TStream"; }
};

// A stream over a block of memory that grows as it is written. Growing beyond what memory allows fails
// with EStreamError "Out of memory while expanding memory stream".
class TMemoryStream : public TStream {
public:
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return int64_t(FData.size()); }
    void SetSize(int64_t NewSize) override;
    uint8_t* Memory() { return FData.data(); }
    const uint8_t* Memory() const { return FData.data(); }
    void Clear();
    void LoadFromStream(TStream& Stream);
    void SaveToStream(TStream& Stream) const;
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;
    std::string ClassName() const override { return "TMemoryStream"; }

private:
    std::vector<uint8_t> FData;
    int64_t FPosition = 0;
};

constexpr uint16_t fmOpenRead = 0x0000, fmOpenWrite = 0x0001, fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000, fmShareExclusive = 0x0010, fmShareDenyWrite = 0x0020,
                   fmShareDenyRead = 0x0030, fmShareDenyNone = 0x0040;
constexpr uint16_t fmCreate = 0xFFFF;

// The largest file a loader reads.
constexpr int64_t MaxLoadableFileSize = int64_t(512) << 20;

// A stream over a file. fmCreate makes (or empties) the file, failing with EFCreateError
// "Cannot create file \"%s\". %s"; the open modes fail with EFOpenError "Cannot open file \"%s\". %s".
// The name in a message is absolute and lexically normalised, the reason the C library's text for the
// error. A name holding a NUL byte is refused. Opened for reading only, the file must be a regular file
// of at most MaxLoadableFileSize bytes (else EISDIR, EINVAL or EFBIG); the open never waits on a FIFO.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& FileName, uint16_t Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(int64_t NewSize) override;
    const std::string& FileName() const { return FFileName; }
    std::string ClassName() const override { return "TFileStream"; }

private:
    std::string FFileName;
    int FHandle = -1;
};

// The absolute, lexically normalised form of a file name, as file messages show it.
std::string ExpandFileName(const std::string& FileName);
