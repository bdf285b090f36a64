// Icons made at test time with masks, at depths 4, 8 and 32: gdk-pixbuf's icon reader sees the same
// colours where the icon is opaque and transparency where our mask keeps the screen.
#include "platform/vcl/IconCodec.h"
#include "tests/peers/PeerReaders.h"
#include "tests/platform/codecs/IconFixture.h"
#include <gtest/gtest.h>

namespace {

TIconFixtureEntry Masked(uint16_t bits) {
    TIconFixtureEntry e;
    e.Width = e.Height = 32;
    e.BitsPerPixel = bits;
    if (bits <= 8)
        for (int i = 0; i < (1 << bits); ++i) e.Colors.push_back(RGBQUAD{BYTE(i * 13), BYTE(200 - i), BYTE(i * 5), 0});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // A ring of transparency around an opaque middle, with a few holes inside.
            const bool transparent = x < 4 || y < 4 || x > 27 || y > 27 || (x + y) % 9 == 0;
            e.Transparent.push_back(uint8_t(transparent));
            const uint32_t index = uint32_t(x + y * 3) % (bits <= 8 ? (1u << bits) : 256u);
            // 32-bit entries carry their transparency in alpha as well, as such icons do.
            e.Pixels.push_back(bits <= 8 ? index
                                         : (transparent ? 0u : 0xFF000000u) | (index << 16) | ((255 - index) << 8) | (index / 2));
        }
    return e;
}

class IconPeer : public ::testing::TestWithParam<uint16_t> {};

TEST_P(IconPeer, PixbufSeesOurColoursAndMask) {
    const auto file = BuildIconFile({Masked(GetParam())});
    const TIconImage icon = ReadIconFile(file.data(), file.size(), 32);
    const auto peer = ReadWithPixbuf(file);
    ASSERT_TRUE(peer.has_value());
    ASSERT_EQ(peer->Width, 32);
    ASSERT_EQ(peer->Height, 32);
    int transparent = 0;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const bool keepsScreen = (icon.Mask.Row(y)[x / 8] >> (7 - x % 8)) & 1;
            const TRgba seen = peer->At(x, y);
            if (keepsScreen) {
                ++transparent;
                EXPECT_EQ(seen.A, 0) << x << "," << y;
                continue;
            }
            EXPECT_EQ(seen.A, 255) << x << "," << y;
            const TRgba ours = ColorAt(icon.Color, x, y);
            EXPECT_EQ(ours.R, seen.R);
            EXPECT_EQ(ours.G, seen.G);
            EXPECT_EQ(ours.B, seen.B);
        }
    EXPECT_GT(transparent, 400);
}

INSTANTIATE_TEST_SUITE_P(Icon, IconPeer, ::testing::Values(4, 8, 32));

}  // namespace
