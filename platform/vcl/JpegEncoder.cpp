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
    const TDibImage* Image = nullptr;
    int Quality = 75;
    JSAMPLE* RgbRow = nullptr;          // one row of R,G,B samples
    unsigned char* Output = nullptr;    // malloc'd by libjpeg's memory destination
    unsigned long OutputSize = 0;
};

void BgrToRgb(const uint8_t* bgr, JSAMPLE* rgb, int32_t width) {
    for (int32_t x = 0; x < width; ++x, bgr += 3, rgb += 3) {
        rgb[0] = bgr[2];
        rgb[1] = bgr[1];
        rgb[2] = bgr[0];
    }
}

// Returns 0, or libjpeg's message number after it failed. No C++ object with a destructor lives here.
int RunCompression(TCompression& job) {
    job.Info.err = InitJpegErrorManager(job.Errors);
    if (setjmp(job.Errors.Escape)) return job.Errors.Base.msg_code;
    jpeg_create_compress(&job.Info);
    job.Info.mem->max_memory_to_use = JpegMemoryLimit;
    jpeg_mem_dest(&job.Info, &job.Output, &job.OutputSize);
    job.Info.image_width = JDIMENSION(job.Image->Width);
    job.Info.image_height = JDIMENSION(job.Image->Height);
    job.Info.input_components = 3;
    job.Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&job.Info);
    jpeg_set_quality(&job.Info, job.Quality, TRUE);
    job.Info.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&job.Info, TRUE);
    for (int32_t y = 0; y < job.Image->Height; ++y) {
        BgrToRgb(job.Image->Row(y), job.RgbRow, job.Image->Width);
        JSAMPROW row = job.RgbRow;
        jpeg_write_scanlines(&job.Info, &row, 1);
    }
    jpeg_finish_compress(&job.Info);
    return 0;
}

}  // namespace

std::vector<uint8_t> CompressJpeg(const TDibImage& image, int quality) {
    std::vector<JSAMPLE> rgbRow(size_t(image.Width) * 3);
    TCompression job{};
    job.Image = &image;
    job.Quality = quality;
    job.RgbRow = rgbRow.data();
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
