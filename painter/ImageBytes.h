// ImageBytes: what the byte roads return, a VT_ARRAY | VT_UI1 of one dimension with lower bound 0
// holding a complete image file.
#pragma once
#include "platform/ole/Variant.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// An array of size bytes that fill writes in place. No bytes (an image without pixels) cannot be
// returned: EVariantError "Invalid variant type conversion".
VARIANT ImageBytes(uint64_t size, const std::function<void(uint8_t*)>& fill);
VARIANT ImageBytes(const std::vector<uint8_t>& bytes);

// The failure of a road that has no bytes to hand over.
[[noreturn]] void FailWithoutPixels();
