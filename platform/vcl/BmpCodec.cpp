// The bitmap's stream form: BMP files written at the bitmap's own depth and read into the file's own
// format.
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/DibBitmap.h"
#include "platform/vcl/StreamBytes.h"

uint64_t BitmapFileSize(const TBitmap& bitmap) {
    if (bitmap.Empty() || bitmap.Width() == 0 || bitmap.Height() == 0) return 0;
    return EncodedBitmapFileSize(DibFormatOf(bitmap));
}

void WriteBitmapFileTo(const TBitmap& bitmap, uint8_t* out) {
    if (bitmap.Empty() || bitmap.Width() == 0 || bitmap.Height() == 0) return;
    const TDibImage format = DibFormatOf(bitmap);
    // The platform writes the rows straight into the file, bottom-up.
    CopyDibRows(bitmap, format, EncodeBitmapFileHeaders(format, out), true);
}

void WriteBitmapFile(TStream& Stream, const TBitmap& Bitmap) {
    std::vector<uint8_t> file(size_t(BitmapFileSize(Bitmap)));
    if (file.empty()) return;   // a bitmap without pixels writes nothing
    WriteBitmapFileTo(Bitmap, file.data());
    Stream.WriteBuffer(file.data(), int64_t(file.size()));
}

void ReadBitmapFile(TStream& Stream, TBitmap& Bitmap) {
    const TStreamBytes file(Stream);
    SetDibImage(Bitmap, DecodeBitmapFile(file.Data(), file.Size()));
}
