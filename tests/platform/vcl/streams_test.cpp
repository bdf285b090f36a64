// Memory and file streams: moving bytes, positions, and the file errors with their messages.
#include "platform/vcl/Classes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test a new directory of its own, so fixed names such as "a.bin" cannot collide
// between tests.
class TempDir : public testing::Test {
protected:
    TempDir() {
        char pattern[] = "/tmp/vt_vcl_streams_XXXXXX";
        Dir = mkdtemp(pattern);
    }
    ~TempDir() override {
        std::error_code ignored;
        fs::remove_all(Dir, ignored);
    }
    std::string PathOf(const std::string& name) const { return (fs::path(Dir) / name).string(); }
    void WriteFile(const std::string& name, const std::string& content) const {
        std::ofstream(PathOf(name), std::ios::binary) << content;
    }
    std::string Dir;
};

TEST(MemoryStream, ReadsWritesAndSeeks) {
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(stream.Size(), 6);
    EXPECT_EQ(stream.Position(), 6);
    // Seek returns the new position: size 6 minus 4 is 2, where "cd" begins.
    EXPECT_EQ(stream.Seek(-4, soEnd), 2);
    char two[2];
    stream.ReadBuffer(two, 2);
    EXPECT_EQ(std::string(two, 2), "cd");
    // Reading two bytes from 2 left the position at 4, so one step forward gives 5 and leaves a
    // single byte to read.
    EXPECT_EQ(stream.Seek(1, soCurrent), 5);
    char rest[8];
    EXPECT_EQ(stream.Read(rest, 8), 1) << "a read moves what is there";
    EXPECT_EQ(stream.Read(rest, 8), 0);
    // A target before the start is refused and the position stays where the last read left it, at
    // 6.
    EXPECT_EQ(stream.Seek(-1, soBeginning), 6) << "no position before the start";
    // Moving past the end does not grow the stream by itself. The write does: position 8 plus one
    // byte makes size 9, with bytes 6 and 7 as the gap.
    stream.SetPosition(8);
    stream.WriteBuffer("z", 1);   // past the end: the gap is zero-filled
    EXPECT_EQ(stream.Size(), 9);
    EXPECT_EQ(stream.Memory()[6], 0);
    EXPECT_EQ(stream.Memory()[8], 'z');
    // Shrinking below the position pulls it back from 9 to the new end.
    stream.SetSize(3);
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Memory()), 3), "abc");
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(MemoryStream, ShortReadBufferFailsWithTheReadMessage) {
    TMemoryStream stream;
    stream.WriteBuffer("abc", 3);
    // Two bytes remain from here, so asking for four must fail where a plain Read would return a
    // short count.
    stream.SetPosition(1);
    char buffer[4];
    try {
        stream.ReadBuffer(buffer, 4);
        FAIL();
    } catch (const EReadError& failure) {
        EXPECT_EQ(failure.Message(), "Stream read error");
    }
    // A negative count is an error of the same kind, not an empty read.
    EXPECT_THROW(stream.ReadBuffer(buffer, -1), EReadError);
    stream.ReadBuffer(buffer, 0);   // nothing asked, nothing fails
}

TEST(MemoryStream, CopyFromZeroCopiesTheWholeSource) {
    TMemoryStream source;
    std::vector<uint8_t> bytes(200000);
    // Since 7 is odd, the low byte runs through all 256 values before repeating, so misplaced or
    // dropped pieces are likely to show in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    source.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    TMemoryStream target;
    // The source stands at its end after the write. A count of 0 therefore has to go back to the
    // start, or nothing would be copied.
    EXPECT_EQ(target.CopyFrom(source, 0), int64_t(bytes.size()));
    ASSERT_EQ(target.Size(), int64_t(bytes.size()));
    EXPECT_EQ(std::memcmp(target.Memory(), bytes.data(), bytes.size()), 0);
    // A count other than 0 copies from the current position, so the first byte to arrive is the
    // one at index 10.
    source.SetPosition(10);
    TMemoryStream part;
    EXPECT_EQ(part.CopyFrom(source, 5), 5);
    EXPECT_EQ(part.Memory()[0], bytes[10]);
    // Only two of the five bytes asked for are left, and a short source raises the read error.
    source.SetPosition(int64_t(bytes.size()) - 2);
    EXPECT_THROW(part.CopyFrom(source, 5), EReadError);
}

