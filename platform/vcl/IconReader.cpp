// Reading icon files.
#include "platform/vcl/IconCodec.h"
#include "platform/vcl/DibFormat.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr uint64_t DirectoryHeaderSize = 6;
constexpr uint64_t EntrySize = 16;
constexpr uint16_t IconType = 1;
constexpr int32_t PreferredSide = 32;

void Require(bool condition) {
    if (!condition) throw TMalformedImage{};
}

struct TIconEntry {
    int32_t Width, Height;   // as the directory says: 0 stands for 256
    int BitsPerPixel;        // as the directory says, or derived from its colour count
    uint32_t Bytes, Offset;
};

int DepthOfColorCount(uint8_t colors) {
    switch (colors) {
    case 2: return 1;
    case 16: return 4;
    default: return 8;   // 0 means 256 or more
    }
}

TIconEntry ReadEntry(const TByteView& file, uint64_t at) {
    TIconEntry entry;
    entry.Width = file.U8(at) ? file.U8(at) : 256;
    entry.Height = file.U8(at + 1) ? file.U8(at + 1) : 256;
    entry.Bytes = file.U32(at + 8);
    entry.Offset = file.U32(at + 12);
    Require(file.Holds(entry.Offset, entry.Bytes));
    // Many files leave the directory's depth 0; the image's own header then tells it.
    const uint16_t bitCount = file.U16(at + 6);
    const bool headerTells = entry.Bytes >= 16 && file.U32(entry.Offset) == 40;
    entry.BitsPerPixel = bitCount       ? bitCount
                         : headerTells ? file.U16(uint64_t(entry.Offset) + 14)
                                       : DepthOfColorCount(file.U8(at + 2));
    return entry;
}

size_t ChooseEntry(const std::vector<TIconEntry>& entries, int screenBitsPerPixel) {
    size_t chosen = 0;
    int chosenDepth = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TIconEntry& e = entries[i];
        if (e.Width != PreferredSide || e.Height != PreferredSide) continue;
        if (e.BitsPerPixel > screenBitsPerPixel || e.BitsPerPixel <= chosenDepth) continue;
        chosen = i;
        chosenDepth = e.BitsPerPixel;
    }
    return chosen;
}

bool IconDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1: case 4: case 8: case 24: case 32: return true;
    default: return false;
    }
}

// The entry's image: an information header whose height covers the colour rows and the mask rows,
// the colour table, the colour rows, then the 1-bit mask rows, all bottom-up.
TIconImage ReadEntryImage(const TByteView& image) {
    // A PNG entry begins with its signature, which is no header size this reader knows.
    const TDibHeader header = ReadDibHeader(image);
    Require(header.HeaderSize != 12 && header.Compression == BI_RGB && !header.TopDown);
    Require(IconDepth(header.BitsPerPixel));
    Require(header.Height % 2 == 0);
    const int64_t width = header.Width;
    const int64_t height = header.Height / 2;

    const uint64_t colorRows = DibRowBytes(uint64_t(width), unsigned(header.BitsPerPixel)) * uint64_t(height);
    const uint64_t maskRows = DibRowBytes(uint64_t(width), 1) * uint64_t(height);
    const uint64_t colorStart = header.TableEnd();
    Require(image.Holds(colorStart, colorRows) && image.Holds(colorStart + colorRows, maskRows));

    TIconImage icon;
    icon.Color = NewDibImage(width, height, header.BitsPerPixel);
    icon.Color.ColorTable = ReadDibColorTable(image, header);
    ReadDibRows(image.Sub(colorStart, colorRows), false, icon.Color);
    icon.Mask = NewDibImage(width, height, 1);
    icon.Mask.ColorTable = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    ReadDibRows(image.Sub(colorStart + colorRows, maskRows), false, icon.Mask);
    return icon;
}

TIconImage ReadValidated(const TByteView& file, int screenBitsPerPixel) {
    Require(file.U16(0) == 0 && file.U16(2) == IconType);
    const uint16_t count = file.U16(4);
    Require(count > 0);
    std::vector<TIconEntry> entries;
    entries.reserve(count);
    for (uint64_t i = 0; i < count; ++i) entries.push_back(ReadEntry(file, DirectoryHeaderSize + i * EntrySize));
    const TIconEntry& chosen = entries[ChooseEntry(entries, screenBitsPerPixel)];
    return ReadEntryImage(file.Sub(chosen.Offset, chosen.Bytes));
}

}  // namespace

TIconImage ReadIconFile(const uint8_t* data, size_t size, int screenBitsPerPixel) {
    try {
        return ReadValidated(TByteView(data, size), screenBitsPerPixel);
    } catch (const TMalformedImage&) {
        throw EInvalidGraphic("Icon image is not valid");
    }
}
