// The drawing settings: copy mode, text flags, pen mode, style and width, brush style, and the font's
// name, size, style and character set. Each setting has its own rule for telling a name from a code.
#include "painter/Painter.h"
#include "painter/Vocabulary.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/Bstr.h"
#include "platform/vcl/Variants.h"

namespace {

// Marks a row that no number selects: an empty optional never equals an integer, so ValueOfCode
// passes over such a row.
constexpr std::optional<int32_t> NoCode = std::nullopt;

// Two rows carry SRCCOPY, so the codes 0 and 19 and the names default and cmSrcCopy all select it,
// and it reads back as cmSrcCopy. The last column must stay in lower case, because Set_CopyMode
// folds its text that way before the search.
constexpr TVocabulary<16> CopyModes({{
    {int32_t(SRCCOPY), "cmSrcCopy", 0, "default"},
    {int32_t(SRCCOPY), "cmSrcCopy", 19, "cmsrccopy"},
    {int32_t(BLACKNESS), "cmBlackness", 1, "cmblackness"},
    {int32_t(WHITENESS), "cmWhiteness", 2, "cmwhiteness"},
    {int32_t(DSTINVERT), "cmDstInvert", 3, "cmdstinvert"},
    {int32_t(MERGECOPY), "cmMergeCopy", 6, "cmmergecopy"},
    {int32_t(MERGEPAINT), "cmMergePaint", 7, "cmmergepaint"},
    {int32_t(NOTSRCCOPY), "cmNotSrcCopy", 10, "cmnotsrccopy"},
    {int32_t(NOTSRCERASE), "cmNotSrcErase", 11, "cmnotsrcerase"},
    {int32_t(PATCOPY), "cmPatCopy", 14, "cmpatcopy"},
    {int32_t(PATINVERT), "cmPatInvert", 15, "cmpatinvert"},
    {int32_t(PATPAINT), "cmPatPaint", 16, "cmpatpaint"},
    {int32_t(SRCAND), "cmSrcAnd", 18, "cmsrcand"},
    {int32_t(SRCERASE), "cmSrcErase", 20, "cmsrcerase"},
    {int32_t(SRCINVERT), "cmSrcInvert", 21, "cmsrcinvert"},
    {int32_t(SRCPAINT), "cmSrcPaint", 22, "cmsrcpaint"},
}});

// The last column stays in upper case to match the folding in Set_TextFlag. No row has a code
// because that setter stores numbers directly.
constexpr TVocabulary<8> TextFlags({{
    {int32_t(ETO_OPAQUE), "ETO_OPAQUE", NoCode, "ETO_OPAQUE"},
    {int32_t(ETO_CLIPPED), "ETO_CLIPPED", NoCode, "ETO_CLIPPED"},
    {int32_t(ETO_GLYPH_INDEX), "ETO_GLYPH_INDEX", NoCode, "ETO_GLYPH_INDEX"},
    {int32_t(ETO_RTLREADING), "ETO_RTLREADING", NoCode, "ETO_RTLREADING"},
    {int32_t(ETO_NUMERICSLOCAL), "ETO_NUMERICSLOCAL", NoCode, "ETO_NUMERICSLOCAL"},
    {int32_t(ETO_NUMERICSLATIN), "ETO_NUMERICSLATIN", NoCode, "ETO_NUMERICSLATIN"},
    {int32_t(ETO_IGNORELANGUAGE), "ETO_IGNORELANGUAGE", NoCode, "ETO_IGNORELANGUAGE"},
    {int32_t(ETO_PDY), "ETO_PDY", NoCode, "ETO_PDY"},
}});

// The codes have gaps, and a number without a row, such as 2 or 5, selects nothing. Codes must
// stay below 100, since Set_PenMode takes only texts shorter than three characters as codes.
constexpr TVocabulary<16> PenModes({{
    {pmBlack, "pmBlack", 0, "PMBLACK"},
    {pmWhite, "pmWhite", 1, "PMWHITE"},
    {pmNop, "pmNop", 3, "PMNOP"},
    {pmNot, "pmNot", 4, "PMNOT"},
    {pmCopy, "pmCopy", 6, "PMCOPY"},
    {pmNotCopy, "pmNotCopy", 7, "PMNOTCOPY"},
    {pmMergePenNot, "pmMergePenNot", 10, "PMMERGEPENNOT"},
    {pmMaskPenNot, "pmMaskPenNot", 11, "PMMASKPENNOT"},
    {pmMergeNotPen, "pmMergeNotPen", 12, "PMMERGENOTPEN"},
    {pmMaskNotPen, "pmMaskNotPen", 13, "PMMASKNOTPEN"},
    {pmMerge, "pmMerge", 14, "PMMERGE"},
    {pmNotMerge, "pmNotMerge", 15, "PMNOTMERGE"},
    {pmMask, "pmMask", 16, "PMMASK"},
    {pmNotMask, "pmNotMask", 17, "PMNOTMASK"},
    {pmXor, "pmXor", 19, "PMXOR"},
    {pmNotXor, "pmNotXor", 20, "PMNOTXOR"},
}});

constexpr TVocabulary<6> PenStyles({{
    {psSolid, "psSolid", 1, "pssolid"},
    {psDash, "psDash", 4, "psdash"},
    {psDot, "psDot", 2, "psdot"},
    {psDashDot, "psDashDot", 6, "psdashdot"},
    {psDashDotDot, "psDashDotDot", 8, "psdashdotdot"},
    {psClear, "psClear", 0, "psclear"},
}});

// A new code must fit in two characters, as 12 does, or Set_BrushStyle would look it up as a name.
constexpr TVocabulary<8> BrushStyles({{
    {bsSolid, "bsSolid", 1, "bssolid"},
    {bsClear, "bsClear", 0, "bsclear"},
    {bsHorizontal, "bsHorizontal", 2, "bshorizontal"},
    {bsVertical, "bsVertical", 4, "bsvertical"},
    {bsFDiagonal, "bsFDiagonal", 6, "bsfdiagonal"},
    {bsBDiagonal, "bsBDiagonal", 8, "bsbdiagonal"},
    {bsCross, "bsCross", 10, "bscross"},
    {bsDiagCross, "bsDiagCross", 12, "bsdiagcross"},
}});

// 134 has two rows so that both spellings are accepted; the first gives the name that is read
// back, so their order matters. A new name needs at least four characters, since Set_FontCharset
// takes shorter texts as numbers.
constexpr TVocabulary<20> Charsets({{
    {0, "ANSI_CHARSET", NoCode, "ANSI_CHARSET"},
    {1, "DEFAULT_CHARSET", NoCode, "DEFAULT_CHARSET"},
    {2, "SYMBOL_CHARSET", NoCode, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET", NoCode, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET", NoCode, "SHIFTJIS_CHARSET"},
    {129, "HANGEUL_CHARSET", NoCode, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET", NoCode, "JOHAB_CHARSET"},
    {134, "GB2312_CHARSET", NoCode, "GB2312_CHARSET"},
    {134, "GB2312_CHARSET", NoCode, "CHINESEGB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET", NoCode, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET", NoCode, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET", NoCode, "TURKISH_CHARSET"},
    {163, "VIETNAMESE_CHARSET", NoCode, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET", NoCode, "HEBREW_CHARSET"},
    {178, "ARABIC_CHARSET", NoCode, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET", NoCode, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET", NoCode, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET", NoCode, "THAI_CHARSET"},
    {238, "EASTEUROPE_CHARSET", NoCode, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET", NoCode, "OEM_CHARSET"},
}});

// The font style codes 0..15, each a set of fsBold, fsItalic, fsUnderline, fsStrikeOut.
constexpr std::array<TFontStyles, 16> FontStyleCodes = {
    TFontStyles{},
    TFontStyles{fsBold},
    TFontStyles{fsItalic},
    TFontStyles{fsUnderline},
    TFontStyles{fsStrikeOut},
    TFontStyles{fsBold, fsItalic},
    TFontStyles{fsBold, fsUnderline},
    TFontStyles{fsBold, fsStrikeOut},
    TFontStyles{fsItalic, fsUnderline},
    TFontStyles{fsItalic, fsStrikeOut},
    TFontStyles{fsUnderline, fsStrikeOut},
    TFontStyles{fsBold, fsItalic, fsUnderline},
    TFontStyles{fsBold, fsItalic, fsStrikeOut},
    TFontStyles{fsBold, fsUnderline, fsStrikeOut},
    TFontStyles{fsItalic, fsUnderline, fsStrikeOut},
    TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut},
};

// A numeric VARIANT: integers, reals, currency and Booleans; a text of digits is not one.
bool IsNumeric(const VARIANT& value) {
    // VariantTarget looks through a reference, and the mask drops a by-reference bit that may
    // remain. An array keeps its VT_ARRAY bit, so it matches no case and counts as not numeric.
    switch (VariantTarget(value).vt & ~VT_BYREF) {
        case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_I8:
        case VT_R4: case VT_R8: case VT_CY: case VT_BOOL:
            return true;
        default:
            return false;
    }
}

size_t TextLength(const std::string& text) {
    return AnsiCharCount(text);
}

void SetName(VARIANT* result, std::string_view name) {
    *result = VariantFromAnsi(std::string(name));
}

}  // namespace

HRESULT TPainter::Get_CopyMode(VARIANT* Value) {
    return Boundary(Value, [&] {
        SetName(Value, CopyModes.DisplayOf(Canvas().CopyMode()).value_or(""));
    });
}

HRESULT TPainter::Set_CopyMode(VARIANT Value) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        // The type decides, not the look: the number 19 is searched among the codes, while the
        // text 19 is searched among the names and finds no row.
        const auto mode = IsNumeric(Value) ? CopyModes.ValueOfCode(VarToInt32(Value))
                                           : CopyModes.ValueOfName(AnsiLowerCase(VarToStr(Value)));
        // An unknown name or code leaves the mode as it was and raises no error.
        if (mode) canvas.SetCopyMode(*mode);
    });
}

