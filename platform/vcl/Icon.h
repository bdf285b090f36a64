// The icon graphic: an icon file's chosen image with its mask, drawn the way the system draws icons.
#pragma once
#include "platform/vcl/Graphics.h"
#include "platform/vcl/IconCodec.h"
#include <memory>
#include <vector>

class TIcon : public TGraphic {
public:
    TIcon();
    ~TIcon() override;

    TGraphicClass ClassType() const override { return GraphicClassOf<TIcon>(); }
    bool Empty() const override { return FImage == nullptr; }
    int32_t Width() const override { return FImage ? FImage->Color.Width : 0; }
    int32_t Height() const override { return FImage ? FImage->Color.Height : 0; }
    // An icon's size is its image's: EInvalidGraphicOperation "Cannot change the size of an icon".
    void SetWidth(int32_t Value) override;
    void SetHeight(int32_t Value) override;
    // The screen under R is ANDed with the mask, then XORed with the colour image: transparent pixels
    // keep what lies beneath.
    void Draw(TCanvas& ACanvas, const TRect& R) override;
    // An icon file from the stream's position to its end; "Icon image is not valid" for anything else.
    void LoadFromStream(TStream& Stream) override;
    // The icon file as it was loaded.
    void SaveToStream(TStream& Stream) override;
    void Assign(const TPersistent* Source) override;
    std::string ClassName() const override { return "TIcon"; }

private:
    std::vector<uint8_t> FData;
    std::unique_ptr<TIconImage> FImage;
};
