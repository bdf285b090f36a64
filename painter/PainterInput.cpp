// Image input: a file loaded by its content to draw on.
#include "painter/FileKinds.h"
#include "painter/Painter.h"
#include "platform/ole/Bstr.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Icon.h"
#include "platform/vcl/Jpeg.h"

namespace {

TFileHeader HeaderOf(TMemoryStream& stream) {
    TFileHeader header{};
    stream.SetPosition(0);
    stream.Read(header.data(), int64_t(header.size()));
    stream.SetPosition(0);
    return header;
}

// The bitmap object, its canvas and the canvas's settings stay; the pixels, size and format become the
// decoded picture's.
void TakePixels(TBitmap& target, TBitmap& decoded) {
    HPALETTE palette = decoded.ReleasePalette();
    target.SetHandle(decoded.ReleaseHandle());
    target.SetPalette(palette);   // the bitmap keeps a copy of its own; none for direct colours
    if (palette) DeleteObject(palette);
}

void LoadJpeg(TImage& holder, TMemoryStream& stream) {
    TJPEGImage jpeg;
    jpeg.LoadFromStream(stream);
    // Decoded apart, so that a failure leaves the image as it was.
    TBitmap decoded;
    decoded.Assign(&jpeg);
    TakePixels(holder.Picture().Bitmap(), decoded);
}

void LoadIcon(TImage& holder, TMemoryStream& stream) {
    TIcon icon;
    icon.LoadFromStream(stream);
    // A holder without a picture gets a white bitmap of the icon's width by its height.
    holder.SetWidth(icon.Width());
    holder.SetHeight(icon.Height());
    holder.Canvas().Draw(0, 0, icon);
}

}  // namespace

HRESULT TPainter::LoadFromFile(BSTR FileSpec) {
    return Boundary([&] {
        if (!FImage) FImage = std::make_unique<TImage>();
        const std::string fileName = AnsiFromBstr(FileSpec);
        TMemoryStream stream;
        stream.LoadFromFile(fileName);
        switch (InputKindOf(HeaderOf(stream))) {
        case TInputKind::Gif: FailWithoutDecoder("GIF");
        case TInputKind::Png: FailWithoutDecoder("PNG");
        case TInputKind::Jpeg: LoadJpeg(*FImage, stream); break;
        case TInputKind::Icon: LoadIcon(*FImage, stream); break;
        case TInputKind::Tiff: FailWithoutDecoder("TIFF");
        case TInputKind::Other: FImage->Picture().LoadFromFile(fileName); break;
        }
    });
}
