// BMP and JPEG beside their peers: Bmp of a 4000 x 3000 canvas against a copy of its pixel bytes into
// a fresh buffer; Jpg of a 2000 x 1500 drawing against libjpeg-turbo compressing the same RGB rows
// with the same settings; loading a 4000 x 3000 24-bit BMP against libgd's reader.
#include "painter/Painter.h"
#include "platform/ole/SafeArray.h"
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/DibBitmap.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/Variants.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gd.h>
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace {

// The object is adopted as it comes from new, with no AddRef, and the destructor gives up that one
// reference with Release. Copying is deleted because two holders would release the same reference
// twice.
class PainterRef {
public:
    PainterRef() : FPainter(new TPainter()) {}
    ~PainterRef() { FPainter->Release(); }
    PainterRef(const PainterRef&) = delete;
    PainterRef& operator=(const PainterRef&) = delete;
    IPainter* operator->() const { return FPainter; }

private:
    IPainter* FPainter;
};

// The caller owns the returned VARIANT and clears it after its last use, as Draw does with both
// colours.
VARIANT Colour(const char* name) { return VariantFromAnsi(name); }

// A canvas with figures over all of it, so that the encoders see edges and flat areas.
void Draw(PainterRef& p, int32_t width, int32_t height) {
    p->CreateImage(width, height);
    VARIANT navy = Colour("navy"), orange = Colour("orange");
    p->Set_BrushColor(navy);
    for (int32_t i = 0; i < 20; ++i) {
        // For a 2000 x 1500 image the last ellipse (i = 19) spans x 1520 to 1920 and y 950 to
        // 1325, so the row of overlapping figures stays inside the canvas.
        VARIANT left = VariantFromInt32(i * width / 25);
        p->Ellipse(left, i * height / 30, i * width / 25 + width / 5, i * height / 30 + height / 4);
    }
    p->Set_PenColor(orange);
    p->Set_PenWidth(5);
    for (int32_t i = 0; i < 40; ++i) {
        // Each line drops from the left edge and ends as far above the bottom on the right: at
        // height 1500, i = 10 runs from y 375 to y 1124. They all cross near the centre, which
        // gives the encoder many slanted edges.
        p->MoveTo(0, i * height / 40);
        p->LineTo(width - 1, height - 1 - i * height / 40);
    }
    VariantClear(&navy);
    VariantClear(&orange);
}

void OursBmpOfCanvas(benchmark::State& state) {
    PainterRef p;
    p->CreateImage(4000, 3000);
    for (auto _ : state) {
        // Left uninitialised because Get_Bmp fills it as an out parameter. The VariantClear below
        // belongs to the timed work, and without it every iteration would leave another whole file
        // in memory.
        VARIANT bytes;
        p->Get_Bmp(&bytes);
        benchmark::DoNotOptimize(bytes.parray);
        VariantClear(&bytes);
    }
}
BENCHMARK(OursBmpOfCanvas)->Unit(benchmark::kMillisecond);

// The BMP writer alone: the canvas's file into a fresh buffer, without the byte array around it.
void OursBmpFileOfCanvas(benchmark::State& state) {
    TBitmap bitmap;
    bitmap.SetSize(4000, 3000);
    for (auto _ : state) {
        // WriteBitmapFileTo receives a bare pointer and no length, so the buffer must have the
        // BitmapFileSize of this same bitmap. Plain new[] leaves the bytes unset, which keeps a
        // zero fill out of the timing while still counting the first touch of new pages.
        std::unique_ptr<uint8_t[]> target(new uint8_t[size_t(BitmapFileSize(bitmap))]);
        WriteBitmapFileTo(bitmap, target.get());
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(OursBmpFileOfCanvas)->Unit(benchmark::kMillisecond);

void MemcpyOfCanvasPixels(benchmark::State& state) {
    // 12000 is 4000 pixels of 3 bytes, already a multiple of 4, so the rows need no padding and
    // the copy moves 36,000,000 bytes. Filling the vector here touches the source pages before
    // timing begins.
    const std::vector<uint8_t> pixels(size_t(12000) * 3000, 0xFF);
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> target(new uint8_t[pixels.size()]);
        std::memcpy(target.get(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyOfCanvasPixels)->Unit(benchmark::kMillisecond);

void OursJpgOfDrawing(benchmark::State& state) {
    PainterRef p;
    // The drawing is made once, outside the loop, so only the encoding and the release of its
    // result are timed.
    Draw(p, 2000, 1500);
    for (auto _ : state) {
        VARIANT bytes;
        p->Get_Jpg(75, &bytes);
        benchmark::DoNotOptimize(bytes.parray);
        VariantClear(&bytes);
    }
}
BENCHMARK(OursJpgOfDrawing)->Unit(benchmark::kMillisecond);

// The JPEG graphic alone: the drawing's bitmap compressed, without the byte array around it.
void OursJpegFileOfDrawing(benchmark::State& state) {
    PainterRef p;
    Draw(p, 2000, 1500);
    VARIANT bmp;
    p->Get_Bmp(&bmp);
    TMemoryStream stream;
    // The array has one dimension of bytes, so cElements is the file's length. The variant can be
    // cleared right after this, since the bitmap is loaded from the stream and not from the array.
    stream.WriteBuffer(bmp.parray->pvData, bmp.parray->rgsabound[0].cElements);
    VariantClear(&bmp);
    // Writing leaves the position at the end of the data; without the rewind the load would find
    // no file.
    stream.SetPosition(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    bitmap.SetPixelFormat(pfDevice);   // the canvas's own format, as Jpg sees it
    for (auto _ : state) {
        // A new object for each iteration, so that no compressed result carries over to the next
        // one.
        TJPEGImage jpeg;
        jpeg.SetCompressionQuality(75);
        jpeg.Compress(bitmap);
        benchmark::DoNotOptimize(jpeg.Width());
    }
}
BENCHMARK(OursJpegFileOfDrawing)->Unit(benchmark::kMillisecond);

void LibjpegOfDrawing(benchmark::State& state) {
    // The same drawing's rows as R, G, B bytes, made once.
    TBitmap bitmap;
    {
        PainterRef p;
        Draw(p, 2000, 1500);
        VARIANT bmp;
        p->Get_Bmp(&bmp);
        TMemoryStream stream;
        stream.WriteBuffer(bmp.parray->pvData, bmp.parray->rgsabound[0].cElements);
        stream.SetPosition(0);
        bitmap.LoadFromStream(stream);
        VariantClear(&bmp);
    }
    // Asking for 24 bits fixes three bytes per pixel in B, G, R order, whatever format the loaded
    // bitmap has.
    const TDibImage bgr = DibImageOf(bitmap, 24);
    std::vector<JSAMPLE> rgb(size_t(bgr.Width) * 3 * size_t(bgr.Height));
    // The index 2 - c turns B, G, R into R, G, B: c = 0 reads byte 2 of the pixel. The target is
    // packed without row padding, so pixel x = 2 of row y = 1 starts at (2000 + 2) * 3 = 6006,
    // while Row(y) takes care of the source's stride.
    for (int32_t y = 0; y < bgr.Height; ++y)
        for (int32_t x = 0; x < bgr.Width; ++x)
            for (int c = 0; c < 3; ++c) rgb[(size_t(y) * size_t(bgr.Width) + size_t(x)) * 3 + size_t(c)] = bgr.Row(y)[x * 3 + 2 - c];
    for (auto _ : state) {
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        // The error manager has to be in place before jpeg_create_compress, which may already
        // report through it. The standard one ends the process on a fatal error, so no call below
        // checks for failure.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        // A null pointer and a zero size make jpeg_mem_dest allocate and grow the buffer itself;
        // the caller must release it with free.
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &out, &size);
        info.image_width = JDIMENSION(bgr.Width);
        info.image_height = JDIMENSION(bgr.Height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space, so that is set first. They also reset the quality
        // and the DCT method, so both of those must be set afterwards.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 75, TRUE);
        info.dct_method = JDCT_FLOAT;
        jpeg_start_compress(&info, TRUE);
        // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the
        // next packed row.
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = rgb.data() + size_t(info.next_scanline) * size_t(bgr.Width) * 3;
            jpeg_write_scanlines(&info, &row, 1);
        }
        // Finishing flushes the last data and stores the final buffer address in out. Destroying
        // the compressor does not free that buffer.
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
}
BENCHMARK(LibjpegOfDrawing)->Unit(benchmark::kMillisecond);

// A 4000 x 3000 24-bit BMP file with varied rows.
std::vector<uint8_t> LargeBmp() {
    TDibImage image;
    image.Width = 4000;
    image.Height = 3000;
    image.BitsPerPixel = 24;
    // Stride needs the width and depth, so they are assigned first; the pixels come to 12000 *
    // 3000 bytes.
    image.Pixels.resize(image.Stride() * 3000);
    // Keeps bits 13 to 20 of the product, so neighbouring bytes differ: index 0 gives 0, index 1
    // gives 187 and index 2 gives 119.
    for (size_t i = 0; i < image.Pixels.size(); ++i) image.Pixels[i] = uint8_t((i * 2654435761u) >> 13);
    return EncodeBitmapFile(image);
}

void OursLoadBmp(benchmark::State& state) {
    const std::vector<uint8_t> file = LargeBmp();
    TMemoryStream stream;
    stream.WriteBuffer(file.data(), int64_t(file.size()));
    for (auto _ : state) {
        // Each load moves the position past the file, so it is rewound every time. The bitmap is
        // destroyed inside the loop, as the gd image is in the peer.
        stream.SetPosition(0);
        TBitmap bitmap;
        bitmap.LoadFromStream(stream);
        benchmark::DoNotOptimize(bitmap.Handle());
    }
}
BENCHMARK(OursLoadBmp)->Unit(benchmark::kMillisecond);

void LibgdLoadBmp(benchmark::State& state) {
    std::vector<uint8_t> file = LargeBmp();
    for (auto _ : state) {
        // gd stores a true-colour pixel as an int, so its rows take 16000 bytes against the file's
        // 12000.
        gdImagePtr image = gdImageCreateFromBmpPtr(int(file.size()), file.data());
        benchmark::DoNotOptimize(image);
        gdImageDestroy(image);
    }
}
BENCHMARK(LibgdLoadBmp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
