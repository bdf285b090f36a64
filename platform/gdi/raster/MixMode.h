// The sixteen mix modes of the pen, reduced to one AND and one XOR mask per drawing call.
#pragma once
#include <cstdint>

namespace raster {

// A mix mode with a fixed source value acts on every bit of the destination as one of: clear, set,
// keep or invert. So one AND mask and one XOR mask express it: new = (old & And) ^ Xor.
struct MixMasks {
    uint32_t And = 0;
    uint32_t Xor = 0;
    bool IsCopy(uint32_t valueMask) const { return (And & valueMask) == 0; }
    bool IsNoOp(uint32_t valueMask) const { return (And & valueMask) == valueMask && (Xor & valueMask) == 0; }
    uint32_t Apply(uint32_t old) const { return (old & And) ^ Xor; }
};

// The masks of `rop2` (R2_BLACK..R2_WHITE) for the stored value `source`, limited to the bits of
// `valueMask` (the bits that the pixel format stores); bits outside it are kept. An unknown mode
// behaves as R2_COPYPEN.
MixMasks MixMasksFor(int rop2, uint32_t source, uint32_t valueMask);

}  // namespace raster
