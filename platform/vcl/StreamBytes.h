// The rest of a stream as one block of bytes, for the readers of whole image files. A memory stream is
// read where it lies; any other is copied. The stream is left at its end.
#pragma once
#include "platform/vcl/Classes.h"
#include <cstddef>
#include <cstdint>
#include <vector>

class TStreamBytes {
public:
    // More than MaxLoadableFileSize bytes fail with EReadError "Stream read error".
    explicit TStreamBytes(TStream& stream);
    const uint8_t* Data() const { return FData; }
    size_t Size() const { return FSize; }
    std::vector<uint8_t> Copy() const { return std::vector<uint8_t>(FData, FData + FSize); }

private:
    std::vector<uint8_t> FCopy;
    const uint8_t* FData = nullptr;
    size_t FSize = 0;
};
