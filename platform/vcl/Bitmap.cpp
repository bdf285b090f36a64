// The bitmap: its GDI object, size, canvas, copying and drawing.
#include "platform/vcl/BitmapCanvas.h"
#include "platform/vcl/GraphicsErrors.h"
#include "platform/vcl/BitmapFormat.h"

#include <algorithm>

namespace {

// Deletes a GDI object made for a step that did not complete.
class TPendingObject {
public:
    explicit TPendingObject(HGDIOBJ object) : FObject(object) {}
    ~TPendingObject() {
        // A null object is passed over, so an unneeded palette can be wrapped as well, and after
        // Keep the destructor has nothing left to delete.
        if (FObject) DeleteObject(FObject);
    }
    TPendingObject(const TPendingObject&) = delete;
    TPendingObject& operator=(const TPendingObject&) = delete;
    void Keep() { FObject = nullptr; }

private:
    HGDIOBJ FObject;
};

// The table comes from whatever bitmap is selected in dc, so the caller must have selected the
// wanted one; the bitmap argument plays no part. If GDI reports no entries, the result is empty.
std::vector<PALETTEENTRY> ColorTableOf(HBITMAP bitmap, HDC dc) {
    RGBQUAD table[256];
    const UINT count = GetDIBColorTable(dc, 0, 256, table);
    std::vector<PALETTEENTRY> colors;
    for (UINT i = 0; i < count; ++i)
        colors.push_back(PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0});
    (void)bitmap;
    return colors;
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The canvas goes first because its context may still hold the bitmap and palette, and its
    // destructor selects the stock objects back so that both can be deleted.
    FCanvas.reset();
    if (FHandle) DeleteObject(FHandle);
    if (FPalette) DeleteObject(FPalette);
}

TCanvas& TBitmap::Canvas() {
    // The canvas is made on first use and then kept. Changes it reports are passed on as changes
    // of the bitmap.
    if (!FCanvas) {
        FCanvas = std::make_unique<TBitmapCanvas>(*this);
        FCanvas->OnChange = [this](TObject*) { Changed(this); };
    }
    return *FCanvas;
}

// Asking never creates a canvas or a context. Null tells TSelectedBitmap to make a context of its
// own.
HDC TBitmap::CanvasHandleIfAny() const { return FCanvas ? FCanvas->ExistingHandle() : nullptr; }

void TBitmap::Changed(TObject* Sender) { TGraphic::Changed(Sender); }

void TBitmap::ReplaceHandle(HBITMAP newHandle, int32_t width, int32_t height) {
    // The canvas lets go of the old bitmap first: a selected bitmap cannot be deleted.
    if (FCanvas) FCanvas->SelectBitmap(newHandle);
    // From here the bitmap owns newHandle. Passing the current handle again must not delete it,
    // hence the comparison below, and Changed comes last so that listeners see handle and size
    // agree.
    const HBITMAP old = FHandle;
    FHandle = newHandle;
    FWidth = width;
    FHeight = height;
    if (old && old != newHandle) DeleteObject(old);
    Changed(this);
}

void TBitmap::ReplacePalette(HPALETTE newPalette, bool given) {
    if (FCanvas) FCanvas->SelectPalette(newPalette);
    const HPALETTE old = FPalette;
    FPalette = newPalette;
    // The flag separates a palette supplied through SetPalette from one made here to suit a
    // format. SetPixelFormat carries only a supplied one over, and a null palette never counts as
    // supplied.
    FPaletteGiven = given && newPalette != nullptr;
    if (old && old != newPalette) DeleteObject(old);
}

