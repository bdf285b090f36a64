// The canvas of a bitmap: a memory device context of its own with the bitmap selected. Used by the
// bitmap only.
#pragma once
#include "platform/vcl/Graphics.h"

class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap& bitmap) : FBitmap(bitmap) {}
    ~TBitmapCanvas() override;
    // The context if it exists; none is made.
    HDC ExistingHandle() const { return FDC; }
    // Switches the context to another bitmap or palette (null: none), so the old one can be deleted.
    void SelectBitmap(HBITMAP bitmap);
    void SelectPalette(HPALETTE palette);
    // Lets the context go; the pen position is kept for the next one.
    void FreeContext();
    // The bitmap's own bounds: nothing at all while it has no pixels.
    TRect ClipRect() override;
    std::string ClassName() const override { return "TBitmapCanvas"; }

protected:
    void CreateHandle() override;

private:
    TBitmap& FBitmap;
    HDC FDC = nullptr;
    HGDIOBJ FStockBitmap = nullptr;
    HPALETTE FStockPalette = nullptr;
    POINT FSavedPenPos{0, 0};
};
