// Feeds arbitrary bytes to the BMP reader; what it reads must write back and read again unchanged.
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/SysUtils.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const TDibImage image = DecodeBitmapFile(data, size);
        const std::vector<uint8_t> file = EncodeBitmapFile(image);
        const TDibImage again = DecodeBitmapFile(file.data(), file.size());
        if (again.Pixels != image.Pixels || again.Width != image.Width || again.Height != image.Height)
            std::abort();
    } catch (const Exception&) {
        // Malformed and oversized files end in their messages.
    }
    return 0;
}
