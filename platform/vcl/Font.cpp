// The font: face, height, style, character set, pitch and colour, and the font object they describe.
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsErrors.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* DefaultFaceName = "MS Sans Serif";
constexpr int32_t DefaultPointSize = 8;
constexpr BYTE FixedPitch = 1, VariablePitch = 2;

int32_t HeightOfPoints(int32_t points, int32_t pixelsPerInch) { return -MulDiv(points, pixelsPerInch, 72); }

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string CutAtCharacterBoundary(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    // Step back over the continuation bytes of a character that would be cut.
    while (end > 0 && IsContinuationByte(static_cast<unsigned char>(text[end]))) --end;
    return text.substr(0, end);
}

TFont::TFont()
    : FName(DefaultFaceName), FPixelsPerInch(Screen().PixelsPerInch()) {
    FHeight = HeightOfPoints(DefaultPointSize, FPixelsPerInch);
}

void TFont::SetName(const std::string& Value) {
    if (Value.empty()) return;
    const std::string name = CutAtCharacterBoundary(Value.substr(0, Value.find('\0')), MaxFontNameBytes);
    if (name.empty()) return;
    FName = name;
    ChangedHandle();
}

int32_t TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int32_t Value) { SetHeight(HeightOfPoints(Value, FPixelsPerInch)); }

void TFont::SetHeight(int32_t Value) {
    // An installed font object is replaced even when the value is the same: every property but the
    // colour stands for a font built from the properties.
    FHeight = Value;
    ChangedHandle();
}

void TFont::SetStyle(TFontStyles Value) {
    FStyle = Value;
    ChangedHandle();
}

void TFont::SetCharset(TFontCharset Value) {
    FCharset = Value;
    ChangedHandle();
}

void TFont::SetPitch(TFontPitch Value) {
    FPitch = Value;
    ChangedHandle();
}

void TFont::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}

HFONT TFont::Handle() {
    if (!OwnedHandle()) {
        LOGFONT description{};
        description.lfHeight = FHeight;
        description.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        description.lfItalic = FStyle.Contains(fsItalic);
        description.lfUnderline = FStyle.Contains(fsUnderline);
        description.lfStrikeOut = FStyle.Contains(fsStrikeOut);
        description.lfCharSet = FCharset;
        description.lfPitchAndFamily = FPitch == fpFixed ? FixedPitch : FPitch == fpVariable ? VariablePitch : 0;
        const std::string face = AnsiSameText(FName, "Default") ? std::string(DefaultFaceName) : FName;
        std::memcpy(description.lfFaceName, face.data(), std::min(face.size(), MaxFontNameBytes));
        const HFONT font = CreateFontIndirect(&description);
        if (!font) RaiseOutOfResources();
        SetOwnedHandle(font);
    }
    return static_cast<HFONT>(OwnedHandle());
}

void TFont::SetHandle(HFONT Value) {
    LOGFONT description{};
    if (!Value || GetObject(Value, int(sizeof description), &description) == 0) {
        // Not a font object: the font goes back to one built from its properties.
        if (Value && Value != OwnedHandle()) DeleteObject(Value);
        ChangedHandle();
        return;
    }
    description.lfFaceName[LF_FACESIZE - 1] = '\0';
    const std::string face = CutAtCharacterBoundary(description.lfFaceName, MaxFontNameBytes);
    if (!face.empty()) FName = face;
    FHeight = description.lfHeight;
    FCharset = description.lfCharSet;
    TFontStyles style;
    if (description.lfWeight >= FW_BOLD) style.Include(fsBold);
    if (description.lfItalic) style.Include(fsItalic);
    if (description.lfUnderline) style.Include(fsUnderline);
    if (description.lfStrikeOut) style.Include(fsStrikeOut);
    FStyle = style;
    const BYTE pitch = description.lfPitchAndFamily & 0x3;
    FPitch = pitch == FixedPitch ? fpFixed : pitch == VariablePitch ? fpVariable : fpDefault;
    // The canvas lets go of the old object before it is deleted and the new one takes its place.
    Changed();
    SetOwnedHandle(Value);
}

void TFont::Assign(const TPersistent* Source) {
    const auto* font = dynamic_cast<const TFont*>(Source);
    if (!font) return TGraphicsObject::Assign(Source);
    if (font == this) return;
    FName = font->FName;
    FHeight = font->FHeight;
    FStyle = font->FStyle;
    FCharset = font->FCharset;
    FPitch = font->FPitch;
    FColor = font->FColor;
    ChangedHandle();
}
