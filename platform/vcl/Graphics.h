// The class library's graphics: colours, pens, brushes, fonts, the canvas, graphics and bitmaps, the
// picture with its registry of graphic classes, and the screen. Every drawing goes through the GDI
// layer; these classes hold the settings and own the handles they make.
#pragma once
#include "platform/gdi/Gdi.h"
#include "platform/vcl/Classes.h"
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

// ---- Colours ----------------------------------------------------------------------------------------

// 0x00BBGGRR; a negative value names the system colour whose index is its low byte.
using TColor = int32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clLtGray = 0xC0C0C0,
                 clDkGray = 0x808080, clWhite = 0xFFFFFF;

constexpr TColor SystemColor(int index) { return TColor(0xFF000000u | uint32_t(index)); }
constexpr TColor clScrollBar = SystemColor(0), clBackground = SystemColor(1),
                 clActiveCaption = SystemColor(2), clInactiveCaption = SystemColor(3),
                 clMenu = SystemColor(4), clWindow = SystemColor(5), clWindowFrame = SystemColor(6),
                 clMenuText = SystemColor(7), clWindowText = SystemColor(8),
                 clCaptionText = SystemColor(9), clActiveBorder = SystemColor(10),
                 clInactiveBorder = SystemColor(11), clAppWorkSpace = SystemColor(12),
                 clHighlight = SystemColor(13), clHighlightText = SystemColor(14),
                 clBtnFace = SystemColor(15), clBtnShadow = SystemColor(16),
                 clGrayText = SystemColor(17), clBtnText = SystemColor(18),
                 clInactiveCaptionText = SystemColor(19), clBtnHighlight = SystemColor(20),
                 cl3DDkShadow = SystemColor(21), cl3DLight = SystemColor(22),
                 clInfoText = SystemColor(23), clInfoBk = SystemColor(24);
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// A system colour becomes the system's current red, green and blue; any other value is returned as is.
TColor ColorToRGB(TColor Color);

// ---- Settings ---------------------------------------------------------------------------------------

enum TPenMode : int32_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
    pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
// The device's mix mode (R2_...) for a pen mode.
int PenModeToRop2(TPenMode Mode);

