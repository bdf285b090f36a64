// Feeds arbitrary bytes to the icon reader, for screens of several depths.
#include "platform/vcl/IconCodec.h"
#include "platform/vcl/SysUtils.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int screen : {4, 8, 24}) {
        try {
            const TIconImage icon = ReadIconFile(data, size, screen);
            if (icon.Mask.Width != icon.Color.Width || icon.Mask.Height != icon.Color.Height) std::abort();
        } catch (const Exception&) {
            // Malformed and oversized files end in their messages.
        }
    }
    return 0;
}
