// An IPainter that only records which of its functions was called, to check that every entry of the
// type library's function table reaches the member it names.
#pragma once
#include "library/VorelTavi_TLB.h"
#include <string>

// Each drawing or property function passes its own name to Record, with Get_ or Set_ in front for
// properties. A test can call through a table entry and compare Called with the name expected
// there. The strings are written by hand, so a function renamed or added in the interface needs
// its string kept in step, or the comparison misleads.
class TRecordingPainter final : public IPainter {
public:
    // Refuses every interface and leaves the output pointer as it was, so callers must not read it
    // afterwards.
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // There is no counting: the result is a constant, and Release deletes nothing. The object
    // lives as long as its owner keeps it, for instance on the stack of a test.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // The IDispatch functions fail without recording. An entry that ended up in one of them would
    // leave Called unchanged and return E_NOTIMPL instead of S_OK.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // Arguments are ignored throughout, so a caller may pass any values that have the right types.
    HRESULT CreateImage(int32_t, int32_t) override { return Record("CreateImage"); }
    // Getters return S_OK without writing their result, so the caller must initialise the variable
    // it passes and expect to find it unchanged.
    HRESULT Get_Width(int32_t*) override { return Record("Get_Width"); }
    // The reader and writer of a property record different names. This shows up a table that sends
    // a put to the getter, which the property's name alone would not.
    HRESULT Set_Width(int32_t) override { return Record("Set_Width"); }
    HRESULT Get_Height(int32_t*) override { return Record("Get_Height"); }
    HRESULT Set_Height(int32_t) override { return Record("Set_Height"); }
    // There is a reader only; ClipRect has no Set_ partner.
    HRESULT Get_ClipRect(VARIANT*) override { return Record("Get_ClipRect"); }
    HRESULT Get_CopyMode(VARIANT*) override { return Record("Get_CopyMode"); }
    HRESULT Set_CopyMode(VARIANT) override { return Record("Set_CopyMode"); }
    HRESULT Get_TextFlag(VARIANT*) override { return Record("Get_TextFlag"); }
    HRESULT Set_TextFlag(VARIANT) override { return Record("Set_TextFlag"); }
    HRESULT Get_PenMode(VARIANT*) override { return Record("Get_PenMode"); }
    HRESULT Set_PenMode(VARIANT) override { return Record("Set_PenMode"); }
    HRESULT Get_PenColor(VARIANT*) override { return Record("Get_PenColor"); }
    HRESULT Set_PenColor(VARIANT) override { return Record("Set_PenColor"); }
    HRESULT Get_PenStyle(VARIANT*) override { return Record("Get_PenStyle"); }
    HRESULT Set_PenStyle(VARIANT) override { return Record("Set_PenStyle"); }
    HRESULT Get_PenWidth(int32_t*) override { return Record("Get_PenWidth"); }
    HRESULT Set_PenWidth(int32_t) override { return Record("Set_PenWidth"); }
    HRESULT Get_BrushColor(VARIANT*) override { return Record("Get_BrushColor"); }
    HRESULT Set_BrushColor(VARIANT) override { return Record("Set_BrushColor"); }
    HRESULT Get_BrushStyle(VARIANT*) override { return Record("Get_BrushStyle"); }
    HRESULT Set_BrushStyle(VARIANT) override { return Record("Set_BrushStyle"); }
    HRESULT Get_Bmp(VARIANT*) override { return Record("Get_Bmp"); }
    // Unlike the other image getters this one takes a number ahead of the result pointer, so its
    // table entry needs a different argument layout.
    HRESULT Get_Jpg(int32_t, VARIANT*) override { return Record("Get_Jpg"); }
    HRESULT Get_Png(VARIANT*) override { return Record("Get_Png"); }
    HRESULT Get_Gif(VARIANT*) override { return Record("Get_Gif"); }
    HRESULT LoadFromFile(BSTR) override { return Record("LoadFromFile"); }
    // Releases nothing here, so the object can go on being used after the call.
    HRESULT Free() override { return Record("Free"); }
    HRESULT SetCanvasColor(VARIANT) override { return Record("SetCanvasColor"); }
    HRESULT Get_PenPos(VARIANT*) override { return Record("Get_PenPos"); }
    HRESULT SaveToFile(BSTR, int32_t) override { return Record("SaveToFile"); }
    HRESULT Polyline(VARIANT) override { return Record("Polyline"); }
    // Rectangle, Ellipse, FillRect and FrameRect share one signature. Swapping two of them in a
    // table would still compile and run, and only the recorded name gives it away.
    HRESULT Rectangle(VARIANT, int32_t, int32_t, int32_t) override { return Record("Rectangle"); }
    HRESULT MoveTo(int32_t, int32_t) override { return Record("MoveTo"); }
    HRESULT LineTo(int32_t, int32_t) override { return Record("LineTo"); }
    // Arc, Chord and Pie also have the same eight integers and can be told apart only by name.
    HRESULT Arc(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        return Record("Arc");
    }
    HRESULT Chord(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        return Record("Chord");
    }
    HRESULT Ellipse(VARIANT, int32_t, int32_t, int32_t) override { return Record("Ellipse"); }
    HRESULT FillRect(VARIANT, int32_t, int32_t, int32_t) override { return Record("FillRect"); }
    HRESULT FrameRect(VARIANT, int32_t, int32_t, int32_t) override { return Record("FrameRect"); }
    HRESULT Pie(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        return Record("Pie");
    }
    // Polyline, Polygon, PolyBezier and PolyBezierTo each take a single variant, the same risk of
    // a silent mix-up.
    HRESULT PolyBezier(VARIANT) override { return Record("PolyBezier"); }
    HRESULT PolyBezierTo(VARIANT) override { return Record("PolyBezierTo"); }
    HRESULT Polygon(VARIANT) override { return Record("Polygon"); }
    HRESULT RoundRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        return Record("RoundRect");
    }
    HRESULT Refresh() override { return Record("Refresh"); }
    // The text comes before the result pointer, so this getter has an argument of its own, as
    // Get_TextHeight does.
    HRESULT Get_TextWidth(BSTR, int32_t*) override { return Record("Get_TextWidth"); }
    HRESULT Get_TextHeight(BSTR, int32_t*) override { return Record("Get_TextHeight"); }
    // Here the text is the last argument, after six integers, while Textout and WriteRotatedText
    // take it first.
    HRESULT WriteRectText(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, BSTR) override {
        return Record("WriteRectText");
    }
    HRESULT Get_FontName(BSTR*) override { return Record("Get_FontName"); }
    HRESULT Set_FontName(BSTR) override { return Record("Set_FontName"); }
    HRESULT Get_FontNames(VARIANT*) override { return Record("Get_FontNames"); }
    HRESULT Get_FontSize(int32_t*) override { return Record("Get_FontSize"); }
    HRESULT Set_FontSize(int32_t) override { return Record("Set_FontSize"); }
    HRESULT Get_FontStyle(int32_t*) override { return Record("Get_FontStyle"); }
    HRESULT Set_FontStyle(int32_t) override { return Record("Set_FontStyle"); }
    HRESULT Get_FontColor(VARIANT*) override { return Record("Get_FontColor"); }
    HRESULT Set_FontColor(VARIANT) override { return Record("Set_FontColor"); }
    // Two integers select the element, both when reading and when writing; the value or result
    // pointer follows them.
    HRESULT Get_PixelColor(int32_t, int32_t, VARIANT*) override { return Record("Get_PixelColor"); }
    HRESULT Set_PixelColor(int32_t, int32_t, VARIANT) override { return Record("Set_PixelColor"); }
    // Strings and variants passed in remain the caller's, and nothing here frees them. A caller
    // that builds them for the call must clear them afterwards.
    HRESULT Textout(BSTR, VARIANT, int32_t, int32_t, int32_t, VARIANT) override { return Record("Textout"); }
    HRESULT Get_Version(VARIANT*) override { return Record("Get_Version"); }
    HRESULT WriteRotatedText(BSTR, int32_t) override { return Record("WriteRotatedText"); }
    HRESULT Get_FontCharset(VARIANT*) override { return Record("Get_FontCharset"); }
    HRESULT Set_FontCharset(VARIANT) override { return Record("Set_FontCharset"); }

    // Name of the latest recorded call, empty before the first. Each call overwrites it, so clear
    // it between checks: otherwise a call that never arrived could pass on the name left by the
    // one before.
    std::string Called;

private:
    // Returns S_OK in every case, so the code that made the call carries on as after a successful
    // member and its handling of results runs too.
    HRESULT Record(const char* name) {
        Called = name;
        return S_OK;
    }
};