enum TPenStyle : int32_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum TBrushStyle : int32_t {
    bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

enum TFontStyle : int32_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles; fsBold is bit 0 ... fsStrikeOut bit 3.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle style : styles) FBits |= Bit(style);
    }
    static constexpr TFontStyles FromBits(uint8_t bits) {
        TFontStyles result;
        result.FBits = uint8_t(bits & 0x0F);
        return result;
    }
    constexpr uint8_t Bits() const { return FBits; }
    constexpr bool Contains(TFontStyle style) const { return (FBits & Bit(style)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TFontStyles& Include(TFontStyle style) { FBits |= Bit(style); return *this; }
    constexpr TFontStyles& Exclude(TFontStyle style) { FBits &= uint8_t(~Bit(style)); return *this; }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;
    friend constexpr TFontStyles operator+(TFontStyles a, TFontStyles b) { return FromBits(a.FBits | b.FBits); }
    friend constexpr TFontStyles operator-(TFontStyles a, TFontStyles b) {
        return FromBits(uint8_t(a.FBits & ~b.FBits));
    }

private:
    static constexpr uint8_t Bit(TFontStyle style) { return uint8_t(1u << unsigned(style)); }
    uint8_t FBits = 0;
};

enum TFontPitch : int32_t { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;

// A raster operation for copying pixels (BitBlt's).
using TCopyMode = int32_t;
constexpr TCopyMode cmBlackness = TCopyMode(BLACKNESS), cmDstInvert = TCopyMode(DSTINVERT),
                    cmMergeCopy = TCopyMode(MERGECOPY), cmMergePaint = TCopyMode(MERGEPAINT),
                    cmNotSrcCopy = TCopyMode(NOTSRCCOPY), cmNotSrcErase = TCopyMode(NOTSRCERASE),
                    cmPatCopy = TCopyMode(PATCOPY), cmPatInvert = TCopyMode(PATINVERT),
                    cmPatPaint = TCopyMode(PATPAINT), cmSrcAnd = TCopyMode(SRCAND),
                    cmSrcCopy = TCopyMode(SRCCOPY), cmSrcErase = TCopyMode(SRCERASE),
                    cmSrcInvert = TCopyMode(SRCINVERT), cmSrcPaint = TCopyMode(SRCPAINT),
                    cmWhiteness = TCopyMode(WHITENESS);

enum TPixelFormat : int32_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

enum TProgressStage : int32_t { psStarting, psRunning, psEnding };
using TProgressEvent = std::function<void(TObject* Sender, TProgressStage Stage, uint8_t PercentDone,
                                          bool RedrawNow, const TRect& R, const std::string& Msg)>;

// ---- Pens, brushes, fonts ---------------------------------------------------------------------------

// A drawing setting that owns the GDI object it describes. A change notifies OnChange before the old
// object is let go, so a canvas that has it selected can deselect it first.
class TGraphicsObject : public TPersistent {
public:
    TGraphicsObject() = default;
    TGraphicsObject(const TGraphicsObject&) = delete;
    TGraphicsObject& operator=(const TGraphicsObject&) = delete;
    ~TGraphicsObject() override;
    TNotifyEvent OnChange;
    std::string ClassName() const override { return "TGraphicsObject"; }

protected:
    virtual void Changed();
    // Changed, then the handle is deleted so that the next Handle() makes one from the new settings.
    void ChangedHandle();
    // The owned GDI object, or null until someone asks for it.
    HGDIOBJ OwnedHandle() const { return FHandle; }
    void SetOwnedHandle(HGDIOBJ handle);

private:
    HGDIOBJ FHandle = nullptr;
};

class TPen : public TGraphicsObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value);   // a negative width is ignored
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value);
    HPEN Handle();   // made on first use
    void Assign(const TPersistent* Source) override;
    std::string ClassName() const override { return "TPen"; }

private:
    TColor FColor = clBlack;
    int32_t FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

class TBrush : public TGraphicsObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);       // a clear brush becomes solid
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);  // the clear style also makes the colour white
    HBRUSH Handle();   // made on first use
    void Assign(const TPersistent* Source) override;
    std::string ClassName() const override { return "TBrush"; }

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

// The longest face name a font keeps, in bytes.
constexpr size_t MaxFontNameBytes = LF_FACESIZE - 1;

class TFont : public TGraphicsObject {
public:
    TFont();
    const std::string& Name() const { return FName; }
    // An empty name is ignored; a longer one is cut to MaxFontNameBytes at a character boundary.
    void SetName(const std::string& Value);
    // Points at the screen's pixels per inch: -MulDiv(Height, 72, PixelsPerInch).
    int32_t Size() const;
    void SetSize(int32_t Value);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);   // the colour is not part of the font object
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    // The font object for these settings, made on first use.
    HFONT Handle();
    // Installs a font object made elsewhere (a rotated one, say): the font owns it from now on and its
    // settings read as the object describes them.
    void SetHandle(HFONT Value);
    void Assign(const TPersistent* Source) override;
    std::string ClassName() const override { return "TFont"; }

private:
    std::string FName;
    int32_t FHeight = 0;
    TFontStyles FStyle;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    TColor FColor = clWindowText;
    int32_t FPixelsPerInch = 96;
};

// Cuts a UTF-8 text to at most maxBytes without splitting a character.
std::string CutAtCharacterBoundary(const std::string& text, size_t maxBytes);

// ---- Canvas -----------------------------------------------------------------------------------------

class TGraphic;

