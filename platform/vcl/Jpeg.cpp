/*
 * Holds a JPEG as compressed bytes, as pixels, or as both, and makes the form that is lacking when
 * it is asked for. Loading stores the bytes and reads only the header for the size; the first draw
 * or copy to a bitmap decodes the pixels and caches them. Assigning a bitmap works the other way
 * round: the pixels are kept and saving compresses them.
 */
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/DibBitmap.h"
#include "platform/vcl/StreamBytes.h"

namespace {

bool HasPixels(const TDibImage& image) { return image.Width > 0 && image.Height > 0 && !image.Pixels.empty(); }

TJpegTarget TargetForScreen() {
    return ScreenBitsPerPixel() <= 8 ? TJpegTarget::Palette : TJpegTarget::TrueColor;
}

}  // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

// Bytes not yet decoded already count as content, so asking costs no decoding.
bool TJPEGImage::Empty() const { return FData.empty() && !HasPixels(FImage); }

int32_t TJPEGImage::Width() const { return HasPixels(FImage) ? FImage.Width : FSize.Width; }

int32_t TJPEGImage::Height() const { return HasPixels(FImage) ? FImage.Height : FSize.Height; }

void TJPEGImage::SetWidth(int32_t) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }

void TJPEGImage::SetHeight(int32_t) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }

const TDibImage& TJPEGImage::Decoded() const {
    // Decodes once and keeps the result, which is why the pixel member is mutable. The layout
    // follows the screen depth at that first call; a later change of depth does not decode again.
    if (!HasPixels(FImage) && !FData.empty()) FImage = DecompressJpeg(FData.data(), FData.size(), TargetForScreen());
    return FImage;
}

void TJPEGImage::Draw(TCanvas& ACanvas, const TRect& R) {
    if (Empty()) return;
    TBitmap bitmap;
    SetDibImage(bitmap, Decoded());
    ACanvas.StretchDraw(R, bitmap);
}

void TJPEGImage::LoadFromStream(TStream& Stream) {
    const TStreamBytes file(Stream);
    // A header that cannot be read throws here, before any member changes.
    const TJpegSize size = ReadJpegSize(file.Data(), file.Size());
    FData = file.Copy();
    // Pixels of the previous image must go, since Decoded returns whatever pixels it finds.
    FImage = TDibImage{};
    FSize = size;
    Changed(this);
}

void TJPEGImage::SaveToStream(TStream& Stream) {
    // Existing bytes are written as they are, so a quality set after compression shows only once
    // Compress has run again.
    if (FData.empty()) Compress();
    if (!FData.empty()) Stream.WriteBuffer(FData.data(), int64_t(FData.size()));
}

void TJPEGImage::Compress() {
    FData.clear();
    if (!HasPixels(FImage)) return;
    // The encoder copies three bytes per pixel from each row. An 8-bit row of 100 pixels holds 100
    // bytes, not 300, so palette images are expanded first.
    FData = FImage.BitsPerPixel == 24 ? CompressJpeg(FImage, FQuality) : CompressJpeg(TrueColorCopy(FImage), FQuality);
    FSize = TJpegSize{FImage.Width, FImage.Height};
}

void TJPEGImage::Compress(const TBitmap& Source) {
    FData.clear();
    FImage = TDibImage{};
    FSize = TJpegSize{0, 0};
    if (!Source.Empty() && Source.Width() > 0 && Source.Height() > 0) {
        // Passed by address as the row source's context, so it has to live until CompressJpeg
        // returns.
        const TTrueColorRows rows(Source);
        FData = CompressJpeg(
            Source.Width(), Source.Height(),
            [](const void* context, int32_t y, uint8_t* bgr) noexcept {
                static_cast<const TTrueColorRows*>(context)->Read(y, bgr);
            },
            &rows, FQuality);
        // With no pixels kept, Width and Height depend on this size.
        FSize = TJpegSize{Source.Width(), Source.Height()};
    }
    Changed(this);
}

void TJPEGImage::Assign(const TPersistent* Source) {
    if (Source == nullptr) {
        FData.clear();
        FImage = TDibImage{};
        FSize = TJpegSize{0, 0};
        Changed(this);
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
        // The pixels are fetched before the old data is dropped, so a failure here leaves the
        // image as it was.
        TDibImage pixels = bitmap->Empty() || bitmap->Width() == 0 || bitmap->Height() == 0
                               ? TDibImage{}
                               : DibImageOf(*bitmap, 24);
        FData.clear();
        FImage = std::move(pixels);
        FSize = TJpegSize{FImage.Width, FImage.Height};
        Changed(this);
        return;
    }
    if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(Source)) {
        if (jpeg == this) return;
        FData = jpeg->FData;
        FImage = jpeg->FImage;
        FSize = jpeg->FSize;
        FQuality = jpeg->FQuality;
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent& Dest) const {
    if (auto* bitmap = dynamic_cast<TBitmap*>(&Dest)) {
        if (Empty()) {
            bitmap->Assign(nullptr);
            return;
        }
        // Decoding for the bitmap also fills this image's cache, so a later draw reuses the
        // pixels.
        SetDibImage(*bitmap, Decoded());
        return;
    }
    TGraphic::AssignTo(Dest);
}
