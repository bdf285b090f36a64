// Icon files: the directory, the entry the platform shows, and that entry's colour image and mask.
#pragma once
#include "platform/vcl/DibImage.h"
#include <cstddef>
#include <cstdint>

struct TIconImage {
    // The entry's colour image at its own depth (1, 4, 8, 24 or 32 bits; a 32-bit image's alpha is
    // not used).
    TDibImage Color;
    // 1 bit per pixel, same size: 1 where the icon is transparent (the screen is kept), 0 where its
    // colour replaces the screen.
    TDibImage Mask;
};

// Reads an icon file and the entry that a screen of this depth shows: the first 32 x 32 entry of the
// greatest depth the screen can show, else the first entry. Anything that is not a well-formed icon,
// an entry holding a PNG image included, fails with EInvalidGraphic "Icon image is not valid"; an
// image larger than the platform's limits with EOutOfResources.
TIconImage ReadIconFile(const uint8_t* data, size_t size, int screenBitsPerPixel);
