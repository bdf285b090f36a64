// A tiny TrueType font made in the test: glyph 0 empty, glyph 1 a filled rectangle 500 x 700 units
// wide and high standing on the baseline, 1000 units per em, ascent 800, descent 200, reached through
// one character map (Unicode or symbol) at one code.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace texttest {

class FontBytes {
public:
    void U16(uint32_t v) {
        Bytes.push_back(uint8_t(v >> 8));
        Bytes.push_back(uint8_t(v));
    }
    void U32(uint32_t v) {
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
    void Zeros(size_t count) { Bytes.insert(Bytes.end(), count, 0); }
    std::vector<uint8_t> Bytes;
};

struct TestFontLayout {
    uint16_t Platform = 3, Encoding = 1;   // 3,1: Unicode; 3,0: symbol
    uint16_t Code = 'A';                   // the code that reaches glyph 1
};

inline std::vector<uint8_t> BuildTestFont(const TestFontLayout& layout) {
    std::map<std::string, std::vector<uint8_t>> tables;
    {
        FontBytes head;
        head.U32(0x00010000);
        head.U32(0x00010000);
        head.U32(0);            // checksum adjustment
        head.U32(0x5F0F3CF5);   // magic
        head.U16(0);            // flags
        head.U16(1000);         // units per em
        head.Zeros(16);         // created, modified
        head.U16(0);            // xMin
        head.U16(0);            // yMin
        head.U16(500);          // xMax
        head.U16(700);          // yMax
        head.U16(0);            // mac style
        head.U16(8);            // lowest readable size
        head.U16(2);            // direction hint
        head.U16(0);            // short offsets in loca
        head.U16(0);            // glyph data format
        tables["head"] = head.Bytes;
    }
    {
        FontBytes hhea;
        hhea.U32(0x00010000);
        hhea.U16(800);
        hhea.U16(uint16_t(-200));
        hhea.U16(0);     // line gap
        hhea.U16(600);   // advance width max
        hhea.U16(0);
        hhea.U16(0);
        hhea.U16(500);   // x max extent
        hhea.U16(1);     // caret slope rise
        hhea.U16(0);
        hhea.U16(0);
        hhea.Zeros(8);
        hhea.U16(0);   // metric data format
        hhea.U16(2);   // advance widths
        tables["hhea"] = hhea.Bytes;
    }
    {
        FontBytes maxp;
        maxp.U32(0x00010000);
        maxp.U16(2);   // glyphs
        maxp.U16(4);   // points
        maxp.U16(1);   // contours
        maxp.U16(0);
        maxp.U16(0);
        maxp.U16(2);   // zones
        maxp.Zeros(16);
        tables["maxp"] = maxp.Bytes;
    }
    {
        FontBytes cmap;
        cmap.U16(0);
        cmap.U16(1);
        cmap.U16(layout.Platform);
        cmap.U16(layout.Encoding);
        cmap.U32(12);
        // Format 4, two segments: the code alone, and the closing 0xFFFF.
        cmap.U16(4);
        cmap.U16(32);   // length
        cmap.U16(0);
        cmap.U16(4);   // segments x 2
        cmap.U16(4);
        cmap.U16(1);
        cmap.U16(0);
        cmap.U16(layout.Code);   // end codes
        cmap.U16(0xFFFF);
        cmap.U16(0);             // reserved
        cmap.U16(layout.Code);   // start codes
        cmap.U16(0xFFFF);
        cmap.U16(uint16_t(1 - layout.Code));   // deltas
        cmap.U16(1);
        cmap.U16(0);   // range offsets
        cmap.U16(0);
        tables["cmap"] = cmap.Bytes;
    }
    {
        FontBytes hmtx;
        hmtx.U16(500);
        hmtx.U16(0);
        hmtx.U16(600);
        hmtx.U16(0);
        tables["hmtx"] = hmtx.Bytes;
    }
    {
        FontBytes glyf;
        glyf.U16(1);   // contours
        glyf.U16(0);
        glyf.U16(0);
        glyf.U16(500);
        glyf.U16(700);
        glyf.U16(3);                                           // last point of the contour
        glyf.U16(0);                                           // no instructions
        for (int i = 0; i < 4; ++i) glyf.Bytes.push_back(1);   // on-curve, 16-bit coordinates
        for (int dx : {0, 500, 0, -500}) glyf.U16(uint16_t(dx));
        for (int dy : {0, 0, 700, 0}) glyf.U16(uint16_t(dy));
        tables["glyf"] = glyf.Bytes;
        FontBytes loca;
        loca.U16(0);
        loca.U16(0);
        loca.U16(uint16_t(glyf.Bytes.size() / 2));
        tables["loca"] = loca.Bytes;
    }
    {
        FontBytes post;
        post.U32(0x00030000);
        post.U32(0);
        post.U16(uint16_t(-100));   // underline position
        post.U16(50);               // underline thickness
        post.Zeros(20);
        tables["post"] = post.Bytes;
        FontBytes name;
        name.U16(0);
        name.U16(0);
        name.U16(6);
        tables["name"] = name.Bytes;
    }

    FontBytes file;
    file.U32(0x00010000);
    file.U16(uint16_t(tables.size()));
    file.U16(128);
    file.U16(3);
    file.U16(uint16_t(tables.size() * 16 - 128));
    uint32_t offset = uint32_t(12 + 16 * tables.size());
    for (const auto& [tag, data] : tables) {   // std::map keeps the tags sorted, as the format asks
        for (char c : tag) file.Bytes.push_back(uint8_t(c));
        file.U32(0);   // checksum: not checked by readers
        file.U32(offset);
        file.U32(uint32_t(data.size()));
        offset += uint32_t((data.size() + 3) & ~size_t(3));
    }
    for (const auto& [tag, data] : tables) {
        file.Bytes.insert(file.Bytes.end(), data.begin(), data.end());
        file.Zeros(((data.size() + 3) & ~size_t(3)) - data.size());
    }
    return file.Bytes;
}

// The font written to a temporary file, removed with the object.
class TestFontFile {
public:
    explicit TestFontFile(const TestFontLayout& layout) {
        char name[] = "/tmp/vt-text-font-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        Path = name;
        const std::vector<uint8_t> bytes = BuildTestFont(layout);
        std::ofstream(Path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    ~TestFontFile() { std::remove(Path.c_str()); }
    TestFontFile(const TestFontFile&) = delete;
    std::string Path;
};

}  // namespace texttest
