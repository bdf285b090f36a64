#include "platform/gdi/text/RealisedFont.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace text {
namespace {

constexpr LONG BoldWeight = 600;   // from semi-bold on, a font asks for the bold face

std::string FaceNameOf(const LOGFONT& description) {
    return std::string(description.lfFaceName, strnlen(description.lfFaceName, LF_FACESIZE));
}

std::shared_ptr<RealisedFont> Build(const LOGFONT& description) {
    auto realised = std::make_shared<RealisedFont>();
    realised->Description = description;
    const bool bold = description.lfWeight >= BoldWeight;
    const bool italic = description.lfItalic != 0;
    const FaceFile file = LookUpFace(FaceNameOf(description), bold, italic);
    realised->Face = FaceFor(file);
    const DesignMetrics design = realised->Face ? MetricsOf(*realised->Face) : DesignMetrics{};
    realised->Metrics = ScaleMetrics(design, description.lfHeight);
    const int64_t ppem = realised->Metrics.PixelsPerEm;
    RenderStyle& style = realised->Style;
    style.Face = realised->Face;
    style.PixelsPerEm = ppem;
    // The strength that FreeType itself uses for emboldening: a 24th of the em, at least a pixel.
    style.BoldStrength = bold && !design.IsBold ? std::max<int64_t>(1, ScaleDesign(1, ppem, 24)) : 0;
    style.Slanted = italic && !design.IsItalic;
    style.AngleTenths = ((description.lfEscapement % 3600) + 3600) % 3600;
    realised->Baseline = DirectionOf(style.AngleTenths);
    realised->Symbol = description.lfCharSet == SYMBOL_CHARSET;
    realised->Rasterised = realised->Face != nullptr && ppem > 0 && ppem <= RasterisedSizeLimit;
    return realised;
}

GdiFont& DefaultFont() {
    // Shared by every thread; its slot is filled under the engine lock like any other.
    static GdiFont* const font = [] {
        auto* made = new GdiFont;
        made->Stock = true;
        std::strcpy(made->Description.lfFaceName, "System");
        made->Description.lfWeight = FW_NORMAL;
        made->Description.lfCharSet = DEFAULT_CHARSET;
        return made;
    }();
    return *font;
}

}  // namespace

const RealisedFont& Realise(GdiFont* font) {
    GdiFont& target = font ? *font : DefaultFont();
    if (!target.Realised) target.Realised = Build(target.Description);
    return *static_cast<const RealisedFont*>(target.Realised.get());
}

}  // namespace text
