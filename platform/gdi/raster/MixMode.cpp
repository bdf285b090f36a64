#include "platform/gdi/raster/MixMode.h"
#include "platform/gdi/Gdi.h"

namespace raster {
namespace {

// The mode as a function of destination and source words.
uint32_t Combine(int rop2, uint32_t d, uint32_t s) {
    switch (rop2) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(d | s);
    case R2_MASKNOTPEN: return d & ~s;
    case R2_NOTCOPYPEN: return ~s;
    case R2_MASKPENNOT: return s & ~d;
    case R2_NOT: return ~d;
    case R2_XORPEN: return d ^ s;
    case R2_NOTMASKPEN: return ~(d & s);
    case R2_MASKPEN: return d & s;
    case R2_NOTXORPEN: return ~(d ^ s);
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return d | ~s;
    case R2_MERGEPENNOT: return s | ~d;
    case R2_MERGEPEN: return d | s;
    case R2_WHITE: return ~0u;
    default: return s;   // R2_COPYPEN
    }
}

}  // namespace

MixMasks MixMasksFor(int rop2, uint32_t source, uint32_t valueMask) {
    // Evaluating at an all-clear and an all-set destination gives, per bit, the result for d = 0 (the
    // XOR mask) and whether the result follows d (the bits where the two differ: the AND mask).
    const uint32_t atZero = Combine(rop2, 0u, source);
    const uint32_t atOnes = Combine(rop2, ~0u, source);
    MixMasks masks;
    masks.And = (atZero ^ atOnes) | ~valueMask;
    masks.Xor = atZero & valueMask;
    return masks;
}

}  // namespace raster