HRESULT TPainter::Get_TextFlag(VARIANT* Flag) {
    return Boundary(Flag, [&] {
        // Only an exact match has a name. Flags of 0 read as Default, and so does 6, which is
        // ETO_OPAQUE (2) with ETO_CLIPPED (4). Writing Default back finds no row and therefore
        // stores 0.
        SetName(Flag, TextFlags.DisplayOf(Canvas().TextFlags()).value_or("Default"));
    });
}

HRESULT TPainter::Set_TextFlag(VARIANT Flag) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        const std::string text = VarToStr(Flag);
        // Numeric flags are stored whatever they are; an unknown name clears them.
        const int32_t flags = IsNumeric(Flag) ? StrToInt(text)
                                              : TextFlags.ValueOfName(AnsiUpperCase(text)).value_or(0);
        canvas.SetTextFlags(flags);
    });
}

HRESULT TPainter::Get_PenMode(VARIANT* Mode) {
    return Boundary(Mode, [&] {
        SetName(Mode, PenModes.DisplayOf(Canvas().Pen().Mode()).value_or(""));
    });
}

HRESULT TPainter::Set_PenMode(VARIANT Mode) {
    return Boundary([&] {
        TPen& pen = Canvas().Pen();
        const std::string text = VarToStr(Mode);
        // The length of the text decides here, so the number 19 and the text 19 both select pmXor.
        // A longer number such as 100 goes to the names, finds nothing and leaves the mode alone.
        const auto mode = TextLength(text) < 3 ? PenModes.ValueOfCode(VarToInt32(Mode))
                                               : PenModes.ValueOfName(AnsiUpperCase(text));
        if (mode) pen.SetMode(TPenMode(*mode));
    });
}

