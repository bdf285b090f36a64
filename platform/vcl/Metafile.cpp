/*
 * Holds a metafile as the bytes it was loaded from, once their start matches one of three header
 * forms. LoadFromStream takes the rest of the stream as one block, has IsMetafile test it and only
 * then replaces FData; SaveToStream writes those bytes back unchanged. Records behind the header
 * are not examined.
 */
#include "platform/vcl/Metafile.h"
#include "platform/vcl/ByteView.h"
#include "platform/vcl/StreamBytes.h"

namespace {

constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr uint64_t PlaceableHeaderSize = 22;
constexpr uint16_t StandardHeaderWords = 9;
constexpr uint32_t EnhancedHeaderRecord = 1;
constexpr uint32_t EnhancedSignature = 0x464D4520;   // " EMF"
constexpr uint32_t EnhancedHeaderMinimum = 88;

// The 18-byte header of a Windows metafile: in memory or on disk, its own size in words, version 1 or 3.
bool StandardHeaderAt(const TByteView& data, uint64_t at) {
    const uint16_t type = data.U16(at);
    const uint16_t words = data.U16(at + 2);
    const uint16_t version = data.U16(at + 4);
    return (type == 1 || type == 2) && words == StandardHeaderWords && (version == 0x0100 || version == 0x0300) &&
           data.Holds(at, StandardHeaderWords * 2);
}

// The header's own size field must be at least 88, which keeps the signature at offset 40 inside
// the record, and the data must hold all of it.
bool EnhancedHeader(const TByteView& data) {
    const uint32_t size = data.U32(4);
    return data.U32(0) == EnhancedHeaderRecord && size >= EnhancedHeaderMinimum && data.Holds(0, size) &&
           data.U32(40) == EnhancedSignature;
}

// The first four bytes choose the form. A standard header cannot be taken for an enhanced one:
// type 1 followed by size 9 reads as 0x00090001, not 1.
bool IsMetafile(const TByteView& data) {
    try {
        if (data.U32(0) == PlaceableKey) return StandardHeaderAt(data, PlaceableHeaderSize);
        if (data.U32(0) == EnhancedHeaderRecord) return EnhancedHeader(data);
        return StandardHeaderAt(data, 0);
    } catch (const TMalformedImage&) {
        return false;
    }
}

}  // namespace

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

void TMetafile::Draw(TCanvas&, const TRect&) {}

void TMetafile::LoadFromStream(TStream& Stream) {
    const TStreamBytes file(Stream);
    // Checked before FData is touched, so a rejected file leaves the metafile as it was, although
    // the stream has already been read to its end.
    if (!IsMetafile(TByteView(file.Data(), file.Size()))) throw EInvalidGraphic("Metafile is not valid");
    FData = file.Copy();
    Changed(this);
}

void TMetafile::SaveToStream(TStream& Stream) {
    if (!FData.empty()) Stream.WriteBuffer(FData.data(), int64_t(FData.size()));
}

// A null source empties the metafile and resets its size. Assigning it to itself returns without a
// change notice.
void TMetafile::Assign(const TPersistent* Source) {
    if (Source == nullptr) {
        FData.clear();
        FWidth = FHeight = 0;
        Changed(this);
        return;
    }
    if (const auto* metafile = dynamic_cast<const TMetafile*>(Source)) {
        if (metafile == this) return;
        FData = metafile->FData;
        FWidth = metafile->FWidth;
        FHeight = metafile->FHeight;
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}
