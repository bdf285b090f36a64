// Run-length decoding of 8- and 4-bit bitmaps. The data is untrusted: a run or delta that leaves the
// image, or data that ends before the image does, is malformed.
#include "platform/vcl/DibFormat.h"

namespace {

constexpr uint8_t EscapeEndOfLine = 0, EscapeEndOfBitmap = 1, EscapeDelta = 2;

void Require(bool condition) {
    if (!condition) throw TMalformedImage{};
}

class TRleTarget {
public:
    TRleTarget(TDibImage& image, bool nibbles) : FImage(image), FNibbles(nibbles) {}

    bool Done() const { return FY >= uint32_t(FImage.Height); }
    void EndOfLine() { FX = 0; ++FY; }
    void Delta(uint32_t dx, uint32_t dy) {
        FX += dx;
        FY += dy;
        Require(FX <= uint32_t(FImage.Width) && FY <= uint32_t(FImage.Height));
    }
    // A run of count pixels whose indices come from next(i).
    template <class Next>
    void Put(uint32_t count, Next&& next) {
        Require(!Done() && FX + count <= uint32_t(FImage.Width));
        uint8_t* row = FImage.Row(FImage.Height - 1 - int32_t(FY));   // rows are stored top-down
        for (uint32_t i = 0; i < count; ++i, ++FX) {
            const uint8_t index = next(i);
            if (FNibbles) {
                const unsigned shift = (FX & 1) ? 0 : 4;
                row[FX / 2] = uint8_t((row[FX / 2] & ~(0x0F << shift)) | ((index & 0x0F) << shift));
            } else {
                row[FX] = index;
            }
        }
    }

private:
    TDibImage& FImage;
    bool FNibbles;
    uint32_t FX = 0;
    uint32_t FY = 0;
};

}  // namespace

void DecodeDibRle(const TByteView& data, uint32_t compression, TDibImage& image) {
    const bool nibbles = compression == BI_RLE4;
    TRleTarget target(image, nibbles);
    uint64_t at = 0;
    // Every step consumes at least two bytes, so the loop ends with the data.
    while (!target.Done()) {
        const uint8_t count = data.U8(at);
        const uint8_t value = data.U8(at + 1);
        at += 2;
        if (count > 0) {
            // An encoded run: RLE4 alternates the two nibbles of its value.
            target.Put(count, [&](uint32_t i) -> uint8_t {
                return nibbles ? uint8_t((i & 1) ? value & 0x0F : value >> 4) : value;
            });
            continue;
        }
        switch (value) {
        case EscapeEndOfLine: target.EndOfLine(); break;
        case EscapeEndOfBitmap: return;
        case EscapeDelta:
            target.Delta(data.U8(at), data.U8(at + 1));
            at += 2;
            break;
        default: {
            // An absolute run of value pixels, padded to a 16-bit boundary.
            const uint64_t bytes = nibbles ? (uint64_t(value) + 1) / 2 : value;
            const uint8_t* literal = data.Bytes(at, bytes);
            target.Put(value, [&](uint32_t i) -> uint8_t {
                return nibbles ? uint8_t((i & 1) ? literal[i / 2] & 0x0F : literal[i / 2] >> 4) : literal[i];
            });
            at += (bytes + 1) & ~uint64_t(1);
            break;
        }
        }
    }
}
