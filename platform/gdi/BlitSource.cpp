/*
 * Chooses once per blit how source pixel values become destination values, and prepares whatever
 * that choice needs: a lookup table, a background value or a nearest-colour cache. The per-pixel
 * call then only follows the chosen way.
 */
#include "platform/gdi/BlitSource.h"

bool IsMonochrome(const GdiBitmap& bitmap) { return bitmap.BitsPerPixel == 1 && !bitmap.IsDIBSection; }

BlitSource::BlitSource(const GdiBitmap& source, const GdiBitmap& dest, const DcColors& colors)
    : Source(FormatOf(source)), Dest(FormatOf(dest)) {
    const bool monoSource = IsMonochrome(source), monoDest = IsMonochrome(dest);
    if ((monoSource && monoDest) || (!monoSource && !monoDest && SameFormat(Source, Dest))) {
        Way = Road::Identity;
    } else if (monoSource) {
        // This test precedes the IsIndexed one, so a monochrome source takes the DCs' colours, not
        // those of a colour table.
        Way = Road::Table;
        Values[0] = Dest.ValueOf(colors.DestText);
        Values[1] = Dest.ValueOf(colors.DestBackground);
    } else if (monoDest) {
        Way = Road::ToMonochrome;
        BackgroundValue = Source.ValueOf(colors.SourceBackground);
    } else if (Source.IsIndexed()) {
        Way = Road::Table;
        // At most 8 bits are expected here: 256 entries fill Values exactly.
        for (uint32_t value = 0; value < (1u << Source.BitsPerPixel); ++value)
            Values[value] = Dest.ValueOf(Source.ColorOf(value));
    } else if (Dest.IsIndexed()) {
        Way = Road::DirectToIndexed;
        Nearest.emplace(Dest.Table, Dest.TableSize);
    } else {
        Way = Road::DirectToDirect;
    }
}
