// Questions the text tests ask of a Painter's pixels, through IPainter only.
#pragma once
#include "PainterFixture.h"
#include <algorithm>
#include <climits>
#include <ostream>
#include <string>

struct InkBox {
    int32_t Left = INT32_MAX, Top = INT32_MAX, Right = INT32_MIN, Bottom = INT32_MIN;   // half-open
    size_t Count = 0;
    bool Empty() const { return Count == 0; }
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool Inside(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
        return Empty() || (Left >= left && Top >= top && Right <= right && Bottom <= bottom);
    }
};

inline std::ostream& operator<<(std::ostream& out, const InkBox& box) {
    return out << "[" << box.Left << "," << box.Top << " .. " << box.Right << "," << box.Bottom << ") x"
               << box.Count;
}

// The pixels from (1, 1) to (width, height) that are (or, with `other`, are not) `colour`. Row and
// column 0 stay out: PixelColor reads the pen position's there.
inline InkBox ScanFor(IPainter* p, int32_t width, int32_t height, const std::string& colour,
                      bool other = false) {
    InkBox box;
    for (int32_t y = 1; y < height; ++y)
        for (int32_t x = 1; x < width; ++x)
            if ((Pixel(p, x, y) == colour) != other) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
                ++box.Count;
            }
    return box;
}

inline int32_t TextWidthOf(IPainter* p, const std::string& text) {
    OleString t(text);
    return ReadInteger([&](int32_t* r) { return p->Get_TextWidth(t.Get(), r); });
}

inline int32_t TextHeightOf(IPainter* p, const std::string& text) {
    OleString t(text);
    return ReadInteger([&](int32_t* r) { return p->Get_TextHeight(t.Get(), r); });
}

inline std::vector<int32_t> PenPosOf(IPainter* p) {
    OleVariant pos;
    EXPECT_EQ(p->Get_PenPos(&pos), S_OK);
    return IntegersOf(pos.Get());
}

inline int32_t FontSizeOf(IPainter* p) {
    return ReadInteger([&](int32_t* r) { return p->Get_FontSize(r); });
}

inline int32_t FontStyleOf(IPainter* p) {
    return ReadInteger([&](int32_t* r) { return p->Get_FontStyle(r); });
}

inline std::string FontColorOf(IPainter* p) {
    return ReadText([&](VARIANT* r) { return p->Get_FontColor(r); });
}

// Textout with every optional argument as given; Omitted() for the VARIANTs and 0 for the integers
// stand for "not given".
inline HRESULT WriteText(IPainter* p, const std::string& text, const OleVariant& color, int32_t size,
                         int32_t x, int32_t y, const OleVariant& style) {
    OleString t(text);
    return p->Textout(t.Get(), color.Get(), size, x, y, style.Get());
}
