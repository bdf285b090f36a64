// Memory streams holding test files.
#pragma once
#include "platform/vcl/Classes.h"
#include <cstdint>
#include <memory>
#include <vector>

inline std::unique_ptr<TMemoryStream> StreamOf(const std::vector<uint8_t>& bytes) {
    auto stream = std::make_unique<TMemoryStream>();
    // An empty vector may have a null data pointer, so nothing is written then.
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), int64_t(bytes.size()));
    // Writing leaves the position at the end; loading starts from here.
    stream->SetPosition(0);
    return stream;
}

inline std::vector<uint8_t> BytesOf(TMemoryStream& stream) {
    // Copies the whole memory, wherever the position stands.
    return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}
