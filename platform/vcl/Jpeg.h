// The JPEG graphic over libjpeg: it holds compressed data, or pixels to compress, or both.
#pragma once
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/JpegCodec.h"
#include <vector>

class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;

    TGraphicClass ClassType() const override { return GraphicClassOf<TJPEGImage>(); }
    bool Empty() const override;
    int32_t Width() const override;
    int32_t Height() const override;
    // EInvalidGraphicOperation "Cannot change the size of a JPEG image".
    void SetWidth(int32_t Value) override;
    void SetHeight(int32_t Value) override;
    void Draw(TCanvas& ACanvas, const TRect& R) override;
    // Keeps the compressed bytes from the stream's position to its end; their header must be readable
    // (EJPEG "JPEG error #%d").
    void LoadFromStream(TStream& Stream) override;
    // Writes the compressed bytes as they are, compressing first when there are none yet.
    void SaveToStream(TStream& Stream) override;
    // From a bitmap: the compressed data is dropped and the bitmap's pixels are taken at 24 bits. From
    // another JPEG image: a copy. Null empties the image.
    void Assign(const TPersistent* Source) override;

    // 1..100 is meant; the byte is stored as given and libjpeg limits it when compressing.
    uint8_t CompressionQuality() const { return FQuality; }
    void SetCompressionQuality(uint8_t Value) { FQuality = Value; }
    // Replaces the compressed data by the pixels compressed at the quality; an image without pixels
    // leaves it empty.
    void Compress();
    // Assign and Compress in one step, reading the bitmap's rows as they are compressed: the image
    // keeps the compressed data and no pixels of its own.
    void Compress(const TBitmap& Source);
    std::string ClassName() const override { return "TJPEGImage"; }

protected:
    // To a bitmap: the data decoded at full scale into 24 bits, or into at most 236 colours for a
    // greyscale file or on a screen of 8 bits or fewer.
    void AssignTo(TPersistent& Dest) const override;

private:
    const TDibImage& Decoded() const;

    std::vector<uint8_t> FData;
    mutable TDibImage FImage;   // the pixels: assigned, or decoded on first use
    TJpegSize FSize{0, 0};      // what the data's header announces
    uint8_t FQuality = 90;
};
