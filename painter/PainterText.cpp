// Text output: written at a point, inside a rectangle, or rotated; measuring; the installed fonts.
#include "painter/Painter.h"
#include "platform/ole/Bstr.h"
#include "platform/vcl/Variants.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr const char* DefaultFaceEntry = "Default";
constexpr BYTE ProofQuality = 2;

// Case-insensitive (ASCII) order; names differing only in case keep a fixed order by their bytes.
bool ComesBefore(const std::string& a, const std::string& b) {
    const int folded = AnsiCompareText(a, b);
    return folded != 0 ? folded < 0 : a < b;
}

// "Default" and the installed families, each once, sorted; built once for the process.
const std::vector<std::string>& FontNameList() {
    static std::once_flag built;
    static const std::vector<std::string>* names = nullptr;
    std::call_once(built, [] {
        auto list = std::make_unique<std::vector<std::string>>();
        list->push_back(DefaultFaceEntry);
        // The system reports a face once per character set, one after the other.
        for (const std::string& face : Screen().Fonts())
            if (!AnsiSameText(face, list->back())) list->push_back(face);
        std::sort(list->begin(), list->end(), ComesBefore);
        names = list.release();
    });
    return *names;
}

VARIANT VariantFromAnsiList(const std::vector<std::string>& texts) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, ULONG(texts.size()));
    if (array == nullptr) throw EOutOfMemory("Out of memory");
    for (LONG index = 0; index < LONG(texts.size()); ++index) {
        VARIANT element = VariantFromAnsi(texts[size_t(index)]);
        const HRESULT stored = SafeArrayPutElement(array, &index, &element);
        VariantClear(&element);
        if (FAILED(stored)) {
            SafeArrayDestroy(array);
            CheckAutoResult(stored);
        }
    }
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_ARRAY | VT_VARIANT;
    result.parray = array;
    return result;
}

// Tenths of a degree for an angle in degrees. Ten times a large angle does not fit in 32 bits; the
// angle only matters modulo a full turn, so such an angle is reduced.
LONG EscapementOf(int32_t angle) {
    const int64_t tenths = int64_t(angle) * 10;
    const bool fits = tenths >= INT32_MIN && tenths <= INT32_MAX;
    return LONG(fits ? tenths : tenths % 3600);
}

}  // namespace

HRESULT TPainter::Textout(BSTR Txt, VARIANT Color, int32_t Size, int32_t x, int32_t y, VARIANT Style) {
    return Boundary([&] {
        TFont& font = Canvas().Font();
        const TColor oldColor = font.Color();
        const int32_t oldSize = font.Size();
        int32_t oldStyle = 0;
        CheckAutoResult(Get_FontStyle(&oldStyle));

        if (!IsOmittedMarker(Color)) font.SetColor(ColorArgument(Color));
        if (Size > 0) font.SetSize(Size);
        if (!IsOmittedMarker(Style)) CheckAutoResult(Set_FontStyle(VarToInt32(Style)));

        const TPoint at = PenPositionRule(x, y);
        Canvas().TextOut(at.X, at.Y, AnsiFromBstr(Txt));

        font.SetColor(oldColor);
        font.SetSize(oldSize);
        CheckAutoResult(Set_FontStyle(oldStyle));
    });
}

HRESULT TPainter::WriteRectText(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y,
                                BSTR Txt) {
    return Boundary([&] { Canvas().TextRect(TRect{x1, y1, x2, y2}, x, y, AnsiFromBstr(Txt)); });
}

HRESULT TPainter::WriteRotatedText(BSTR Txt, int32_t Angle) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        TFont& font = canvas.Font();
        LOGFONT description{};
        description.lfHeight = font.Height();
        description.lfEscapement = description.lfOrientation = EscapementOf(Angle);
        description.lfCharSet = font.Charset();
        description.lfQuality = ProofQuality;
        const std::string& face = font.Name();
        std::memcpy(description.lfFaceName, face.data(), std::min(face.size(), MaxFontNameBytes));
        const HFONT turned = CreateFontIndirect(&description);
        if (turned == nullptr) throw EOutOfResources("Out of system resources");
        font.SetHandle(turned);
        const TPoint pen = canvas.PenPos();
        canvas.TextOut(pen.X, pen.Y, AnsiFromBstr(Txt));
    });
}

HRESULT TPainter::Get_TextWidth(BSTR Txt, int32_t* Value) {
    return Boundary([&] {
        const int32_t width = Canvas().TextWidth(AnsiFromBstr(Txt));
        if (Value) *Value = width;
    });
}

HRESULT TPainter::Get_TextHeight(BSTR Txt, int32_t* Value) {
    return Boundary([&] {
        const int32_t height = Canvas().TextHeight(AnsiFromBstr(Txt));
        if (Value) *Value = height;
    });
}

HRESULT TPainter::Get_FontNames(VARIANT* Value) {
    return Boundary(Value, [&] { *Value = VariantFromAnsiList(FontNameList()); });
}
