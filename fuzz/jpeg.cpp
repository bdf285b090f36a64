// Feeds arbitrary bytes to the JPEG decoder in both layouts; libjpeg's failures must come back as
// exceptions, never end the process.
#include "platform/vcl/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (TJpegTarget target : {TJpegTarget::TrueColor, TJpegTarget::Palette}) {
        try {
            DecompressJpeg(data, size, target);
        } catch (const Exception&) {
            // Malformed and oversized files end in their messages.
        }
    }
    return 0;
}
