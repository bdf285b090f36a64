// TPainter: the automation object behind IPainter. It owns at most one image holder, whose bitmap every
// drawing member paints on through the bitmap's canvas.
#pragma once
#include "library/VorelTavi_TLB.h"
#include "platform/vcl/ComObj.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"
#include <memory>
#include <string>

class TImage;

class TPainter : public TAutoObject<IPainter> {
public:
    TPainter();

    HRESULT CreateImage(int32_t Width, int32_t Height) override;
    HRESULT Get_Width(int32_t* Width) override;
    HRESULT Set_Width(int32_t Width) override;
    HRESULT Get_Height(int32_t* Height) override;
    HRESULT Set_Height(int32_t Height) override;
    HRESULT Get_ClipRect(VARIANT* RectArray) override;
    HRESULT Get_CopyMode(VARIANT* Value) override;
    HRESULT Set_CopyMode(VARIANT Value) override;
    HRESULT Get_TextFlag(VARIANT* Flag) override;
    HRESULT Set_TextFlag(VARIANT Flag) override;
    HRESULT Get_PenMode(VARIANT* Mode) override;
    HRESULT Set_PenMode(VARIANT Mode) override;
    HRESULT Get_PenColor(VARIANT* Value) override;
    HRESULT Set_PenColor(VARIANT Value) override;
    HRESULT Get_PenStyle(VARIANT* PenStyle) override;
    HRESULT Set_PenStyle(VARIANT PenStyle) override;
    HRESULT Get_PenWidth(int32_t* Value) override;
    HRESULT Set_PenWidth(int32_t Value) override;
    HRESULT Get_BrushColor(VARIANT* Value) override;
    HRESULT Set_BrushColor(VARIANT Value) override;
    HRESULT Get_BrushStyle(VARIANT* Style) override;
    HRESULT Set_BrushStyle(VARIANT Style) override;
    HRESULT Get_Bmp(VARIANT* Bmp) override;
    HRESULT Get_Jpg(int32_t Quality, VARIANT* Value) override;
    HRESULT Get_Png(VARIANT* Value) override;
    HRESULT Get_Gif(VARIANT* Value) override;
    HRESULT LoadFromFile(BSTR FileSpec) override;
    HRESULT Free() override;
    HRESULT SetCanvasColor(VARIANT Value) override;
    HRESULT Get_PenPos(VARIANT* Position) override;
    HRESULT SaveToFile(BSTR FileSpec, int32_t Param) override;
    HRESULT Polyline(VARIANT Points) override;
    HRESULT Rectangle(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) override;
    HRESULT MoveTo(int32_t x, int32_t y) override;
    HRESULT LineTo(int32_t x, int32_t y) override;
    HRESULT Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                int32_t y4) override;
    HRESULT Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                  int32_t y4) override;
    HRESULT Ellipse(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) override;
    HRESULT FillRect(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) override;
    HRESULT FrameRect(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) override;
    HRESULT Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                int32_t y4) override;
    HRESULT PolyBezier(VARIANT Points) override;
    HRESULT PolyBezierTo(VARIANT Points) override;
    HRESULT Polygon(VARIANT Points) override;
    HRESULT RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override;
    HRESULT Refresh() override;
    HRESULT Get_TextWidth(BSTR Txt, int32_t* Value) override;
    HRESULT Get_TextHeight(BSTR Txt, int32_t* Value) override;
    HRESULT WriteRectText(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y,
                          BSTR Txt) override;
    HRESULT Get_FontName(BSTR* Value) override;
    HRESULT Set_FontName(BSTR Value) override;
    HRESULT Get_FontNames(VARIANT* Value) override;
    HRESULT Get_FontSize(int32_t* Value) override;
    HRESULT Set_FontSize(int32_t Value) override;
    HRESULT Get_FontStyle(int32_t* Value) override;
    HRESULT Set_FontStyle(int32_t Value) override;
    HRESULT Get_FontColor(VARIANT* Value) override;
    HRESULT Set_FontColor(VARIANT Value) override;
    HRESULT Get_PixelColor(int32_t x, int32_t y, VARIANT* Value) override;
    HRESULT Set_PixelColor(int32_t x, int32_t y, VARIANT Value) override;
    HRESULT Textout(BSTR Txt, VARIANT Color, int32_t Size, int32_t x, int32_t y, VARIANT Style) override;
    HRESULT Get_Version(VARIANT* Value) override;
    HRESULT WriteRotatedText(BSTR Txt, int32_t Angle) override;
    HRESULT Get_FontCharset(VARIANT* Value) override;
    HRESULT Set_FontCharset(VARIANT Value) override;

protected:
    ~TPainter() override;

private:
    // The call boundary every member runs in: the thread's error record is cleared on entry; an
    // exception of the platform's classes becomes E_UNEXPECTED (or an OLE error's own negative code)
    // with an error record; anything else becomes E_UNEXPECTED without one.
    template <class Body>
    HRESULT Boundary(Body&& body) noexcept {
        BeginCall();
        try {
            body();
            return S_OK;
        } catch (const Exception& failure) {
            return Report(failure);
        } catch (...) {
            return E_UNEXPECTED;
        }
    }
    // The same for members whose result is a VARIANT or a string: the result is cleared first, so a
    // failed getter hands back an empty one.
    template <class Body>
    HRESULT Boundary(VARIANT* result, Body&& body) noexcept {
        if (result == nullptr) return E_POINTER;
        VariantInit(result);
        return Boundary(std::forward<Body>(body));
    }
    template <class Body>
    HRESULT Boundary(BSTR* result, Body&& body) noexcept {
        if (result == nullptr) return E_POINTER;
        *result = nullptr;
        return Boundary(std::forward<Body>(body));
    }
    static void BeginCall() noexcept;
    static HRESULT Report(const Exception& failure) noexcept;

    // What members reach the image through. Without an image each fails with E_UNEXPECTED and no
    // error record; Canvas() fails when the holder's graphic is not a bitmap.
    TImage& Image();
    TCanvas& Canvas();
    TBitmap& Bitmap();

    // Replaces the image by a white bitmap with one side changed, keeping the old content at the top
    // left; the new holder has a new canvas with the default settings.
    enum class TSide { Width, Height };
    void Resize(TSide side, int32_t size);

    // A colour given by a script; an unconvertible value fails with the automation error for
    // E_UNEXPECTED.
    static TColor ColorArgument(const VARIANT& value);

    // The pen-position rule: a coordinate of zero or below stands for the pen position's.
    TPoint PenPositionRule(int32_t x, int32_t y);

    std::unique_ptr<TImage> FImage;
    bool FReleased = false;
};
