// The metafile graphic: held as its bytes after its header is checked.
#include "platform/vcl/Metafile.h"
#include "tests/platform/codecs/StreamFixture.h"
#include <gtest/gtest.h>

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); }
// Low word first, which together with Put16 gives little-endian order.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { Put16(b, at, uint16_t(v)); Put16(b, at + 2, uint16_t(v >> 16)); }

// An 18-byte header and 6 bytes of zeros. The header's own length is counted in 16-bit words, so 9
// is right, and the total at byte 6 is 24 / 2 = 12 words.
std::vector<uint8_t> Standard(uint16_t type = 1, uint16_t words = 9, uint16_t version = 0x300) {
    std::vector<uint8_t> b(18 + 6, 0);
    Put16(b, 0, type);
    Put16(b, 2, words);
    Put16(b, 4, version);
    Put32(b, 6, 12);
    return b;
}

// Puts a 22-byte header in front of a standard metafile. Only its key is set; its other fields
// stay 0, and the file must still load.
std::vector<uint8_t> Placeable() {
    std::vector<uint8_t> b(22, 0);
    Put32(b, 0, 0x9AC6CDD7);
    const auto standard = Standard();
    b.insert(b.end(), standard.begin(), standard.end());
    return b;
}

// The first record has type 1, its length at byte 4 and the signature at byte 40. The default
// length of 108 fits in the 120 bytes.
std::vector<uint8_t> Enhanced(uint32_t signature = 0x464D4520, uint32_t size = 108) {
    std::vector<uint8_t> b(120, 0);
    Put32(b, 0, 1);
    Put32(b, 4, size);
    Put32(b, 40, signature);
    return b;
}

struct MetafileCase {
    const char* name;
    std::vector<uint8_t> (*make)();
    bool valid;
};

class MetafileHeaders : public ::testing::TestWithParam<MetafileCase> {};

TEST_P(MetafileHeaders, HeaderDecides) {
    const auto bytes = GetParam().make();
    TMetafile metafile;
    if (GetParam().valid) {
        metafile.LoadFromStream(*StreamOf(bytes));
        EXPECT_FALSE(metafile.Empty());
        TMemoryStream out;
        metafile.SaveToStream(out);
        // Saving must give back the same bytes, with the leading header of a placeable file
        // included.
        EXPECT_EQ(BytesOf(out), bytes);
        return;
    }
    try {
        metafile.LoadFromStream(*StreamOf(bytes));
        // Leaves the test at once, so the check for an empty graphic runs only after the expected
        // exception.
        FAIL() << "loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Metafile is not valid");
    }
    EXPECT_TRUE(metafile.Empty());
}

// Each false case breaks one condition. PlaceableAlone keeps 24 bytes, only 2 of them after the
// first header. A record length of 40 ends before the signature at byte 40, and 4096 runs past the
// 120 bytes present. Bitmap is 18 bytes long, enough for a standard header, so its first word has
// to give it away.
INSTANTIATE_TEST_SUITE_P(Metafile, MetafileHeaders, ::testing::Values(
    MetafileCase{"Standard", [] { return Standard(); }, true},
    MetafileCase{"StandardOnDisk", [] { return Standard(2, 9, 0x100); }, true},
    MetafileCase{"Placeable", Placeable, true},
    MetafileCase{"Enhanced", [] { return Enhanced(); }, true},
    MetafileCase{"Empty", [] { return std::vector<uint8_t>{}; }, false},
    MetafileCase{"PlaceableAlone", [] { auto b = Placeable(); b.resize(24); return b; }, false},
    MetafileCase{"StandardWrongVersion", [] { return Standard(1, 9, 0x200); }, false},
    MetafileCase{"StandardWrongSize", [] { return Standard(1, 8, 0x300); }, false},
    MetafileCase{"StandardTruncated", [] { auto b = Standard(); b.resize(10); return b; }, false},
    MetafileCase{"EnhancedWithoutSignature", [] { return Enhanced(0x20202020); }, false},
    MetafileCase{"EnhancedRecordTooShort", [] { return Enhanced(0x464D4520, 40); }, false},
    MetafileCase{"EnhancedRecordPastTheEnd", [] { return Enhanced(0x464D4520, 4096); }, false},
    MetafileCase{"Bitmap", [] { return std::vector<uint8_t>{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }, false}),
    [](const ::testing::TestParamInfo<MetafileCase>& info) { return std::string(info.param.name); });

}  // namespace
