// The image holder: a control-sized frame around a picture, whose canvas is the picture's bitmap's.
#pragma once
#include "platform/vcl/Graphics.h"
#include <cstdint>
#include <memory>

class TImage : public TPersistent {
public:
    // Without an owner: an empty picture and a holder of 105 x 105 pixels.
    TImage();
    ~TImage() override;
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;

    TPicture& Picture() { return *FPicture; }
    void SetPicture(const TPicture& Value) { FPicture->Assign(&Value); }
    // The canvas of the picture's bitmap. An empty picture first gets a new bitmap of the holder's size;
    // a picture holding another kind of graphic fails with EInvalidOperation "Can only modify an image
    // if it contains a bitmap".
    TCanvas& Canvas();
    // The holder's own size, distinct from the bitmap's.
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    void SetWidth(int32_t Value) { FWidth = Value; }
    void SetHeight(int32_t Value) { FHeight = Value; }
    std::string ClassName() const override { return "TImage"; }

private:
    std::unique_ptr<TPicture> FPicture;
    int32_t FWidth = 105;
    int32_t FHeight = 105;
};
