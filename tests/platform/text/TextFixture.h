// Small bitmaps, device contexts and fonts made directly, and the pixel questions text tests ask.
#pragma once
#include "platform/gdi/GdiObjects.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace texttest {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Green = RGB(0, 160, 0);

// The negative default height asks for a character height of 16 pixels rather than a cell height,
// as LOGFONT defines it. Escapement is in tenths of a degree.
struct FontRequest {
    LONG Height = -16;
    const char* Face = "Liberation Sans";
    LONG Weight = FW_NORMAL;
    bool Italic = false, Underline = false, StrikeOut = false;
    LONG Escapement = 0;
    BYTE CharSet = DEFAULT_CHARSET;
};

inline std::unique_ptr<GdiFont> MakeFont(const FontRequest& request) {
    // Zeroing the structure also terminates the face name: strncpy writes at most LF_FACESIZE - 1
    // characters, so the last one stays zero.
    LOGFONT description{};
    description.lfHeight = request.Height;
    description.lfWeight = request.Weight;
    description.lfItalic = request.Italic;
    description.lfUnderline = request.Underline;
    description.lfStrikeOut = request.StrikeOut;
    // Both angles are set alike, so the characters turn together with their baseline.
    description.lfEscapement = description.lfOrientation = request.Escapement;
    description.lfCharSet = request.CharSet;
    std::strncpy(description.lfFaceName, request.Face, LF_FACESIZE - 1);
    // The unique_ptr takes over the new font, so callers must not delete it themselves.
    return std::unique_ptr<GdiFont>(CreateFontIndirect(&description));
}

// A 24-bit bitmap with a device context drawing on it in transparent mode, black text.
struct Page {
    GdiBitmap Bitmap;
    DeviceContext Dc;
    std::unique_ptr<GdiFont> Font;

    Page(int32_t width, int32_t height, COLORREF background = White, const FontRequest& request = {}) {
        Bitmap.Width = width;
        Bitmap.Height = height;
        Bitmap.BitsPerPixel = 24;
        Bitmap.Pixels.assign(Bitmap.Stride() * size_t(height), 0);
        // Sets pixel by pixel because the three bytes of a background colour may differ; padding
        // at the end of a row stays zero.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) Set(x, y, background);
        Dc.Bitmap = &Bitmap;
        Dc.BkMode = TRANSPARENT;
        Dc.TextColor = Black;
        UseFont(request);
    }
    // Dc points at this object's own Bitmap, and a copy would keep drawing on the original's.
    // Declaring this also rules out implicit moves.
    Page(const Page&) = delete;

    void UseFont(const FontRequest& request) {
        // The assignment frees the previous font, so Dc.Font has to be renewed straight after it,
        // before anything is drawn or measured.
        Font = MakeFont(request);
        Dc.Font = Font.get();
    }
    // Turns the stored blue, green, red order into a COLORREF that compares directly with the
    // constants above. Coordinates are not checked, so they must lie on the page.
    COLORREF At(int32_t x, int32_t y) const {
        const uint8_t* p = Bitmap.Row(y) + 3 * size_t(x);
        return RGB(p[2], p[1], p[0]);
    }
    void Set(int32_t x, int32_t y, COLORREF c) {
        uint8_t* p = Bitmap.Row(y) + 3 * size_t(x);
        p[0] = GetBValue(c);
        p[1] = GetGValue(c);
        p[2] = GetRValue(c);
    }
    SIZE Extent(const std::string& text) {
        // Starts from an impossible size, so a call that fails without filling it in cannot pass
        // for an empty text.
        SIZE size{-1, -1};
        EXPECT_TRUE(GetTextExtentPoint32(&Dc, text.data(), int(text.size()), &size));
        return size;
    }
    bool Draw(int x, int y, const std::string& text, UINT options = 0, const RECT* rect = nullptr) {
        // The null spacing array leaves the advances to the font.
        return ExtTextOut(&Dc, x, y, options, rect, text.data(), UINT(text.size()), nullptr) != 0;
    }
};

struct Box {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    // An empty box lies inside any other. Shared edges count as inside, since both boxes are
    // half-open.
    bool Inside(const Box& outer) const {
        return Empty() ||
               (Left >= outer.Left && Top >= outer.Top && Right <= outer.Right && Bottom <= outer.Bottom);
    }
};

// Lets googletest print boxes in failure messages; it is found there because it shares Box's
// namespace. The closing parenthesis marks the excluded right and bottom.
inline std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "[" << box.Left << "," << box.Top << " .. " << box.Right << "," << box.Bottom << ")";
}

// The smallest box (half-open) holding every pixel that is (or, with `other`, is not) `colour`;
// empty when there is none.
inline Box BoxOf(const Page& page, COLORREF colour, bool other = false) {
    // Starts inside out, so the first matching pixel sets all four sides: a single match at (3, 5)
    // gives 3,5 to 4,6.
    Box box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = 0; y < page.Bitmap.Height; ++y)
        for (int32_t x = 0; x < page.Bitmap.Width; ++x)
            if ((page.At(x, y) == colour) != other) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    // Left still at its starting value means that no pixel matched; a zero box replaces the
    // extreme values, which would overflow in Width.
    return box.Left == INT32_MAX ? Box{} : box;
}

// The box must lie within the page, because At reads the given coordinates as they are.
inline size_t CountOf(const Page& page, COLORREF colour, const Box& within) {
    size_t count = 0;
    for (int32_t y = within.Top; y < within.Bottom; ++y)
        for (int32_t x = within.Left; x < within.Right; ++x) count += page.At(x, y) == colour;
    return count;
}

inline Box WholePage(const Page& page) { return {0, 0, page.Bitmap.Width, page.Bitmap.Height}; }

// Gathers the distinct colours of the page, so blended shades at glyph edges show up as entries
// beyond the text and background colours.
inline std::set<COLORREF> ColoursOf(const Page& page) {
    std::set<COLORREF> colours;
    for (int32_t y = 0; y < page.Bitmap.Height; ++y)
        for (int32_t x = 0; x < page.Bitmap.Width; ++x) colours.insert(page.At(x, y));
    return colours;
}

}  // namespace texttest
