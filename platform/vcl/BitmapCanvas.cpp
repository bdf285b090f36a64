// The bitmap's canvas and its memory device context.
#include "platform/vcl/BitmapCanvas.h"
#include "platform/vcl/GraphicsErrors.h"

// Keeps a memory device context for the bitmap, made by CreateHandle and dropped by FreeContext.
// While it exists, SelectBitmap and SelectPalette swap what it holds; without one they do nothing,
// since CreateHandle picks up the bitmap's current objects. The stock objects saved at creation go
// back in before the context is deleted, which frees the bitmap's own objects for deletion or use
// elsewhere.
TBitmapCanvas::~TBitmapCanvas() { FreeContext(); }

void TBitmapCanvas::CreateHandle() {
    const HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) RaiseOutOfResources();
    FDC = dc;
    FStockBitmap = GetCurrentObject(dc, OBJ_BITMAP);
    FStockPalette = static_cast<HPALETTE>(GetCurrentObject(dc, OBJ_PAL));
    if (FBitmap.Handle()) SelectObject(dc, FBitmap.Handle());
    if (FBitmap.Palette()) {
        ::SelectPalette(dc, FBitmap.Palette(), true);
        RealizePalette(dc);
    }
    MoveToEx(dc, FSavedPenPos.x, FSavedPenPos.y, nullptr);
    SetHandle(dc);
}

void TBitmapCanvas::SelectBitmap(HBITMAP bitmap) {
    if (FDC) SelectObject(FDC, bitmap ? HGDIOBJ(bitmap) : FStockBitmap);
}

void TBitmapCanvas::SelectPalette(HPALETTE palette) {
    if (!FDC) return;
    ::SelectPalette(FDC, palette ? palette : FStockPalette, true);
    if (palette) RealizePalette(FDC);
}

void TBitmapCanvas::FreeContext() {
    if (!FDC) return;
    // Must be read while the context still exists; CreateHandle moves the next context's pen
    // there.
    GetCurrentPositionEx(FDC, &FSavedPenPos);
    FreeHandle();
    SelectObject(FDC, FStockBitmap);
    if (FStockPalette) ::SelectPalette(FDC, FStockPalette, true);
    DeleteDC(FDC);
    FDC = nullptr;
}

TRect TBitmapCanvas::ClipRect() {
    if (FBitmap.Empty()) return TRect{};
    return TRect{0, 0, FBitmap.Width(), FBitmap.Height()};
}
