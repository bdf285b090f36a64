// Image output: the picture as the bytes of a BMP, JPEG, PNG or GIF file, or saved to a file.
#include "painter/FileCommit.h"
#include "painter/FileKinds.h"
#include "painter/ImageBytes.h"
#include "painter/Painter.h"
#include "platform/ole/Bstr.h"
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/Jpeg.h"
#include <algorithm>

namespace {

constexpr int32_t DefaultJpegQuality = 75;
constexpr int32_t BestJpegQuality = 100;

// Not given (zero or negative) is 75; above 100 is 100.
uint8_t JpegQuality(int32_t given) {
    return uint8_t(given > 0 ? std::min(given, BestJpegQuality) : DefaultJpegQuality);
}

std::vector<uint8_t> BmpFile(const TBitmap& bitmap) {
    std::vector<uint8_t> file(size_t(BitmapFileSize(bitmap)));
    if (!file.empty()) WriteBitmapFileTo(bitmap, file.data());
    return file;
}

std::vector<uint8_t> JpegFile(const TBitmap& bitmap, uint8_t quality) {
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(quality);
    jpeg.Compress(bitmap);
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}

std::vector<uint8_t> EncodedFile(const TBitmap& bitmap, TOutputKind kind, int32_t param) {
    switch (kind) {
    case TOutputKind::Jpeg: return JpegFile(bitmap, JpegQuality(param));
    case TOutputKind::Png: FailWithoutEncoder("PNG");
    case TOutputKind::Gif: FailWithoutEncoder("GIF");
    case TOutputKind::Tiff: FailWithoutEncoder("TIFF");
    case TOutputKind::Bmp: break;
    }
    return BmpFile(bitmap);
}

}  // namespace

HRESULT TPainter::Get_Bmp(VARIANT* Bmp) {
    return Boundary(Bmp, [&] {
        const TBitmap& bitmap = Bitmap();
        // Written straight into the array: the file is made once.
        *Bmp = ImageBytes(BitmapFileSize(bitmap), [&](uint8_t* out) { WriteBitmapFileTo(bitmap, out); });
    });
}

HRESULT TPainter::Get_Jpg(int32_t Quality, VARIANT* Value) {
    return Boundary(Value, [&] { *Value = ImageBytes(JpegFile(Bitmap(), JpegQuality(Quality))); });
}

HRESULT TPainter::Get_Png(VARIANT* Value) {
    return Boundary(Value, [&] {
        Bitmap();
        FailWithoutEncoder("PNG");
    });
}

HRESULT TPainter::Get_Gif(VARIANT* Value) {
    return Boundary(Value, [&] {
        Bitmap();
        FailWithoutEncoder("GIF");
    });
}

HRESULT TPainter::SaveToFile(BSTR FileSpec, int32_t Param) {
    return Boundary([&] {
        const std::string fileName = AnsiFromBstr(FileSpec);
        const std::vector<uint8_t> file = EncodedFile(Bitmap(), OutputKindOf(fileName), Param);
        // An image without pixels has no file to write.
        if (file.empty()) FailWithoutPixels();
        CommitFile(fileName, file.data(), file.size());
    });
}
