// Stand-ins for the BMP codec's stream functions, so that the platform links before the codec is in.
// The codec's own definitions take their place.
#include "platform/vcl/Graphics.h"

__attribute__((weak)) void WriteBitmapFile(TStream&, const TBitmap&) {
    throw EInvalidGraphic("Bitmap image is not valid");
}

__attribute__((weak)) void ReadBitmapFile(TStream&, TBitmap&) {
    throw EInvalidGraphic("Bitmap image is not valid");
}
