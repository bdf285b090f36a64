/*
 * Keeps an icon in two forms, the file's bytes and the image and mask decoded from them. Loading
 * fills both, saving writes the bytes back unchanged, and drawing needs only the decoded pair.
 * Assigning from another icon copies both forms, and assigning null clears both.
 */
#include "platform/vcl/Icon.h"
#include "platform/vcl/DibBitmap.h"
#include "platform/vcl/StreamBytes.h"

namespace {

// Puts the canvas's copy mode back however the drawing ends.
class TCopyModeScope {
public:
    explicit TCopyModeScope(TCanvas& canvas) : FCanvas(canvas), FSaved(canvas.CopyMode()) {}
    ~TCopyModeScope() { FCanvas.SetCopyMode(FSaved); }
    TCopyModeScope(const TCopyModeScope&) = delete;
    TCopyModeScope& operator=(const TCopyModeScope&) = delete;

private:
    TCanvas& FCanvas;
    TCopyMode FSaved;
};

}  // namespace

TIcon::TIcon() = default;
TIcon::~TIcon() = default;

void TIcon::SetWidth(int32_t) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }
void TIcon::SetHeight(int32_t) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }

void TIcon::Draw(TCanvas& ACanvas, const TRect& R) {
    if (!FImage) return;
    // Both images as true colour: the mask's 0 and 1 become black and white, so that the AND clears
    // exactly the opaque pixels whatever the depth of the canvas.
    TBitmap mask;
    SetDibImage(mask, TrueColorCopy(FImage->Mask));
    TBitmap color;
    SetDibImage(color, TrueColorCopy(FImage->Color));
    const TRect source = Rect(0, 0, Width(), Height());
    // Restores the caller's copy mode even if one of the copies below throws.
    TCopyModeScope scope(ACanvas);
    ACanvas.SetCopyMode(cmSrcAnd);
    ACanvas.CopyRect(R, mask.Canvas(), source);
    // Order matters. Opaque, mask 0: screen 200 becomes 0, then 0 XOR 90 gives the colour 90.
    // Transparent, mask 255: 200 stays, and XOR with black leaves 200.
    ACanvas.SetCopyMode(cmSrcInvert);
    ACanvas.CopyRect(R, color.Canvas(), source);
}

void TIcon::LoadFromStream(TStream& Stream) {
    const TStreamBytes file(Stream);
    // Decoded into a local first, so a malformed file throws while the previous icon is still
    // whole. The entry is chosen for the screen depth at load time.
    auto image = std::make_unique<TIconImage>(ReadIconFile(file.Data(), file.Size(), ScreenBitsPerPixel()));
    FData = file.Copy();
    FImage = std::move(image);
    Changed(this);
}

void TIcon::SaveToStream(TStream& Stream) {
    if (!FData.empty()) Stream.WriteBuffer(FData.data(), int64_t(FData.size()));
}

void TIcon::Assign(const TPersistent* Source) {
    if (Source == nullptr) {
        FData.clear();
        FImage.reset();
        Changed(this);
        return;
    }
    if (const auto* icon = dynamic_cast<const TIcon*>(Source)) {
        if (icon == this) return;
        FData = icon->FData;
        // The image is owned uniquely, so each icon gets its own copy.
        FImage = icon->FImage ? std::make_unique<TIconImage>(*icon->FImage) : nullptr;
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}
