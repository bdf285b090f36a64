/*
 * Measures what is left from the current position, then borrows a memory stream's storage or fills
 * FCopy; borrowed bytes stay valid only while that stream's storage does.
 */
#include "platform/vcl/StreamBytes.h"

TStreamBytes::TStreamBytes(TStream& stream) {
    const int64_t start = stream.Position();
    const int64_t size = stream.Size() - start;
    // A position beyond the end gives a negative size and fails here, before the cast to size_t.
    if (size < 0 || size > MaxLoadableFileSize) throw EReadError("Stream read error");
    FSize = size_t(size);
    if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
        FData = memory->Memory() + start;
        stream.Seek(size, soCurrent);
        return;
    }
    FCopy.resize(FSize);
    stream.ReadBuffer(FCopy.data(), size);
    FData = FCopy.data();
}
