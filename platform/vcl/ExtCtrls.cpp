// The image holder.
#include "platform/vcl/ExtCtrls.h"

// Hands out a canvas for the held picture, so drawing can start before anything was loaded.
TImage::TImage() : FPicture(std::make_unique<TPicture>()) {}

TImage::~TImage() = default;

TCanvas& TImage::Canvas() {
    TGraphic* graphic = FPicture->Graphic();
    if (!graphic) {
        TBitmap& bitmap = FPicture->Bitmap();
        // The size comes first: a new bitmap is 0 x 0 and has no pixels to draw on.
        bitmap.SetSize(FWidth, FHeight);
        return bitmap.Canvas();
    }
    auto* bitmap = dynamic_cast<TBitmap*>(graphic);
    if (!bitmap) throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return bitmap->Canvas();
}
