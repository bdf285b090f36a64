// Small fixtures for the GDI tests: a memory DC with a bitmap selected, and DIB headers.
#pragma once
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

#include <cstring>
#include <vector>

// A memory DC that owns the bitmap selected into it; both go at the end of the scope.
class SelectedBitmap {
public:
    explicit SelectedBitmap(HBITMAP bitmap) : Bitmap(bitmap), Dc(CreateCompatibleDC(nullptr)) {
        Previous = SelectObject(Dc, Bitmap);
    }
    ~SelectedBitmap() {
        SelectObject(Dc, Previous);
        DeleteDC(Dc);
        DeleteObject(Bitmap);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;

    HBITMAP Bitmap;
    HDC Dc;

private:
    HGDIOBJ Previous = nullptr;
};

// A BITMAPINFO for a DIB of the given size and depth, with an optional colour table.
inline BITMAPINFO DibInfo(int width, int height, int bitsPerPixel, const std::vector<RGBQUAD>& colors = {},
                          DWORD compression = BI_RGB) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bitsPerPixel);
    info.bmiHeader.biCompression = compression;
    info.bmiHeader.biClrUsed = DWORD(colors.size());
    if (!colors.empty())
        std::memcpy(info.bmiColors, colors.data(), colors.size() * sizeof(RGBQUAD));
    return info;
}

inline void SetMasks(BITMAPINFO& info, DWORD red, DWORD green, DWORD blue) {
    const DWORD masks[3] = {red, green, blue};
    std::memcpy(info.bmiColors, masks, sizeof(masks));
}

inline RGBQUAD Quad(COLORREF color) { return RGBQUAD{GetBValue(color), GetGValue(color), GetRValue(color), 0}; }

inline size_t DibStride(int width, int bitsPerPixel) { return GdiBitmap::StrideFor(width, bitsPerPixel); }
