// Plays sequences of drawing calls decoded from the input on a small 24-bit and a small 8-bit DIB
// section: every primitive, pen, brush, mix mode and background setting, with coordinates that are
// mostly near the bitmap and sometimes anywhere in the 32-bit range.
#include "platform/gdi/Gdi.h"
#include <climits>
#include <cstring>
#include <vector>

namespace {

// Turns the fuzzer's bytes into values. Past the end Byte returns 0, so a call that runs out of
// input halfway still gets all its arguments, with zeros for the rest.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return position_ >= size_; }
    uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
    int32_t Word() {
        uint32_t v = 0;
        // The lowest byte comes first: 01 02 00 00 reads as 513. The bits are then copied into a
        // signed value, so all 32-bit patterns are possible.
        for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
        int32_t out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
    // Mostly small coordinates around the bitmap; now and then an extreme or an arbitrary one.
    int Coordinate() {
        const uint8_t b = Byte();
        // Bytes 0 to 223 map to -48 to 175, which covers the 37 x 23 bitmap and a margin on every
        // side. Bytes 224 to 230 select one of the seven extremes, and 231 to 255 read four more
        // bytes.
        if (b < 224) return int(b) - 48;
        static const int extremes[] = {INT_MIN, INT_MIN + 1, -65536, 65536, INT_MAX - 1, INT_MAX, 1 << 30};
        if (b < 224 + 7) return extremes[b - 224];
        return Word();
    }
    COLORREF Colour() {
        // Declared one after another, the three reads happen in this order. As arguments of a
        // single call their order would be unspecified, and one input could play differently
        // between compilers.
        const uint8_t r = Byte(), g = Byte(), b = Byte();
        return RGB(r, g, b);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// A DC with its own DIB section selected. Handles that could not be created stay null, and the
// destructor and the main loop both test for that.
struct Target {
    HDC Dc = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ OriginalBitmap = nullptr;
    Target(int bitsPerPixel) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        // An odd width gives the rows padding: 111 bytes are stored in 112 at 24 bits, and 37 in
        // 40 at 8 bits. The negative height makes the bitmap top-down.
        info.bmiHeader.biWidth = 37;
        info.bmiHeader.biHeight = -23;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = WORD(bitsPerPixel);
        info.bmiHeader.biCompression = BI_RGB;
        // The table matters to the 8-bit bitmap only, where a biClrUsed of zero means all 256
        // entries.
        for (int i = 0; i < 256; ++i) info.bmiColors[i] = {BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
        void* bits = nullptr;
        Dc = CreateCompatibleDC(nullptr);
        Bitmap = CreateDIBSection(Dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (Dc != nullptr && Bitmap != nullptr) OriginalBitmap = SelectObject(Dc, Bitmap);
    }
    ~Target() {
        // The original bitmap goes back first, because a bitmap still selected into a DC cannot be
        // deleted.
        if (Dc != nullptr && OriginalBitmap != nullptr) SelectObject(Dc, OriginalBitmap);
        if (Bitmap != nullptr) DeleteObject(Bitmap);
        if (Dc != nullptr) DeleteDC(Dc);
    }
};

// Replaces the DC's pen or brush by a new object and deletes the one it made before.
void Replace(HDC dc, HGDIOBJ made, HGDIOBJ& previousMade) {
    // When creation fails, the current object and the remembered one both stay as they are.
    if (made == nullptr) return;
    // The new object is selected before the old one is deleted, as the old one may still be in use
    // by the DC.
    SelectObject(dc, made);
    if (previousMade != nullptr) DeleteObject(previousMade);
    previousMade = made;
}

std::vector<POINT> Points(Input& in) {
    // Gives 0 to 39 points, so the calls also meet empty lists, single points and counts that do
    // not fit the 3n + 1 points of a Bezier curve.
    std::vector<POINT> points(in.Byte() % 40);
    for (POINT& p : points) {
        p.x = in.Coordinate();
        p.y = in.Coordinate();
    }
    return points;
}

// Performs one call chosen by a byte. Values 0 to 14 change settings or draw lines and point
// lists; the other nine of the 24 go to the shapes in the default branch. The pen and brush slots
// remember what this DC's calls created, so that it can be deleted later.
void PlayOne(Input& in, HDC dc, HGDIOBJ& pen, HGDIOBJ& brush) {
    int c[8];
    switch (in.Byte() % 24) {
    case 0: {
        const int style = in.Byte() % 7, width = in.Coordinate();
        Replace(dc, CreatePen(style, width, in.Colour()), pen);
        break;
    }
    case 1: Replace(dc, CreateSolidBrush(in.Colour()), brush); break;
    case 2: {
        const int hatch = in.Byte() % 6;
        Replace(dc, CreateHatchBrush(hatch, in.Colour()), brush);
        break;
    }
    // The stock brush does not enter the slot, so it is never deleted. A brush made earlier stays
    // there until the next replacement or the final cleanup.
    case 3: SelectObject(dc, GetStockObject(NULL_BRUSH)); break;
    // Covers the mix modes from 1 (R2_BLACK) to 16 (R2_WHITE).
    case 4: SetROP2(dc, 1 + in.Byte() % 16); break;
    case 5: SetBkMode(dc, (in.Byte() & 1) ? OPAQUE : TRANSPARENT); break;
    case 6: SetBkColor(dc, in.Colour()); break;
    case 7: SetPolyFillMode(dc, (in.Byte() & 1) ? WINDING : ALTERNATE); break;
    case 8: c[0] = in.Coordinate(); c[1] = in.Coordinate(); MoveToEx(dc, c[0], c[1], nullptr); break;
    case 9: c[0] = in.Coordinate(); c[1] = in.Coordinate(); LineTo(dc, c[0], c[1]); break;
    case 10: { const auto p = Points(in); Polyline(dc, p.data(), int(p.size())); break; }
    case 11: { const auto p = Points(in); PolylineTo(dc, p.data(), DWORD(p.size())); break; }
    case 12: { const auto p = Points(in); Polygon(dc, p.data(), int(p.size())); break; }
    case 13: { const auto p = Points(in); PolyBezier(dc, p.data(), DWORD(p.size())); break; }
    case 14: { const auto p = Points(in); PolyBezierTo(dc, p.data(), DWORD(p.size())); break; }
    default: {
        // Eight values are read whichever shape follows, so the byte that picks the shape is
        // always at the same step of the decoding.
        for (int& v : c) v = in.Coordinate();
        const RECT r{c[0], c[1], c[2], c[3]};
        // Asks the DC because the slot may be null, or hold a brush that the stock one has since
        // displaced.
        HBRUSH current = static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
        switch (in.Byte() % 9) {
        case 0: Rectangle(dc, c[0], c[1], c[2], c[3]); break;
        case 1: Ellipse(dc, c[0], c[1], c[2], c[3]); break;
        case 2: RoundRect(dc, c[0], c[1], c[2], c[3], c[4], c[5]); break;
        case 3: Arc(dc, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]); break;
        case 4: Chord(dc, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]); break;
        case 5: Pie(dc, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]); break;
        case 6: if (current != nullptr) FillRect(dc, &r, current); break;
        case 7: if (current != nullptr) FrameRect(dc, &r, current); break;
        default: {
            static const DWORD rops[] = {PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS};
            // The cast keeps the index within the table for negative values: -1 becomes
            // 4294967295, whose remainder by 5 is 0, which selects PATCOPY. Here c[2] and c[3] are
            // a width and a height, not a corner.
            PatBlt(dc, c[0], c[1], c[2], c[3], rops[uint32_t(c[4]) % 5]);
            break;
        }
        }
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    // Both elements are built in place. A copied Target would release the same handles twice.
    Target targets[2] = {Target(24), Target(8)};
    HGDIOBJ pens[2] = {}, brushes[2] = {};
    HGDIOBJ stockPen = GetStockObject(BLACK_PEN), stockBrush = GetStockObject(WHITE_BRUSH);
    // The limit of 256 calls bounds the time a long input can take. Each pass consumes at least
    // the byte that picks the target, even when that target is skipped.
    for (int call = 0; call < 256 && !in.AtEnd(); ++call) {
        const int which = in.Byte() & 1;
        if (targets[which].Dc == nullptr || targets[which].Bitmap == nullptr) continue;
        PlayOne(in, targets[which].Dc, pens[which], brushes[which]);
    }
    for (int i = 0; i < 2; ++i) {
        if (targets[i].Dc != nullptr) {
            // Stock objects replace the created pen and brush so that these can be deleted below.
            // The DCs still exist here, as the targets are destroyed only on return.
            SelectObject(targets[i].Dc, stockPen);
            SelectObject(targets[i].Dc, stockBrush);
        }
        if (pens[i] != nullptr) DeleteObject(pens[i]);
        if (brushes[i] != nullptr) DeleteObject(brushes[i]);
    }
    return 0;
}
