// Reading BMP files.
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/DibFormat.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr uint64_t FileHeaderSize = 14;
constexpr uint16_t Signature = 0x4D42;   // "BM"

void Require(bool condition) {
    if (!condition) throw TMalformedImage{};
}

TDibImage ReadValidated(const TByteView& file) {
    Require(file.U16(0) == Signature);
    const uint64_t pixelOffset = file.U32(10);
    const TByteView info = file.Sub(FileHeaderSize, file.Size() - FileHeaderSize);
    const TDibHeader header = ReadDibHeader(info);
    // The pixels must not overlap the headers or the colour table.
    Require(pixelOffset >= FileHeaderSize + header.TableEnd());
    Require(file.Holds(pixelOffset, 0));

    const bool runLength = header.Compression == BI_RLE8 || header.Compression == BI_RLE4;
    const TByteView bits = file.Sub(pixelOffset, file.Size() - pixelOffset);
    // A truncated file fails as such before anything is allocated for it.
    // (Divided rather than multiplied: a lying header could overflow the product.)
    if (!runLength)
        Require(DibRowBytes(uint64_t(header.Width), unsigned(header.BitsPerPixel)) <=
                bits.Size() / uint64_t(header.Height));

    TDibImage image = NewDibImage(header.Width, header.Height, header.BitsPerPixel);
    image.ColorTable = ReadDibColorTable(info, header);
    if (runLength) {
        DecodeDibRle(bits, header.Compression, image);
    } else {
        ReadDibRows(bits, header.TopDown, image);
    }
    if (header.Compression == BI_BITFIELDS) {
        image.RedMask = header.Masks.Red;
        image.GreenMask = header.Masks.Green;
        image.BlueMask = header.Masks.Blue;
        if (HasDefaultMasks(image)) image.RedMask = image.GreenMask = image.BlueMask = 0;
    }
    return image;
}

}  // namespace

TDibImage DecodeBitmapFile(const uint8_t* data, size_t size) {
    try {
        return ReadValidated(TByteView(data, size));
    } catch (const TMalformedImage&) {
        throw EInvalidGraphic("Bitmap image is not valid");
    }
}