TEST_F(TempDir, FilesRoundTripThroughStreams) {
    TMemoryStream out;
    // The explicit length of 11 carries the zero byte in the middle; code that treated the data as
    // a C string would stop after "hello".
    out.WriteBuffer("hello\0world", 11);
    out.SaveToFile(PathOf("a.bin"));
    TMemoryStream in;
    in.LoadFromFile(PathOf("a.bin"));
    ASSERT_EQ(in.Size(), 11);
    EXPECT_EQ(std::memcmp(in.Memory(), "hello\0world", 11), 0);
    TFileStream file(PathOf("a.bin"), fmOpenRead);
    EXPECT_EQ(file.Size(), 11);
    file.SetPosition(6);
    char five[5];
    file.ReadBuffer(five, 5);
    EXPECT_EQ(std::string(five, 5), "world");
    EXPECT_THROW(file.WriteBuffer("x", 1), EWriteError) << "opened for reading only";
}

TEST_F(TempDir, FileErrorsNameTheAbsoluteNormalisedFileAndTheReason) {
    fs::create_directory(PathOf("sub"));
    fs::create_directory(PathOf("adir"));
    // Opening a pipe normally waits for the other end, so the two pipe cases would hang the test
    // if the stream did not refuse them promptly.
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    WriteFile("big.bin", "");
    fs::resize_file(PathOf("big.bin"), uint64_t(MaxLoadableFileSize) + 1);   // sparse
    // ShownName is the path expected in the message, with "." and ".." folded away. Error supplies
    // the reason text, and Create selects both the wording and the exception type.
    const struct {
        std::string Given;
        uint16_t Mode;
        std::string ShownName;
        int Error;
        bool Create;
    } cases[] = {
        {Dir + "/sub/../missing.bin", fmOpenRead, Dir + "/missing.bin", ENOENT, false},
        {Dir + "/./adir", fmOpenRead, Dir + "/adir", EISDIR, false},
        {Dir + "/fifo", fmOpenRead, Dir + "/fifo", EINVAL, false},
        {Dir + "/big.bin", fmOpenRead, Dir + "/big.bin", EFBIG, false},
        {Dir + "/nodir/new.bin", fmCreate, Dir + "/nodir/new.bin", ENOENT, true},
        {Dir + "/adir", fmCreate, Dir + "/adir", EISDIR, true},
        {Dir + "/fifo", fmCreate, Dir + "/fifo", ENXIO, true},   // no reader: refused, not waited for
        {Dir + std::string("/a.bin\0.png", 11), fmOpenRead, Dir + "/a.bin", EINVAL, false},
    };
    // In the last case the length 11 covers "/a.bin", the zero byte and ".png". The name is shown
    // only up to the zero byte, and the reason is EINVAL although no a.bin exists here, so it is
    // refused for its form and not for a missing file.
    for (const auto& c : cases) {
        const std::string expected = Format(c.Create ? "Cannot create file \"%s\". %s" : "Cannot open file \"%s\". %s",
                                            c.ShownName.c_str(), std::strerror(c.Error));
        try {
            TFileStream stream(c.Given, c.Mode);
            ADD_FAILURE() << "opened " << c.Given;
        } catch (const EFCreateError& failure) {
            EXPECT_TRUE(c.Create) << c.Given;
            EXPECT_EQ(failure.Message(), expected);
        } catch (const EFOpenError& failure) {
            EXPECT_FALSE(c.Create) << c.Given;
            EXPECT_EQ(failure.Message(), expected);
        }
    }
}

TEST_F(TempDir, ARelativeNameIsShownFromTheWorkingDirectory) {
    // Normalising is purely textual: "./y/.." vanishes although none of these directories exist.
    const std::string expected = (fs::current_path() / "no_such_dir_vt/x.bin").lexically_normal().string();
    try {
        TFileStream stream("no_such_dir_vt/./y/../x.bin", fmOpenRead);
        FAIL();
    } catch (const EFOpenError& failure) {
        EXPECT_EQ(failure.Message(), "Cannot open file \"" + expected + "\". " + std::strerror(ENOENT));
    }
}

