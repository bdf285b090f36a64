// The installed font families: fontconfig's scalable ones, each under its first family name.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/text/FaceLookup.h"
#include "platform/gdi/text/FontCache.h"
#include <fontconfig/fontconfig.h>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr DWORD TrueTypeFontType = 4;

// Folded forms decide first, so case does not split the order; raw bytes break ties. Two names are
// therefore equivalent only when they are identical, and identical names end up side by side, as
// std::unique needs.
bool ComesBefore(const std::string& a, const std::string& b) {
    const std::string foldedA = text::FoldAscii(a), foldedB = text::FoldAscii(b);
    return foldedA != foldedB ? foldedA < foldedB : a < b;
}

// Takes the engine lock itself, so a caller must not already hold it: std::mutex is not recursive.
// An unready fontconfig gives an empty list.
std::vector<std::string> ListFamilies() {
    std::vector<std::string> families;
    std::lock_guard<std::mutex> hold(text::EngineLock());
    if (!text::FontconfigReady()) return families;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (pattern != nullptr && objects != nullptr) {
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
            for (int i = 0; i < fonts->nfont; ++i) {
                FcChar8* family = nullptr;
                // The string belongs to the pattern, so it is copied before the font set is
                // destroyed.
                if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
                    families.emplace_back(reinterpret_cast<const char*>(family));
            }
            FcFontSetDestroy(fonts);
        }
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    std::sort(families.begin(), families.end(), ComesBefore);
    // Several fonts of one family report the same first name; the sort above has made the repeats
    // neighbours.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

// The list is built once and never freed, so the reference stays valid in every thread. If
// ListFamilies throws, call_once leaves the flag unset and the next call tries again; an empty
// result, however, is kept.
const std::vector<std::string>& InstalledFamilies() {
    static std::once_flag once;
    static const std::vector<std::string>* families = nullptr;
    std::call_once(once, [] { families = new std::vector<std::string>(ListFamilies()); });
    return *families;
}

}  // namespace

// A null or empty `family` matches every name. The callback runs after ListFamilies has released
// the engine lock, so it may call text functions itself. Returns the last callback's result, or 1
// when no name matched.
int EnumFontFamilies(HDC /*dc*/, const char* family, FONTENUMPROC proc, intptr_t data) {
    if (proc == nullptr) return 0;
    const std::vector<std::string>* families = nullptr;
    try {
        families = &InstalledFamilies();
    } catch (...) {
        return 0;
    }
    const std::string wanted = family ? text::FoldAscii(family) : std::string();
    int result = 1;
    for (const std::string& name : *families) {
        if (!wanted.empty() && text::FoldAscii(name) != wanted) continue;
        LOGFONT font{};
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = ANSI_CHARSET;
        // `font` starts zeroed, so stopping one byte short keeps the terminator.
        std::strncpy(font.lfFaceName, name.c_str(), LF_FACESIZE - 1);
        TEXTMETRIC metrics{};
        metrics.tmWeight = FW_NORMAL;
        metrics.tmCharSet = ANSI_CHARSET;
        result = proc(&font, &metrics, TrueTypeFontType, data);
        if (result == 0) break;
    }
    return result;
}