// Builds a new bitmap and leaves this one as it was; the caller owns the result. Equal sizes with
// a section as target are converted by GetDIBits, anything else by BitBlt.
HBITMAP TBitmap::ConvertedCopy(TPixelFormat format, int32_t width, int32_t height,
                               const std::vector<PALETTEENTRY>& colors, HPALETTE targetPalette) const {
    const HBITMAP copy = NewBitmapOfFormat(format, width, height, colors);
    TPendingObject pending(copy);
    {
        // The inner scope ends before the copy is handed over, so the temporary context has let go
        // of it by the time a canvas selects it.
        TSelectedBitmap target(copy, targetPalette);
        const bool sameSize = FHandle && width == FWidth && height == FHeight;
        // Area the old pixels don't cover must be white, whereas a new section starts as zero
        // bytes. Growing 10x10 to 20x15 copies 10x10 to the top left and leaves the rest white.
        if (!sameSize) {
            const RECT whole{0, 0, width, height};
            ::FillRect(target.DC(), &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        }
        const TSectionBits bits = SectionBitsOf(copy);
        if (sameSize && bits.Bits) {
            // Straight into the new section's rows: the pixels are never held a second time.
            BITMAPINFO info;
            // NewBitmapOfFormat made the section from this same description, so the rows written
            // here match its depth, row order and colours.
            DescribeFormat(format, width, height, colors, info);
            GetDIBits(target.DC(), FHandle, 0, UINT(height), bits.Bits, &info, DIB_RGB_COLORS);
        } else if (FHandle) {
            // A bitmap can be selected into only one context at a time, so the canvas's context is
            // borrowed if there is one.
            TSelectedBitmap source(FHandle, FPalette, CanvasHandleIfAny());
            BitBlt(target.DC(), 0, 0, std::min(width, FWidth), std::min(height, FHeight), source.DC(), 0, 0,
                   SRCCOPY);
        }
    }
    pending.Keep();
    return copy;
}

void TBitmap::SetWidth(int32_t Value) { SetSize(Value, FHeight); }

void TBitmap::SetHeight(int32_t Value) { SetSize(FWidth, Value); }

void TBitmap::SetSize(int32_t NewWidth, int32_t NewHeight) {
    if (NewWidth == FWidth && NewHeight == FHeight) return;
    // A side the platform can never make is refused when it is set, whatever the other side is.
    if (NewWidth < 0 || NewHeight < 0 || NewWidth > MaxBitmapSide || NewHeight > MaxBitmapSide)
        RaiseOutOfResources();
    // A zero side keeps the numbers but no GDI bitmap. That lets an empty bitmap be sized in two
    // steps: width 10 gives 10x0 without a handle, then height 20 makes the 10x20 bitmap.
    if (NewWidth == 0 || NewHeight == 0) {
        ReplaceHandle(nullptr, NewWidth, NewHeight);
        return;
    }
    TPixelFormat format = FHandle ? PixelFormat() : FFormat;
    // A custom layout can't be created anew, so such a bitmap continues in the screen's format.
    if (format == pfCustom) format = pfDevice;
    const std::vector<PALETTEENTRY> colors = ColorsForFormat(format, FPalette);
    // A palette is made only for an indexed format that has none yet; otherwise the current one
    // stays in use.
    const HPALETTE palette = FPalette || colors.empty() ? nullptr : NewPalette(colors);
    TPendingObject pendingPalette(palette);
    const HBITMAP resized = ConvertedCopy(format, NewWidth, NewHeight, colors, palette ? palette : FPalette);
    pendingPalette.Keep();
    // The steps that create objects are done, so running out of resources above leaves the old
    // bitmap and size in place.
    ReplaceHandle(resized, NewWidth, NewHeight);
    if (palette) ReplacePalette(palette, false);
}

// Takes ownership of Value. An unreadable handle is refused before the current bitmap is touched.
void TBitmap::SetHandle(HBITMAP Value) {
    if (Value == FHandle) return;
    BITMAP description{};
    if (Value && GetObject(Value, int(sizeof description), &description) == 0)
        throw EInvalidGraphic("Invalid bitmap");
    // For a null Value the description is still all zero, which gives size 0x0.
    ReplaceHandle(Value, description.bmWidth, description.bmHeight);
    if (Value && PixelFormatOf(Value) != pfCustom) FFormat = PixelFormatOf(Value);
}

// The caller becomes the owner and must delete the handle. The canvas lets go of it first; palette
// and preferred format stay.
HBITMAP TBitmap::ReleaseHandle() {
    const HBITMAP released = FHandle;
    if (FCanvas) FCanvas->SelectBitmap(nullptr);
    FHandle = nullptr;
    FWidth = 0;
    FHeight = 0;
    Changed(this);
    return released;
}

void TBitmap::Assign(const TPersistent* Source) {
    if (Source == this) return;
    if (Source == nullptr) {
        ReplaceHandle(nullptr, 0, 0);
        ReplacePalette(nullptr, false);
        return;
    }
    const auto* source = dynamic_cast<const TBitmap*>(Source);
    if (!source) return TGraphic::Assign(Source);
    HBITMAP copy = nullptr;
    TPixelFormat format = source->FFormat;
    if (source->FHandle) {
        format = source->PixelFormat();
        // A custom layout is copied as 32-bit, since a new bitmap can't be made as pfCustom.
        if (format == pfCustom) format = pf32bit;
        std::vector<PALETTEENTRY> colors;
        // An indexed copy needs the source's real colour table, which may differ from the standard
        // colours of its format.
        if (format != pfDevice && LayoutOf(format).BitsPerPixel <= 8) {
            TSelectedBitmap selected(source->FHandle, nullptr, source->CanvasHandleIfAny());
            colors = ColorTableOf(source->FHandle, selected.DC());
        }
        copy = source->ConvertedCopy(format, source->FWidth, source->FHeight, colors, nullptr);
    }
    // Guards the copy while the palette is made, which can fail; this bitmap has not been altered
    // up to then.
    TPendingObject pendingCopy(copy);
    const HPALETTE palette = source->FPalette ? NewPalette(PaletteColors(source->FPalette)) : nullptr;
    pendingCopy.Keep();
    ReplaceHandle(copy, source->FWidth, source->FHeight);
    ReplacePalette(palette, source->FPaletteGiven);
    // Set directly, because SetPixelFormat could convert the pixels just copied.
    FFormat = source->FFormat;
    FTransparentColor = source->FTransparentColor;
    SetTransparent(source->Transparent());
}

void TBitmap::Draw(TCanvas& ACanvas, const TRect& R) {
    if (Empty()) return;
    // The destination first: when it is this bitmap's own canvas, its context holds the bitmap.
    const HDC destination = ACanvas.Handle();
    TSelectedBitmap source(FHandle, FPalette, CanvasHandleIfAny());
    StretchBlt(destination, R.Left, R.Top, R.Width(), R.Height(), source.DC(), 0, 0, FWidth, FHeight,
               DWORD(ACanvas.CopyMode()));
}

void TBitmap::LoadFromStream(TStream& Stream) { ReadBitmapFile(Stream, *this); }

void TBitmap::SaveToStream(TStream& Stream) { WriteBitmapFile(Stream, *this); }

bool TBitmap::Monochrome() const {
    if (!FHandle) return FFormat == pf1bit;
    BITMAP description{};
    GetObject(FHandle, int(sizeof description), &description);
    return description.bmBitsPixel == 1;
}

void TBitmap::SetMonochrome(bool Value) {
    if (Value == Monochrome()) return;
    SetPixelFormat(Value ? pf1bit : pfDevice);
}

TColor TBitmap::TransparentColor() {
    // With clDefault the bottom-left pixel decides: at height 16 that is column 0, row 15. Reading
    // it may create the canvas.
    if (FTransparentColor != clDefault || Empty()) return FTransparentColor;
    return Canvas().Pixels(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor Value) {
    if (FTransparentColor == Value) return;
    FTransparentColor = Value;
    Changed(this);
}

void TBitmap::Dormant() {
    if (FCanvas) FCanvas->FreeContext();
}
