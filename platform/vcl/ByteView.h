// Bounds-checked little-endian reads over an untrusted byte buffer. A read outside the buffer throws
// TMalformedImage, which each image reader turns into its own documented message.
#pragma once
#include <cstddef>
#include <cstdint>

struct TMalformedImage {};

class TByteView {
public:
    TByteView(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

    size_t Size() const { return FSize; }
    const uint8_t* Data() const { return FData; }

    // True when count bytes from offset lie inside the buffer; never overflows.
    bool Holds(uint64_t offset, uint64_t count) const {
        return offset <= FSize && count <= FSize - offset;
    }
    // The bytes [offset, offset + count), or TMalformedImage.
    const uint8_t* Bytes(uint64_t offset, uint64_t count) const {
        if (!Holds(offset, count)) throw TMalformedImage{};
        return FData + offset;
    }
    // The part [offset, offset + count) as a view of its own.
    TByteView Sub(uint64_t offset, uint64_t count) const { return TByteView(Bytes(offset, count), count); }

    uint8_t U8(uint64_t offset) const { return *Bytes(offset, 1); }
    uint16_t U16(uint64_t offset) const {
        const uint8_t* p = Bytes(offset, 2);
        return uint16_t(p[0] | (p[1] << 8));
    }
    uint32_t U32(uint64_t offset) const {
        const uint8_t* p = Bytes(offset, 4);
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    int32_t I32(uint64_t offset) const { return int32_t(U32(offset)); }

private:
    const uint8_t* FData;
    size_t FSize;
};
