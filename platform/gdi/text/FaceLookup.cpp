#include "platform/gdi/text/FaceLookup.h"
#include "platform/gdi/text/TextDecoding.h"
#include <fontconfig/fontconfig.h>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace text {
namespace {

constexpr std::array<std::string_view, 5> ClassicFaceNames = {"ms sans serif", "default", "system",
                                                              "ms shell dlg", "microsoft sans serif"};
// The default face, and the one used where it is not installed.
constexpr std::array<std::string_view, 2> DefaultFamilies = {"Liberation Sans", "DejaVu Sans"};

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

Pattern SubstitutedRequest(const std::string& family, bool bold, bool italic) {
    Pattern request(FcPatternCreate());
    if (!request) return nullptr;
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(request.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    return request;
}

// The requested family and the aliases that fontconfig binds to it as strongly as the name itself
// (the metric-compatible ones); weakly bound families are generic fallbacks.
std::vector<std::string> StronglyBoundFamilies(const FcPattern* request) {
    std::vector<std::string> families;
    FcValue value;
    FcValueBinding binding;
    for (int id = 0; FcPatternGetWithBinding(request, FC_FAMILY, id, &value, &binding) == FcResultMatch;
         ++id) {
        if (binding == FcValueBindingWeak) break;
        if (value.type == FcTypeString)
            families.push_back(FoldAscii(reinterpret_cast<const char*>(value.u.s)));
    }
    return families;
}

bool HasFamilyAmong(const FcPattern* font, const std::vector<std::string>& families) {
    FcChar8* name = nullptr;
    for (int id = 0; FcPatternGetString(font, FC_FAMILY, id, &name) == FcResultMatch; ++id) {
        const std::string folded = FoldAscii(reinterpret_cast<const char*>(name));
        for (const std::string& family : families)
            if (folded == family) return true;
    }
    return false;
}

FaceFile FaceFileOf(const FcPattern* font) {
    FaceFile face;
    FcChar8* path = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch || path == nullptr) return face;
    face.Path = reinterpret_cast<const char*>(path);
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.Index = index;
    return face;
}

// fontconfig's face for `family` when it is that family or one bound to it strongly; else no path.
// With `anyFamily`, whatever fontconfig offers is taken.
FaceFile MatchFamily(const std::string& family, bool bold, bool italic, bool anyFamily) {
    Pattern request = SubstitutedRequest(family, bold, italic);
    if (!request) return {};
    FcResult result = FcResultNoMatch;
    Pattern font(FcFontMatch(nullptr, request.get(), &result));
    if (!font || result != FcResultMatch) return {};
    if (!anyFamily && !HasFamilyAmong(font.get(), StronglyBoundFamilies(request.get()))) return {};
    return FaceFileOf(font.get());
}

FaceFile DefaultFace(bool bold, bool italic) {
    for (std::string_view family : DefaultFamilies) {
        FaceFile face = MatchFamily(std::string(family), bold, italic, false);
        if (!face.Path.empty()) return face;
    }
    return MatchFamily(std::string(DefaultFamilies[0]), bold, italic, true);
}

FaceFile ResolveFace(const std::string& faceName, bool bold, bool italic) {
    if (!FontconfigReady()) return {};
    // fontconfig takes UTF-8 only; any other name is unknown to it.
    if (!faceName.empty() && !IsClassicFaceName(faceName) && IsValidUtf8(faceName)) {
        FaceFile face = MatchFamily(faceName, bold, italic, false);
        if (!face.Path.empty()) return face;
    }
    return DefaultFace(bold, italic);
}

}  // namespace

bool FontconfigReady() {
    static const bool ready = [] {
        if (!FcInit()) return false;
        std::atexit(FcFini);
        return true;
    }();
    return ready;
}

std::string FoldAscii(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded;
}

bool IsClassicFaceName(std::string_view faceName) {
    const std::string folded = FoldAscii(faceName);
    for (std::string_view classic : ClassicFaceNames)
        if (folded == classic) return true;
    return false;
}

FaceFile LookUpFace(std::string_view faceName, bool bold, bool italic) {
    // Matching walks every installed font: remember each answer. Scripts choose the names, so the
    // table starts afresh rather than grow without bound.
    struct Key {
        std::string Name;
        bool Bold, Italic;
        auto operator<=>(const Key&) const = default;
    };
    static std::map<Key, FaceFile> answers;
    Key key{FoldAscii(faceName), bold, italic};
    auto found = answers.find(key);
    if (found != answers.end()) return found->second;
    FaceFile face = ResolveFace(std::string(faceName), bold, italic);
    if (answers.size() >= 4096) answers.clear();
    answers.emplace(std::move(key), face);
    return face;
}

}  // namespace text
