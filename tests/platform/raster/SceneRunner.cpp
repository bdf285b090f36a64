/*
 * Plays scene text on a canvas and converts the result to and from a text form of images. RunScene
 * strips comments, creates the canvas and passes each drawing or state command to RunLine, which
 * calls the drawing functions on the canvas's device context. Pen, brush, modes and current
 * position live in that context, so a line's effect depends on the lines before it. Capture copies
 * the finished bitmap into a TextImage, which FormatTextImage writes as text; ParseTextImage reads
 * such text back for comparison.
 */
#include "SceneRunner.h"
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace rastertest {

Canvas::Canvas(int width, int height, int bitsPerPixel) {
    Bitmap.Width = width;
    Bitmap.Height = height;
    Bitmap.BitsPerPixel = bitsPerPixel;
    Bitmap.IsDIBSection = true;
    // All bits set means white in every depth: in a true-colour bitmap directly, in an indexed one
    // through the last entry of the ramp below.
    Bitmap.Pixels.assign(Bitmap.Stride() * size_t(height), 0xFF);
    if (bitsPerPixel <= 8) {
        Bitmap.ColorTable.resize(size_t(1) << bitsPerPixel);
        for (size_t i = 0; i < Bitmap.ColorTable.size(); ++i) {
            // Spreads the greys evenly from black to white: steps of 255 for 1 bit, 17 for 4 bits,
            // and v equal to i for 8 bits.
            const BYTE v = BYTE(i * 255 / (Bitmap.ColorTable.size() - 1));
            Bitmap.ColorTable[i] = {v, v, v, 0};
        }
    }
    // The context points into this same object, so a canvas has to stay at its address while it is
    // drawn on; RunScene hands it out by unique_ptr.
    Dc.Bitmap = &Bitmap;
    UsePen(PS_SOLID, 1, RGB(0, 0, 0));
    UseSolidBrush(RGB(255, 255, 255));
}

void Canvas::UsePen(UINT style, int width, COLORREF color) {
    auto pen = std::make_unique<GdiPen>();
    pen->Style = style;
    pen->Width = width;
    pen->Color = color;
    Dc.Pen = pen.get();
    // Earlier pens stay alive until the canvas goes, so a pointer saved from Dc.Pen remains valid
    // after another pen is chosen. Brushes are kept the same way.
    Pens.push_back(std::move(pen));
}

void Canvas::UseSolidBrush(COLORREF color) {
    auto brush = std::make_unique<GdiBrush>();
    brush->Style = BS_SOLID;
    brush->Color = color;
    Dc.Brush = brush.get();
    Brushes.push_back(std::move(brush));
}

void Canvas::UseHatchBrush(int hatch, COLORREF color) {
    UseSolidBrush(color);
    Dc.Brush->Style = BS_HATCHED;
    Dc.Brush->Hatch = hatch;
}

void Canvas::UseNullBrush() {
    UseSolidBrush(0);
    Dc.Brush->Style = BS_NULL;
}

uint32_t Canvas::Rgb(int x, int y) const {
    const uint8_t* p = Bitmap.Row(y) + 3 * size_t(x);
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

namespace {

// Takes RRGGBB digits and swaps them into COLORREF order: "FF8000" becomes 0x0080FF.
COLORREF ParseColour(const std::string& hex) {
    const uint32_t v = uint32_t(std::stoul(hex, nullptr, 16));
    return RGB(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
}

std::vector<POINT> ReadPoints(std::istringstream& in) {
    int count = 0;
    in >> count;
    // A negative count gives no points. Missing coordinates leave the stream failed, which RunLine
    // checks at its end.
    std::vector<POINT> points(size_t(std::max(count, 0)));
    for (POINT& p : points) in >> p.x >> p.y;
    return points;
}

void RunLine(Canvas& c, const std::string& command, std::istringstream& in) {
    HDC dc = &c.Dc;
    int v[8] = {};
    if (command == "fill") {
        std::string colour;
        in >> colour;
        // Filling must not change the scene's current brush, so it is put back after the blit; the
        // temporary one stays owned by the canvas.
        GdiBrush* previous = dc->Brush;
        c.UseSolidBrush(ParseColour(colour));
        PatBlt(dc, 0, 0, c.Bitmap.Width, c.Bitmap.Height, PATCOPY);
        dc->Brush = previous;
    } else if (command == "pen") {
        int style = 0, width = 0;
        std::string colour;
        in >> style >> width >> colour;
        c.UsePen(UINT(style), width, ParseColour(colour));
    } else if (command == "brush") {
        std::string kind, colour;
        in >> kind;
        if (kind == "solid") {
            in >> colour;
            c.UseSolidBrush(ParseColour(colour));
        } else if (kind == "null") {
            c.UseNullBrush();
        } else {
            // Any kind other than "solid" and "null" is read as a hatch, with its number before
            // the colour.
            int hatch = 0;
            in >> hatch >> colour;
            c.UseHatchBrush(hatch, ParseColour(colour));
        }
    } else if (command == "bk") {
        std::string mode, colour;
        in >> mode >> colour;
        // Any word but "opaque" selects transparent, just as any fill mode but "winding" below
        // selects alternate.
        dc->BkMode = mode == "opaque" ? OPAQUE : TRANSPARENT;
        dc->BkColor = ParseColour(colour);
    } else if (command == "rop2") {
        in >> dc->Rop2;
    } else if (command == "polyfill") {
        std::string mode;
        in >> mode;
        dc->PolyFillMode = mode == "winding" ? WINDING : ALTERNATE;
    } else if (command == "moveto" || command == "lineto") {
        in >> v[0] >> v[1];
        if (command == "moveto") MoveToEx(dc, v[0], v[1], nullptr);
        else LineTo(dc, v[0], v[1]);
    } else if (command == "rectangle" || command == "ellipse" || command == "fillrect" || command == "framerect") {
        in >> v[0] >> v[1] >> v[2] >> v[3];
        const RECT r{v[0], v[1], v[2], v[3]};
        if (command == "rectangle") Rectangle(dc, v[0], v[1], v[2], v[3]);
        else if (command == "ellipse") Ellipse(dc, v[0], v[1], v[2], v[3]);
        else if (command == "fillrect") FillRect(dc, &r, dc->Brush);
        else FrameRect(dc, &r, dc->Brush);
    } else if (command == "arc" || command == "chord" || command == "pie") {
        for (int& x : v) in >> x;
        // The three functions share one signature: four numbers for the bounding box, then two
        // points that set the start and end directions.
        auto f = command == "arc" ? Arc : command == "chord" ? Chord : Pie;
        f(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } else if (command == "roundrect") {
        for (int i = 0; i < 6; ++i) in >> v[i];
        RoundRect(dc, v[0], v[1], v[2], v[3], v[4], v[5]);
    } else if (command == "polyline" || command == "polygon" || command == "polybezier" || command == "polybezierto") {
        const auto p = ReadPoints(in);
        if (command == "polyline") Polyline(dc, p.data(), int(p.size()));
        else if (command == "polygon") Polygon(dc, p.data(), int(p.size()));
        else if (command == "polybezier") PolyBezier(dc, p.data(), DWORD(p.size()));
        else PolyBezierTo(dc, p.data(), DWORD(p.size()));
    } else {
        throw std::runtime_error("scene: unknown command " + command);
    }
    // One check serves all commands, since a failed extraction leaves the stream failed. It runs
    // after the drawing call, but the exception leaves RunScene without returning the canvas.
    if (in.fail()) throw std::runtime_error("scene: bad arguments to " + command);
}

}  // namespace

std::unique_ptr<Canvas> RunScene(const std::string& sceneText) {
    std::istringstream lines(sceneText);
    std::string line;
    std::unique_ptr<Canvas> canvas;
    while (std::getline(lines, line)) {
        // Everything from the hash on is dropped, so a "# tolerance N" line has no effect here and
        // colours are written without a hash.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string command;
        if (!(in >> command)) continue;
        if (command == "size") {
            int w = 0, h = 0;
            in >> w >> h;
            // A later size line starts again with a blank canvas and default pen, brush and modes.
            canvas = std::make_unique<Canvas>(w, h);
            continue;
        }
        if (!canvas) canvas = std::make_unique<Canvas>(100, 100);
        RunLine(*canvas, command, in);
    }
    // A scene without commands still yields a blank canvas of the default size.
    if (!canvas) canvas = std::make_unique<Canvas>(100, 100);
    return canvas;
}

// Text form: "W H", then one line "c RRGGBB" per colour naming it by a character, then the rows.
TextImage ParseTextImage(const std::string& text) {
    std::istringstream in(text);
    TextImage image;
    in >> image.Width >> image.Height;
    std::map<char, uint32_t> colours;
    std::string token;
    std::string line;
    // Consumes the rest of the size line, which the extractions above leave unread.
    std::getline(in, line);
    while (std::getline(in, line)) {
        // A colour line is known by its shape alone, as in "# 000000". An image row eight pixels
        // wide is not mistaken for one because a space is not among the symbols that
        // FormatTextImage uses.
        if (line.size() == 8 && line[1] == ' ') {
            colours[line[0]] = uint32_t(std::stoul(line.substr(2), nullptr, 16));
            continue;
        }
        if (line.empty()) continue;
        for (char ch : line) {
            const auto it = colours.find(ch);
            if (it == colours.end()) throw std::runtime_error("text image: unknown colour character");
            image.Pixels.push_back(it->second);
        }
    }
    // Pixels are addressed as y * Width + x, so the list must fill the rectangle exactly.
    if (image.Pixels.size() != size_t(image.Width) * size_t(image.Height))
        throw std::runtime_error("text image: wrong pixel count");
    return image;
}

std::string FormatTextImage(const TextImage& image) {
    static const std::string symbols = ".#o+*x=@%&abcdefghijklmnpqrstuvwyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$()[]{}<>?";
    std::map<uint32_t, char> names;
    std::ostringstream header, rows;
    header << image.Width << ' ' << image.Height << '\n';
    auto nameOf = [&](uint32_t v) {
        auto it = names.find(v);
        if (it != names.end()) return it->second;
        // White is always a dot; another colour takes the symbol at its order of appearance. If
        // black comes first it gets '#', white then gets '.', and a third colour gets '+', because
        // white uses up a position too.
        const char ch = v == 0xFFFFFF ? '.' : symbols[std::min(names.size() + 1, symbols.size() - 1)];
        names[v] = ch;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%c %06X\n", ch, v);
        header << buffer;
        return ch;
    };
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) rows << nameOf(image.Pixels[size_t(y) * size_t(image.Width) + size_t(x)]);
        rows << '\n';
    }
    // The colour lines are collected while the rows are built, so the two streams can be joined
    // only now.
    return header.str() + rows.str();
}

// Reads through Rgb and therefore needs a 24-bit canvas.
TextImage Capture(const Canvas& canvas) {
    TextImage image;
    image.Width = canvas.Bitmap.Width;
    image.Height = canvas.Bitmap.Height;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) image.Pixels.push_back(canvas.Rgb(x, y));
    return image;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace rastertest
