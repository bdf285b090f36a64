// The graphics device interface of the platform layer: bitmaps, device-independent bitmaps, palettes,
// device contexts, pens, brushes, fonts, drawing and text. Handles are opaque pointers to platform
// objects made and deleted through these calls.
#pragma once
#include "platform/ole/Com.h"
#include <cstdint>

using COLORREF = uint32_t;   // 0x00BBGGRR
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) { return uint8_t(c); }
constexpr uint8_t GetGValue(COLORREF c) { return uint8_t(c >> 8); }
constexpr uint8_t GetBValue(COLORREF c) { return uint8_t(c >> 16); }

struct POINT { LONG x, y; };
struct SIZE { LONG cx, cy; };
struct RECT { LONG left, top, right, bottom; };

struct GdiObject;                 // base of every GDI object
struct DeviceContext;
using HGDIOBJ = GdiObject*;
struct GdiBitmap;  using HBITMAP = GdiBitmap*;
struct GdiPalette; using HPALETTE = GdiPalette*;
struct GdiPen;     using HPEN = GdiPen*;
struct GdiBrush;   using HBRUSH = GdiBrush*;
struct GdiFont;    using HFONT = GdiFont*;
using HDC = DeviceContext*;

#pragma pack(push, 1)
struct RGBQUAD { BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved; };
struct RGBTRIPLE { BYTE rgbtBlue, rgbtGreen, rgbtRed; };
struct BITMAPFILEHEADER { WORD bfType; DWORD bfSize; WORD bfReserved1, bfReserved2; DWORD bfOffBits; };
struct BITMAPCOREHEADER { DWORD bcSize; WORD bcWidth, bcHeight, bcPlanes, bcBitCount; };
struct BITMAPINFOHEADER {
    DWORD biSize; LONG biWidth; LONG biHeight; WORD biPlanes; WORD biBitCount; DWORD biCompression;
    DWORD biSizeImage; LONG biXPelsPerMeter; LONG biYPelsPerMeter; DWORD biClrUsed; DWORD biClrImportant;
};
#pragma pack(pop)
// A header followed by up to 256 colours, or by three DWORD masks for BI_BITFIELDS.
struct BITMAPINFO { BITMAPINFOHEADER bmiHeader; RGBQUAD bmiColors[256]; };

constexpr DWORD BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 4;

struct BITMAP {
    LONG bmType; LONG bmWidth; LONG bmHeight; LONG bmWidthBytes; WORD bmPlanes; WORD bmBitsPixel;
    void* bmBits;   // null for a device-dependent bitmap
};
struct DIBSECTION {
    BITMAP dsBm; BITMAPINFOHEADER dsBmih; DWORD dsBitfields[3]; void* dshSection; DWORD dsOffset;
};

struct PALETTEENTRY { BYTE peRed, peGreen, peBlue, peFlags; };
struct LOGPALETTE { WORD palVersion; WORD palNumEntries; PALETTEENTRY palPalEntry[1]; };

struct LOGPEN { UINT lopnStyle; POINT lopnWidth; COLORREF lopnColor; };
struct LOGBRUSH { UINT lbStyle; COLORREF lbColor; uintptr_t lbHatch; };

constexpr int LF_FACESIZE = 32;
struct LOGFONTA {
    LONG lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
    BYTE lfItalic, lfUnderline, lfStrikeOut, lfCharSet, lfOutPrecision, lfClipPrecision, lfQuality,
        lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];   // UTF-8, NUL-terminated
};
using LOGFONT = LOGFONTA;

struct TEXTMETRICA {
    LONG tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading, tmAveCharWidth,
        tmMaxCharWidth, tmWeight, tmOverhang, tmDigitizedAspectX, tmDigitizedAspectY;
    BYTE tmFirstChar, tmLastChar, tmDefaultChar, tmBreakChar, tmItalic, tmUnderlined, tmStruckOut,
        tmPitchAndFamily, tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;

// Pen styles
constexpr UINT PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
               PS_INSIDEFRAME = 6;
// Brush styles and hatches
constexpr UINT BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
              HS_DIAGCROSS = 5;
// Mix modes of the pen (SetROP2)
constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4,
              R2_MASKPENNOT = 5, R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9,
              R2_NOTXORPEN = 10, R2_NOP = 11, R2_MERGENOTPEN = 12, R2_COPYPEN = 13,
              R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;
// Raster operations (BitBlt)
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226,
                PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
// Background modes
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// Polygon fill modes
constexpr int ALTERNATE = 1, WINDING = 2;
// ExtTextOut options
constexpr UINT ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004, ETO_GLYPH_INDEX = 0x0010,
               ETO_RTLREADING = 0x0080, ETO_NUMERICSLOCAL = 0x0400, ETO_NUMERICSLATIN = 0x0800,
               ETO_IGNORELANGUAGE = 0x1000, ETO_PDY = 0x2000;
// Character sets
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, SHIFTJIS_CHARSET = 128,
               OEM_CHARSET = 255;
// Font weights
constexpr LONG FW_NORMAL = 400, FW_BOLD = 700;
// Stock objects
constexpr int WHITE_BRUSH = 0, BLACK_BRUSH = 4, NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7,
              NULL_PEN = 8, SYSTEM_FONT = 13, DEFAULT_PALETTE = 15;
// Object kinds (GetObjectType, GetCurrentObject)
constexpr UINT OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_PAL = 5, OBJ_FONT = 6, OBJ_BITMAP = 7,
               OBJ_MEMDC = 10;
// Device capabilities
constexpr int HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24,
              LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104, RASTERCAPS = 38;
constexpr int RC_PALETTE = 0x0100;

// Objects
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);
UINT GetObjectType(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* out);   // BITMAP, DIBSECTION, LOGPEN, LOGBRUSH, LOGFONT, WORD