// A drawing surface over a device context with its own pen, brush and font. Before each operation the
// canvas selects what the operation needs, together with the device settings that go with it: the pen
// with the mix mode of its mode; the brush with an opaque background in its colour when solid, else a
// transparent background; the font with its colour as text colour. Refresh deselects all three.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Handle();   // made on first use by a canvas that makes its own
    void SetHandle(HDC Value);   // the canvas does not own a handle set from outside
    bool HandleAllocated() const { return FHandle != nullptr; }

    TPen& Pen() { return *FPen; }
    TBrush& Brush() { return *FBrush; }
    TFont& Font() { return *FFont; }
    void SetPen(const TPen& Value) { FPen->Assign(&Value); }
    void SetBrush(const TBrush& Value) { FBrush->Assign(&Value); }
    void SetFont(const TFont& Value) { FFont->Assign(&Value); }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
    // ExtTextOut options of TextOut and TextRect.
    int32_t TextFlags() const { return FTextFlags; }
    void SetTextFlags(int32_t Value) { FTextFlags = Value; }
    TPoint PenPos();
    void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
    // The clipping box: for a bitmap canvas 0, 0, width, height.
    virtual TRect ClipRect();
    // The device's colour of a pixel, or -1 (all bits set) outside the surface.
    TColor Pixels(int32_t X, int32_t Y);
    void SetPixels(int32_t X, int32_t Y, TColor Value);

    void MoveTo(int32_t X, int32_t Y);
    void LineTo(int32_t X, int32_t Y);
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3);
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
    void Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
               int32_t Y4);
    void Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
    void Polyline(std::span<const TPoint> Points);
    void Polygon(std::span<const TPoint> Points);   // even-odd fill
    void PolyBezier(std::span<const TPoint> Points);
    void PolyBezierTo(std::span<const TPoint> Points);
    void FillRect(const TRect& R);    // the brush, no outline
    void FrameRect(const TRect& R);   // one pixel of the brush
    void TextOut(int32_t X, int32_t Y, const std::string& Text);   // the pen moves to the text's end
    void TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Text);
    int32_t TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
    int32_t TextHeight(const std::string& Text) { return TextExtent(Text).cy; }
    TSize TextExtent(const std::string& Text);
    // The graphic at its own size with its top-left corner at (X, Y), through CopyMode; nothing for an
    // empty graphic.
    void Draw(int32_t X, int32_t Y, TGraphic& Graphic);
    void StretchDraw(const TRect& R, TGraphic& Graphic);
    // Copies Source's rectangle into Dest through CopyMode, stretching as needed.
    void CopyRect(const TRect& Dest, TCanvas& Canvas, const TRect& Source);
    // Deselects pen, brush and font (stock objects take their place); the next operation selects them.
    void Refresh();
    void Lock() {}
    void Unlock() {}
    // Notify OnChanging and OnChange; every drawing call is framed by them, and code that draws on the
    // handle directly calls them itself.
    virtual void Changing();
    virtual void Changed();

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;
    std::string ClassName() const override { return "TCanvas"; }

protected:
    // A canvas that makes its own device context does it here; the default has none to make.
    virtual void CreateHandle() {}
    // Lets go of the device context: pen, brush and font are deselected first.
    void FreeHandle();

private:
    enum TStateBit : uint8_t { HandleValid = 1, PenValid = 2, BrushValid = 4, FontValid = 8 };
    void RequireState(uint8_t state);
    // One drawing call: OnChanging, the selections the call needs, the call, OnChange.
    template <class Operation>
    void Paint(uint8_t state, Operation&& operation);
    void SelectPen();
    void SelectBrush();
    void SelectFont();
    void DeselectHandles();
    void PenChanged(TObject*);
    void BrushChanged(TObject*);
    void FontChanged(TObject*);

    HDC FHandle = nullptr;
    uint8_t FState = 0;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TFont> FFont;
    TCopyMode FCopyMode = cmSrcCopy;
    int32_t FTextFlags = 0;
};

// ---- Graphics ---------------------------------------------------------------------------------------

// What the picture registry creates a graphic of a class with.
struct TGraphicClassInfo {
    std::unique_ptr<TGraphic> (*Create)();
};
using TGraphicClass = const TGraphicClassInfo*;

