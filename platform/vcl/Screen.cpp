// The screen's facts the class library takes once: pixels per inch and the installed fonts.
#include "platform/vcl/Graphics.h"

#include <mutex>

namespace {

int CollectFamily(const LOGFONT* font, const TEXTMETRIC*, DWORD, intptr_t data) {
    auto& names = *reinterpret_cast<std::vector<std::string>*>(data);
    char face[LF_FACESIZE + 1] = {};
    for (int i = 0; i < LF_FACESIZE && font->lfFaceName[i] != '\0'; ++i) face[i] = font->lfFaceName[i];
    names.emplace_back(face);
    return 1;
}

}  // namespace

TScreen::TScreen() {
    const HDC screen = GetDC(nullptr);
    FPixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (FPixelsPerInch <= 0) FPixelsPerInch = 96;
}

const std::vector<std::string>& TScreen::Fonts() const {
    // Never destroyed, like the screen itself: finalizers of other libraries may still ask.
    static std::once_flag built;
    static std::vector<std::string>* const fonts = new std::vector<std::string>;
    std::call_once(built, [] {
        const HDC screen = GetDC(nullptr);
        EnumFontFamilies(screen, nullptr, CollectFamily, reinterpret_cast<intptr_t>(fonts));
        ReleaseDC(nullptr, screen);
    });
    return *fonts;
}

TScreen& Screen() {
    static TScreen* const screen = new TScreen;
    return *screen;
}
