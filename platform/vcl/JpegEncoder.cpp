// JPEG compression of a 24-bit image.
#include "platform/vcl/JpegCodec.h"
#include "platform/vcl/JpegError.h"
#include <cstdlib>
#include <cstring>

namespace {

// Everything the jump-protected part touches, owned by the caller.
struct TCompression {
    jpeg_compress_struct Info;
    TJpegErrorManager Errors;
    int32_t Width = 0;
    int32_t Height = 0;
    TJpegRowSource Rows = nullptr;
    const void* Context = nullptr;
    int Quality = 75;
    uint8_t* BgrRow = nullptr;          // one row as the source gives it
    JSAMPLE* RgbRow = nullptr;          // the same as R,G,B samples
    unsigned char* Output = nullptr;    // malloc'd by libjpeg's memory destination
    unsigned long OutputSize = 0;
};

// One row of B,G,R pixels as R,G,B. Each pixel is loaded as a word and byte-swapped, which gives
// X,R,G,B; stored one byte early, its X lands on the previous pixel's blue, so pixels go from the
// right: every later store mends the byte the one before it spoilt. rgb has one byte of room in front.
void BgrToRgb(const uint8_t* bgr, JSAMPLE* rgb, int32_t width) {
    if (width <= 0) return;
    const int32_t last = width - 1;
    // The last pixel is not read as a word: its fourth byte may lie past the row.
    rgb[last * 3] = bgr[last * 3 + 2];
    rgb[last * 3 + 1] = bgr[last * 3 + 1];
    rgb[last * 3 + 2] = bgr[last * 3];
    for (int32_t x = last - 1; x >= 0; --x) {
        uint32_t word;
        std::memcpy(&word, bgr + x * 3, 4);
        word = __builtin_bswap32(word);
        std::memcpy(rgb + x * 3 - 1, &word, 4);
    }
}

// Returns 0, or libjpeg's message number after it failed. No C++ object with a destructor lives here.
int RunCompression(TCompression& job) {
    job.Info.err = InitJpegErrorManager(job.Errors);
    if (setjmp(job.Errors.Escape)) return job.Errors.Base.msg_code;
    jpeg_create_compress(&job.Info);
    job.Info.mem->max_memory_to_use = JpegMemoryLimit;
    jpeg_mem_dest(&job.Info, &job.Output, &job.OutputSize);
    job.Info.image_width = JDIMENSION(job.Width);
    job.Info.image_height = JDIMENSION(job.Height);
    job.Info.input_components = 3;
    job.Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&job.Info);
    jpeg_set_quality(&job.Info, job.Quality, TRUE);
    job.Info.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&job.Info, TRUE);
    for (int32_t y = 0; y < job.Height; ++y) {
        job.Rows(job.Context, y, job.BgrRow);
        BgrToRgb(job.BgrRow, job.RgbRow, job.Width);
        JSAMPROW row = job.RgbRow;
        jpeg_write_scanlines(&job.Info, &row, 1);
    }
    jpeg_finish_compress(&job.Info);
    return 0;
}

}  // namespace

std::vector<uint8_t> CompressJpeg(int32_t width, int32_t height, TJpegRowSource rows, const void* context,
                                  int quality) {
    std::vector<uint8_t> bgrRow(size_t(width) * 3);
    std::vector<JSAMPLE> rgbRow(size_t(width) * 3 + 1);
    TCompression job{};
    job.Width = width;
    job.Height = height;
    job.Rows = rows;
    job.Context = context;
    job.Quality = quality;
    job.BgrRow = bgrRow.data();
    job.RgbRow = rgbRow.data() + 1;
    const int failure = RunCompression(job);
    jpeg_destroy_compress(&job.Info);
    std::vector<uint8_t> bytes;
    if (failure == 0) {
        try {
            bytes.assign(job.Output, job.Output + job.OutputSize);
        } catch (...) {
            std::free(job.Output);
            throw;
        }
    }
    std::free(job.Output);
    if (failure != 0) RaiseJpegError(failure);
    return bytes;
}

std::vector<uint8_t> CompressJpeg(const TDibImage& image, int quality) {
    return CompressJpeg(
        image.Width, image.Height,
        [](const void* context, int32_t y, uint8_t* bgr) noexcept {
            const auto& source = *static_cast<const TDibImage*>(context);
            std::memcpy(bgr, source.Row(y), size_t(source.Width) * 3);
        },
        &image, quality);
}