HRESULT TPainter::Get_PenStyle(VARIANT* PenStyle) {
    return Boundary(PenStyle, [&] {
        SetName(PenStyle, PenStyles.DisplayOf(Canvas().Pen().Style()).value_or(""));
    });
}

HRESULT TPainter::Set_PenStyle(VARIANT PenStyle) {
    return Boundary([&] {
        TPen& pen = Canvas().Pen();
        // Unlike the pen mode, the type decides: the number 4 selects psDash, but the text 4 is
        // looked up as a name and changes nothing.
        const auto style = IsNumeric(PenStyle)
                               ? PenStyles.ValueOfCode(VarToInt32(PenStyle))
                               : PenStyles.ValueOfName(AnsiLowerCase(VarToStr(PenStyle)));
        if (style) pen.SetStyle(TPenStyle(*style));
    });
}

HRESULT TPainter::Get_PenWidth(int32_t* Value) {
    return Boundary([&] {
        // Read before the pointer is tested, so a failure to reach the canvas is noticed even when
        // the caller passes null.
        const int32_t width = Canvas().Pen().Width();
        if (Value) *Value = width;
    });
}

HRESULT TPainter::Set_PenWidth(int32_t Value) {
    return Boundary([&] { Canvas().Pen().SetWidth(Value); });
}

