// Plays a scene of drawing calls (the text format of the reference renderer's scenes) on a 24-bit
// bitmap through the drawing primitives, and reads and writes the compact text form of images that the
// pixel comparisons keep as expectations.
#pragma once
#include "platform/gdi/GdiObjects.h"
#include <memory>
#include <string>
#include <vector>

namespace rastertest {

// A 24-bit bitmap with a DC selected into it, and the pens and brushes that a scene makes.
struct Canvas {
    Canvas(int width, int height, int bitsPerPixel = 24);
    GdiBitmap Bitmap;
    DeviceContext Dc;
    std::vector<std::unique_ptr<GdiPen>> Pens;
    std::vector<std::unique_ptr<GdiBrush>> Brushes;
    void UsePen(UINT style, int width, COLORREF color);
    void UseSolidBrush(COLORREF color);
    void UseHatchBrush(int hatch, COLORREF color);
    void UseNullBrush();
    // 0xRRGGBB of a pixel of a 24-bit canvas.
    uint32_t Rgb(int x, int y) const;
};

// Runs the scene's lines; throws std::runtime_error on a line it cannot read.
std::unique_ptr<Canvas> RunScene(const std::string& sceneText);

struct TextImage {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;   // 0xRRGGBB, rows top-down
};
TextImage ParseTextImage(const std::string& text);
std::string FormatTextImage(const TextImage& image);
TextImage Capture(const Canvas& canvas);

std::string ReadFile(const std::string& path);

}  // namespace rastertest
