// The metafile graphic: a Windows or enhanced metafile kept as its bytes. This platform does not play
// metafiles, so one is held and written back but draws nothing.
#pragma once
#include "platform/vcl/Graphics.h"
#include <vector>

class TMetafile : public TGraphic {
public:
    TMetafile();
    ~TMetafile() override;

    TGraphicClass ClassType() const override { return GraphicClassOf<TMetafile>(); }
    bool Empty() const override { return FData.empty(); }
    int32_t Width() const override { return FWidth; }
    int32_t Height() const override { return FHeight; }
    void SetWidth(int32_t Value) override { FWidth = Value; }
    void SetHeight(int32_t Value) override { FHeight = Value; }
    void Draw(TCanvas& ACanvas, const TRect& R) override;
    // A metafile from the stream's position to its end: a placeable or standard Windows metafile
    // header, or an enhanced metafile's header record; EInvalidGraphic "Metafile is not valid" else.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    void Assign(const TPersistent* Source) override;
    std::string ClassName() const override { return "TMetafile"; }

private:
    std::vector<uint8_t> FData;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
};
