// How a blit turns a source pixel value into a value of the destination's format. A monochrome
// device-dependent bitmap stands for the DCs' colours: as a source its 0 bits give the destination
// DC's text colour and its 1 bits the destination's background colour; as a destination it takes 1
// where the source pixel has the source DC's background colour and 0 elsewhere. Every other pair goes
// to the nearest colour.
#pragma once
#include "platform/gdi/NearestColor.h"
#include "platform/gdi/PixelFormat.h"
#include <array>
#include <optional>

bool IsMonochrome(const GdiBitmap& bitmap);

class BlitSource {
public:
    // Both bitmaps must outlive the object and keep their formats.
    struct DcColors {
        COLORREF DestText, DestBackground, SourceBackground;
    };
    BlitSource(const GdiBitmap& source, const GdiBitmap& dest, const DcColors& colors);
    bool IsIdentity() const { return Way == Road::Identity; }
    uint32_t operator()(uint32_t value) {
        switch (Way) {
        case Road::Identity: return value;
        case Road::Table: return Values[value & 0xFF];
        case Road::ToMonochrome: return value == BackgroundValue ? 1 : 0;
        case Road::DirectToDirect: return PackColor(Dest.Direct, UnpackColor(Source.Direct, value));
        case Road::DirectToIndexed: return Nearest->Find(UnpackColor(Source.Direct, value));
        }
        return value;
    }

private:
    enum class Road { Identity, Table, ToMonochrome, DirectToDirect, DirectToIndexed };
    PixelFormat Source, Dest;
    Road Way = Road::Identity;
    std::array<uint32_t, 256> Values{};   // an indexed source's values in the destination
    uint32_t BackgroundValue = 0;
    std::optional<NearestIndexCache> Nearest;
};