// The longest side a bitmap may have.
constexpr LONG MaxBitmapSide = 65535;

// Bitmaps. A device-dependent bitmap has the screen's format: 24 bits per pixel, B,G,R, rows padded to
// 4 bytes. Creation fails (null, with the thread's last error set) for a size the platform cannot make.
// Compatible bitmaps always have the screen's format (whatever the DC holds) and start black.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// One plane; 1 bit per pixel makes a monochrome bitmap (0 black, 1 white). `bits`, when given, holds
// rows padded to 16 bits.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Colours are taken as RGB values only (DIB_RGB_COLORS); `section` must be null. Whatever the sign of
// biHeight, `*bits` receives rows stored top-down (row 0 first, each padded to 4 bytes), and
// GetObject's DIBSECTION says so with a negative height.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset);
// A screen-format bitmap of the header's size; with CBM_INIT its pixels come from `bits` (as
// SetDIBits), and rows that cannot be read make no bitmap at all.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// The DIB is a picture of the header's size laid over the bitmap's top-left corner; scan lines count
// in the DIB's storage order. The result is the number of lines copied (0 on failure). GetDIBits with
// biBitCount 0 and no bits describes the bitmap's own format; otherwise it fills biSizeImage, the
// masks (BI_BITFIELDS given with zero masks: the bitmap's own, else 5-6-5 or 8-8-8) and a whole colour
// table: the bitmap's own at its own depth, else the DC's selected palette, else the depth's standard
// colours (black and white; the 16 VGA colours; the halftone palette). Colours go to the nearest one
// the target holds.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);

// Palettes
HPALETTE CreatePalette(const LOGPALETTE* palette);   // version 0x300, at least one entry
// 256 entries: the first 10 static colours, the 6 x 6 x 6 cube of levels 0, 51, ..., 255 (blue
// fastest), 20 greys between the cube's, and the last 10 static colours.
HPALETTE CreateHalftonePalette(HDC dc);
// Null entries: the palette's entry count. Otherwise the number of entries copied.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
// The number of entries changed; 0 for null entries and for the stock palette.
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);

// Device contexts. The screen DC (GetDC(nullptr)) describes the display.
HDC GetDC(void* window);
int ReleaseDC(void* window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
int GetDeviceCaps(HDC dc, int index);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

// Settings
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);

// Pens and brushes
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// Drawing (the raster engine)
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Arc(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
BOOL Chord(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
BOOL Pie(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);   // the colour actually set
COLORREF GetPixel(HDC dc, int x, int y);                   // CLR_INVALID outside the bitmap
// Raster operations work on the destination's stored values, the pattern being the DC's brush colour
// (a hatched brush counts as its solid colour; a hollow brush paints nothing). A monochrome source gives the
// destination DC's text colour for 0 bits and background colour for 1 bits; into a monochrome bitmap
// the source DC's background colour gives 1 bits. StretchBlt samples the nearest source pixel in every
// stretch mode; negative sizes mirror. MaskBlt's mask must be 1 bit per pixel and cover the area.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int swidth,
                int sheight, DWORD rop);
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, HBITMAP mask,
             int mx, int my, DWORD rop);
BOOL GdiFlush();

// Fonts and text (the text engine)
HFONT CreateFontIndirect(const LOGFONT* font);
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length,
                const int* dx);
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// The installed scalable families (fontconfig's), each by its first family name.
using FONTENUMPROC = int (*)(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type, intptr_t data);
int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROC proc, intptr_t data);

// System colours (GetSysColor index 0..30)
COLORREF GetSysColor(int index);
constexpr int COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8, COLOR_BTNFACE = 15, COLOR_HIGHLIGHT = 13;

// Arithmetic helper of the kernel: a * b / c in 64 bits, halves away from zero; -1 on c == 0 or overflow.
int MulDiv(int a, int b, int c);

// Test-only: simulate a screen of another depth (1, 4, 8, 16, 24, 32 bits per pixel). The component
// never calls it.
void SetScreenBitsPerPixelForTesting(int bitsPerPixel);

// The objects behind the handles, so that every handle converts to HGDIOBJ (and back with
// static_cast) wherever the calls above are used.
#include "platform/gdi/GdiObjects.h"