HRESULT TPainter::Get_BrushStyle(VARIANT* Style) {
    return Boundary(Style, [&] {
        SetName(Style, BrushStyles.DisplayOf(Canvas().Brush().Style()).value_or(""));
    });
}

HRESULT TPainter::Set_BrushStyle(VARIANT Style) {
    return Boundary([&] {
        TBrush& brush = Canvas().Brush();
        const std::string text = VarToStr(Style);
        // A short text is taken as a code, read from the text rather than the VARIANT: 10, as
        // number or text, selects bsCross. A short text that is no integer fails in StrToInt
        // before the brush is touched.
        const auto style = TextLength(text) <= 2 ? BrushStyles.ValueOfCode(StrToInt(text))
                                                 : BrushStyles.ValueOfName(AnsiLowerCase(text));
        if (style) brush.SetStyle(TBrushStyle(*style));
    });
}

HRESULT TPainter::Get_FontName(BSTR* Value) {
    return Boundary(Value, [&] { *Value = BstrFromAnsi(Canvas().Font().Name()); });
}

HRESULT TPainter::Set_FontName(BSTR Value) {
    return Boundary([&] { Canvas().Font().SetName(AnsiFromBstr(Value)); });
}

HRESULT TPainter::Get_FontSize(int32_t* Value) {
    return Boundary([&] {
        const int32_t size = Canvas().Font().Size();
        if (Value) *Value = size;
    });
}

HRESULT TPainter::Set_FontSize(int32_t Value) {
    return Boundary([&] { Canvas().Font().SetSize(Value); });
}

// A style code is a position in FontStyleCodes, not a bit mask: bold with italic is 5, while 3 is
// underline alone. Textout saves the style through this method and restores it through
// Set_FontStyle, so the two must stay exact inverses.
HRESULT TPainter::Get_FontStyle(int32_t* Value) {
    return Boundary([&] {
        const TFontStyles style = Canvas().Font().Style();
        int32_t code = 0;
        // Starts at 1 because code 0, the empty set, is already the preset answer. The table holds
        // each of the 16 combinations of the four styles once, so at most one entry can match.
        for (int32_t candidate = 1; candidate < int32_t(FontStyleCodes.size()); ++candidate) {
            if (FontStyleCodes[size_t(candidate)] == style) {
                code = candidate;
                break;
            }
        }
        if (Value) *Value = code;
    });
}

HRESULT TPainter::Set_FontStyle(int32_t Value) {
    return Boundary([&] {
        TFont& font = Canvas().Font();
        // The check guards the table index. A code outside 0 to 15, such as -1 or 16, keeps the
        // current style without an error, also when it comes from the Style argument of Textout.
        if (Value >= 0 && Value < int32_t(FontStyleCodes.size())) font.SetStyle(FontStyleCodes[size_t(Value)]);
    });
}

HRESULT TPainter::Get_FontCharset(VARIANT* Value) {
    return Boundary(Value, [&] {
        SetName(Value, Charsets.DisplayOf(Canvas().Font().Charset()).value_or("unknown"));
    });
}

HRESULT TPainter::Set_FontCharset(VARIANT Value) {
    return Boundary([&] {
        TFont& font = Canvas().Font();
        // A number too is judged by the length of its text, so 1000 is looked up as a name and
        // changes nothing. The mask turns -1 into 255, OEM_CHARSET, and 300 into 44, which has no
        // row and reads back as unknown.
        const std::string text = VarToStr(Value);
        // Any code of at most three characters is stored in its low eight bits.
        const auto charset = TextLength(text) <= 3
                                 ? std::optional<int32_t>(VarToInt32(Value) & 0xFF)
                                 : Charsets.ValueOfName(AnsiUpperCase(text));
        if (charset) font.SetCharset(TFontCharset(*charset));
    });
}
