// The registry of graphic classes by file extension. Filled at start-up, read afterwards.
#include "platform/vcl/Graphics.h"

#include <mutex>
#include <vector>

namespace {

struct TFileFormat {
    std::string Extension;   // folded to lower case, without the dot
    std::string Description;
    TGraphicClass GraphicClass;
};

struct TFileFormats {
    std::mutex Lock;
    std::vector<TFileFormat> Formats;
};

// Never destroyed: the codecs unregister their classes from library finalizers, which may run after
// this library's static objects are gone.
TFileFormats& FileFormats() {
    static TFileFormats* const formats = new TFileFormats;
    return *formats;
}

std::string FoldedExtension(const std::string& extension) {
    const size_t start = !extension.empty() && extension[0] == '.' ? 1 : 0;
    return AnsiLowerCase(extension.substr(start));
}

}  // namespace

void TPicture::RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                  TGraphicClass GraphicClass) {
    if (!GraphicClass) return;
    TFileFormats& registry = FileFormats();
    std::lock_guard<std::mutex> hold(registry.Lock);
    registry.Formats.push_back(TFileFormat{FoldedExtension(Extension), Description, GraphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass GraphicClass) {
    TFileFormats& registry = FileFormats();
    std::lock_guard<std::mutex> hold(registry.Lock);
    std::erase_if(registry.Formats, [&](const TFileFormat& format) { return format.GraphicClass == GraphicClass; });
}

TGraphicClass TPicture::GraphicClassOfExtension(const std::string& Extension) {
    const std::string folded = FoldedExtension(Extension);
    TFileFormats& registry = FileFormats();
    std::lock_guard<std::mutex> hold(registry.Lock);
    // The latest registration of an extension wins.
    for (auto format = registry.Formats.rbegin(); format != registry.Formats.rend(); ++format)
        if (format->Extension == folded) return format->GraphicClass;
    return nullptr;
}

void TPicture::RegisterPlatformFormats() {
    static std::once_flag registered;
    std::call_once(registered, [] { RegisterFileFormat("bmp", "Bitmaps", GraphicClassOf<TBitmap>()); });
}