template <class T>
TGraphicClass GraphicClassOf() {
    static const TGraphicClassInfo info{[]() -> std::unique_ptr<TGraphic> { return std::make_unique<T>(); }};
    return &info;
}

// An image that can be drawn on a canvas and read from and written to streams and files.
class TGraphic : public TPersistent {
public:
    TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;

    // The class a new instance of this graphic is made with (the virtual constructor).
    virtual TGraphicClass ClassType() const = 0;
    virtual bool Empty() const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual void SetWidth(int32_t Value) = 0;
    virtual void SetHeight(int32_t Value) = 0;
    // Draws the graphic stretched into R.
    virtual void Draw(TCanvas& ACanvas, const TRect& R) = 0;
    virtual void LoadFromStream(TStream& Stream) = 0;
    virtual void SaveToStream(TStream& Stream) = 0;
    // Through a TFileStream: a loader reads regular files only, at most MaxLoadableFileSize bytes.
    virtual void LoadFromFile(const std::string& FileName);
    virtual void SaveToFile(const std::string& FileName);
    virtual HPALETTE Palette() const { return nullptr; }
    virtual void SetPalette(HPALETTE) {}
    virtual bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value);

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;
    std::string ClassName() const override { return "TGraphic"; }

protected:
    // Marks the graphic modified and notifies OnChange.
    virtual void Changed(TObject* Sender);
    void Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                  const TRect& R, const std::string& Msg);

private:
    bool FTransparent = false;
    bool FModified = false;
};

class TBitmapCanvas;

// A raster image: a device-dependent bitmap in the screen's format (pfDevice) or a DIB section of a
// given pixel format, with a palette, a transparent colour and a canvas.
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;

    TGraphicClass ClassType() const override { return GraphicClassOf<TBitmap>(); }
    bool Empty() const override { return FHandle == nullptr; }
    int32_t Width() const override { return FWidth; }
    int32_t Height() const override { return FHeight; }
    // Once both sides are above zero the bitmap holds pixels (a new one is white); a zero side leaves it
    // empty. A size the platform cannot make (a negative side included) fails with EOutOfResources
    // "Out of system resources" and leaves the bitmap as it was. The content keeps its place at the
    // top left; the pixel format is kept.
    void SetWidth(int32_t Value) override;
    void SetHeight(int32_t Value) override;
    void SetSize(int32_t NewWidth, int32_t NewHeight);
    void Draw(TCanvas& ACanvas, const TRect& R) override;
    void LoadFromStream(TStream& Stream) override;   // BMP
    void SaveToStream(TStream& Stream) override;     // BMP
    HPALETTE Palette() const override { return FPalette; }
    // The bitmap keeps its own copy of the palette; a DIB section's colour table follows it.
    void SetPalette(HPALETTE Value) override;
    void Assign(const TPersistent* Source) override;   // a deep copy; null empties the bitmap

    // The bitmap's GDI object (null when empty).
    HBITMAP Handle() const { return FHandle; }
    // Adopts a bitmap made elsewhere: the bitmap owns it from now on.
    void SetHandle(HBITMAP Value);
    // Gives up the GDI object to the caller; the bitmap is empty afterwards.
    HBITMAP ReleaseHandle();
    HPALETTE ReleasePalette();
    // The canvas over the bitmap (a memory device context with the bitmap selected).
    TCanvas& Canvas();

    TPixelFormat PixelFormat() const;
    // Converts the pixels to the format: a DIB section of that depth (pf8bit with the halftone palette
    // or the bitmap's own, pf4bit the 16 standard colours, pf1bit black and white), or back to the
    // screen's format for pfDevice. pfCustom fails with EInvalidGraphic "Invalid pixel format".
    void SetPixelFormat(TPixelFormat Value);
    // Row Y of the pixels, top row 0. A device-dependent bitmap becomes a DIB section of its depth
    // first. Y outside 0..Height-1 fails with EInvalidGraphic "Scan line index out of range".
    uint8_t* ScanLine(int32_t Y);

    bool Monochrome() const;
    void SetMonochrome(bool Value);
    // clDefault means the colour of the bottom-left pixel.
    TColor TransparentColor();
    void SetTransparentColor(TColor Value);
    // Lets the device context go while keeping the pixels; the canvas makes a new one when used.
    void Dormant();
    // The pixels exist once, in the GDI object: there is no second copy to free.
    void FreeImage() {}
    std::string ClassName() const override { return "TBitmap"; }