TEST_F(TempDir, AFileOfTheLargestLoadableSizeOpens) {
    WriteFile("edge.bin", "");
    // Exactly the limit is still accepted; the error table above uses one byte more and expects
    // EFBIG.
    fs::resize_file(PathOf("edge.bin"), uint64_t(MaxLoadableFileSize));
    TFileStream stream(PathOf("edge.bin"), fmOpenRead);
    EXPECT_EQ(stream.Size(), MaxLoadableFileSize);
}

TEST_F(TempDir, CreateEmptiesAnExistingFile) {
    WriteFile("old.bin", "previous content");
    {
        // The inner block destroys the stream before the size is read. The 16 old bytes must be
        // gone, leaving 3 and not a partly overwritten file.
        TFileStream stream(PathOf("old.bin"), fmCreate);
        stream.WriteBuffer("new", 3);
    }
    EXPECT_EQ(fs::file_size(PathOf("old.bin")), 3u);
}

// The list's pointers carry plain integers and are never dereferenced. Comparing instead of
// subtracting avoids overflow for values far apart.
int CompareValues(void* a, void* b) {
    const auto x = reinterpret_cast<intptr_t>(a), y = reinterpret_cast<intptr_t>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

TEST(List, SortsByTheComparison) {
    const std::vector<std::vector<intptr_t>> cases = {
        {}, {1}, {2, 1}, {1, 2, 3, 4}, {4, 3, 2, 1}, {5, 5, 5, 5}, {3, 1, 3, 1, 2, 2, 9, 0, -4}};
    // The cases cover an empty list, a single item, sorted and reversed input, all items equal,
    // and repeats mixed with a negative value.
    for (const auto& values : cases) {
        TList list;
        for (intptr_t v : values) list.Add(reinterpret_cast<void*>(v));
        list.Sort(CompareValues);
        std::vector<intptr_t> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(list.Count(), int32_t(sorted.size()));
        for (int32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(reinterpret_cast<intptr_t>(list[i]), sorted[size_t(i)]);
    }
}

TEST(List, AnInconsistentComparisonStaysInsideTheList) {
    // The fixed seed makes the sequence of random answers repeatable from run to run.
    std::mt19937 random(7);
    TList list;
    for (intptr_t v = 0; v < 500; ++v) list.Add(reinterpret_cast<void*>(v));
    // The remainder 0 to 2 becomes -1, 0 or 1. The cast comes first because subtracting from an
    // unsigned 0 would wrap around.
    list.Sort([&](void*, void*) { return int(random() % 3) - 1; });
    std::vector<intptr_t> seen;
    for (int32_t i = 0; i < list.Count(); ++i) seen.push_back(reinterpret_cast<intptr_t>(list[i]));
    // The order after such a sort means nothing, so the items are put in order here and compared
    // with 0 to 499; a lost or doubled item breaks the match.
    std::sort(seen.begin(), seen.end());
    for (intptr_t v = 0; v < 500; ++v) EXPECT_EQ(seen[size_t(v)], v) << "every item is still there once";
}

TEST(List, IndexesOutsideTheListFail) {
    TList list;
    list.Add(nullptr);
    // With one item only index 0 is valid. The values tried are just below it, exactly the count,
    // and far beyond.
    for (int32_t index : {-1, 1, 100}) {
        try {
            list.Get(index);
            FAIL() << index;
        } catch (const EListError& failure) {
            EXPECT_EQ(failure.Message(), Format("List index out of bounds (%d)", index));
        }
    }
    // Index 1 equals the count, so there is no item to delete, yet the same index is a valid place
    // to insert. The failed delete removes nothing, hence two items at the end.
    EXPECT_THROW(list.Delete(1), EListError);
    list.Insert(1, nullptr);   // inserting at the end is allowed
    EXPECT_EQ(list.Count(), 2);
}

}  // namespace
