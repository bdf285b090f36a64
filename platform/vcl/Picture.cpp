// The picture: one graphic held, replaced, copied, loaded and saved.
#include "platform/vcl/Graphics.h"

#include <filesystem>

namespace {

// Drops the dot but keeps the case, since the registry folds it: "photo.JPG" gives "JPG". A name
// without an extension gives an empty string.
std::string ExtensionOf(const std::string& fileName) {
    const std::string extension = std::filesystem::path(fileName).extension().string();
    return extension.empty() ? extension : extension.substr(1);
}

}  // namespace

TPicture::~TPicture() = default;

// Takes ownership and destroys the previous graphic, so references to that one end here. The
// handlers capture this picture, which therefore must stay at its address while it holds the
// graphic. A null graphic empties the picture and is still announced.
void TPicture::Install(std::unique_ptr<TGraphic> graphic) {
    FGraphic = std::move(graphic);
    if (FGraphic) {
        FGraphic->OnChange = [this](TObject* sender) { Changed(sender); };
        FGraphic->OnProgress = [this](TObject* sender, TProgressStage stage, uint8_t percent, bool redraw,
                                      const TRect& r, const std::string& message) {
            // OnProgress is looked up at each call, so a handler set after the graphic was
            // installed is reached too.
            if (OnProgress) OnProgress(sender, stage, percent, redraw, r, message);
        };
    }
    Changed(this);
}

// Listeners receive the picture as sender, whichever graphic reported the change.
void TPicture::Changed(TObject*) {
    if (OnChange) OnChange(this);
}

// Stores a copy of the same class; the caller keeps Value. The copy is complete before Install
// runs, so a failed Assign leaves the old graphic in place.
void TPicture::SetGraphic(const TGraphic* Value) {
    if (Value == FGraphic.get() && Value) return;
    std::unique_ptr<TGraphic> copy;
    if (Value) {
        copy = Value->ClassType()->Create();
        copy->Assign(Value);
    }
    Install(std::move(copy));
}

// Any graphic that is not a bitmap is discarded for a new TBitmap, with a change notice, so even a
// call meant as a read can replace the content.
TBitmap& TPicture::Bitmap() {
    if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return *bitmap;
    Install(std::make_unique<TBitmap>());
    return static_cast<TBitmap&>(*FGraphic);
}

// The extension alone picks the class, not the file's content. The current graphic stays until
// loading has succeeded.
void TPicture::LoadFromFile(const std::string& FileName) {
    const std::string extension = ExtensionOf(FileName);
    const TGraphicClass graphicClass = GraphicClassOfExtension(extension);
    if (!graphicClass)
        throw EInvalidGraphic(Format("Unknown picture file extension (.%s)", extension.c_str()));
    std::unique_ptr<TGraphic> loaded = graphicClass->Create();
    // The new graphic is not installed yet, so it needs the picture's handler directly to report
    // progress while loading; Install then puts the forwarding one in its place.
    loaded->OnProgress = OnProgress;
    loaded->LoadFromFile(FileName);
    Install(std::move(loaded));
}

void TPicture::SaveToFile(const std::string& FileName) {
    if (FGraphic) FGraphic->SaveToFile(FileName);
}

// An empty source picture hands on a null graphic, which empties this one as well.
void TPicture::Assign(const TPersistent* Source) {
    if (Source == nullptr) return SetGraphic(nullptr);
    if (const auto* picture = dynamic_cast<const TPicture*>(Source)) return SetGraphic(picture->Graphic());
    if (const auto* graphic = dynamic_cast<const TGraphic*>(Source)) return SetGraphic(graphic);
    TPersistent::Assign(Source);
}

void TPicture::AssignTo(TPersistent& Dest) const {
    if (auto* graphic = dynamic_cast<TGraphic*>(&Dest); graphic && FGraphic) return graphic->Assign(FGraphic.get());
    TPersistent::AssignTo(Dest);
}