protected:
    void Changed(TObject* Sender) override;

private:
    // Puts a new GDI object in place of the current one: the canvas switches to it, the old one goes.
    void ReplaceHandle(HBITMAP newHandle, int32_t width, int32_t height);
    void ReplacePalette(HPALETTE newPalette, bool given);
    // The device context the bitmap is selected in, when its canvas has one.
    HDC CanvasHandleIfAny() const;
    // A new bitmap of the format and size holding this one's pixels (white where it has none).
    HBITMAP ConvertedCopy(TPixelFormat format, int32_t width, int32_t height,
                          const std::vector<PALETTEENTRY>& colors, HPALETTE targetPalette) const;

    HBITMAP FHandle = nullptr;
    HPALETTE FPalette = nullptr;
    bool FPaletteGiven = false;   // set through SetPalette, not one a conversion chose
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TPixelFormat FFormat = pfDevice;   // the format new pixels of a resize are made in
    TColor FTransparentColor = clDefault;
    std::unique_ptr<TBitmapCanvas> FCanvas;
};

// The BMP form of a bitmap, written and read by the BMP codec.
void WriteBitmapFile(TStream& Stream, const TBitmap& Bitmap);
void ReadBitmapFile(TStream& Stream, TBitmap& Bitmap);

// ---- Picture ----------------------------------------------------------------------------------------

// The holder of one graphic (or none), loading files by extension through the registry of graphic
// classes.
class TPicture : public TPersistent {
public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    ~TPicture() override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    // A copy of the graphic, of its class (null empties the picture).
    void SetGraphic(const TGraphic* Value);
    // The graphic as a bitmap: a graphic of another class (or none) is replaced by an empty bitmap.
    TBitmap& Bitmap();
    void SetBitmap(const TBitmap& Value) { SetGraphic(&Value); }
    int32_t Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int32_t Height() const { return FGraphic ? FGraphic->Height() : 0; }
    // The class is the one registered for the file's extension; an unknown one fails with
    // EInvalidGraphic "Unknown picture file extension (.%s)". The picture keeps its graphic when the
    // load fails.
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);
    void Assign(const TPersistent* Source) override;

    // Extensions are given without the dot and matched without regard to case; the last registration
    // of an extension wins.
    static void RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                   TGraphicClass GraphicClass);
    static void UnregisterGraphicClass(TGraphicClass GraphicClass);
    // The class registered for an extension, or null.
    static TGraphicClass GraphicClassOfExtension(const std::string& Extension);
    // Start-up: registers the platform's own graphic classes ("bmp").
    static void RegisterPlatformFormats();

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;
    std::string ClassName() const override { return "TPicture"; }

protected:
    void AssignTo(TPersistent& Dest) const override;

private:
    void Install(std::unique_ptr<TGraphic> graphic);
    void Changed(TObject* Sender);

    std::unique_ptr<TGraphic> FGraphic;
};

// ---- Screen -----------------------------------------------------------------------------------------

class TScreen : public TObject {
public:
    // The screen's vertical pixels per inch, taken once.
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    // The installed font families in the order the system enumerates them, built once on first use.
    const std::vector<std::string>& Fonts() const;
    std::string ClassName() const override { return "TScreen"; }

private:
    friend TScreen& Screen();
    TScreen();
    int32_t FPixelsPerInch;
};

TScreen& Screen();
