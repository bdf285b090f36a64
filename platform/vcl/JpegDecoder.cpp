// JPEG decompression into a device-independent image. The work is split in jump-protected steps so
// that the size check and the pixel buffer, which are C++ work, happen between them: the header is
// read and its size checked, libjpeg makes its working buffers within its memory cap, and only then
// are the pixel rows made.
#include "platform/vcl/JpegCodec.h"
#include "platform/vcl/JpegError.h"

namespace {

struct TDecompression {
    jpeg_decompress_struct Info;
    TJpegErrorManager Errors;
    bool Created = false;
};

class TDecompressionOwner {
public:
    TDecompressionOwner() : FJob{} {}
    ~TDecompressionOwner() {
        if (FJob.Created) jpeg_destroy_decompress(&FJob.Info);
    }
    TDecompression& Job() { return FJob; }

private:
    TDecompression FJob;
};

void Check(int failure) {
    if (failure != 0) RaiseJpegError(failure);
}

// Step one: the header. No C++ object with a destructor lives here.
int ReadHeader(TDecompression& job, const uint8_t* data, size_t size) {
    job.Info.err = InitJpegErrorManager(job.Errors);
    if (setjmp(job.Errors.Escape)) return job.Errors.Base.msg_code;
    job.Created = true;   // the zeroed object is safe to destroy even if creation fails part way
    jpeg_create_decompress(&job.Info);
    job.Info.mem->max_memory_to_use = JpegMemoryLimit;
    jpeg_mem_src(&job.Info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&job.Info, TRUE);
    return 0;
}

void ChooseOutput(jpeg_decompress_struct& info, TJpegTarget target) {
    info.scale_num = 1;
    info.scale_denom = 1;
    info.do_block_smoothing = TRUE;
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    if (grey || target == TJpegTarget::Palette) {
        info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = JpegPaletteColors;
    } else {
        // Straight into the rows of a device-independent image.
        info.out_color_space = JCS_EXT_BGR;
    }
}

// Step two: libjpeg's working buffers (and the colour quantiser's first pass). No C++ object with a
// destructor lives here.
int Start(TDecompression& job) {
    if (setjmp(job.Errors.Escape)) return job.Errors.Base.msg_code;
    jpeg_start_decompress(&job.Info);
    return 0;
}

// Step three: the pixels, into rows made for the announced size. No C++ object with a destructor.
int ReadPixels(TDecompression& job, TDibImage& image) {
    if (setjmp(job.Errors.Escape)) return job.Errors.Base.msg_code;
    while (job.Info.output_scanline < job.Info.output_height) {
        JSAMPROW row = image.Row(int32_t(job.Info.output_scanline));
        jpeg_read_scanlines(&job.Info, &row, 1);
    }
    if (job.Info.quantize_colors) {
        const int colors = job.Info.actual_number_of_colors;
        const bool grey = job.Info.out_color_components == 1;
        for (int i = 0; i < colors && i < 256; ++i) {
            const BYTE r = job.Info.colormap[0][i];
            const BYTE g = grey ? r : job.Info.colormap[1][i];
            const BYTE b = grey ? r : job.Info.colormap[2][i];
            image.ColorTable[size_t(i)] = RGBQUAD{b, g, r, 0};
        }
    }
    jpeg_finish_decompress(&job.Info);
    return 0;
}

}  // namespace

TJpegSize ReadJpegSize(const uint8_t* data, size_t size) {
    TDecompressionOwner owner;
    Check(ReadHeader(owner.Job(), data, size));
    return TJpegSize{int32_t(owner.Job().Info.image_width), int32_t(owner.Job().Info.image_height)};
}

TDibImage DecompressJpeg(const uint8_t* data, size_t size, TJpegTarget target) {
    TDecompressionOwner owner;
    TDecompression& job = owner.Job();
    Check(ReadHeader(job, data, size));
    ChooseOutput(job.Info, target);
    const bool palette = job.Info.quantize_colors;
    const int bitsPerPixel = palette ? 8 : 24;
    CheckDibSize(job.Info.image_width, job.Info.image_height, bitsPerPixel);
    Check(Start(job));
    // Full scale: the output size is the announced size.
    TDibImage image = NewDibImage(job.Info.output_width, job.Info.output_height, bitsPerPixel);
    if (palette) image.ColorTable.resize(JpegPaletteColors);
    Check(ReadPixels(job, image));
    if (palette) image.ColorTable.resize(size_t(job.Info.actual_number_of_colors));
    return image;
}
