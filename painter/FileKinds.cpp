/*
 * Sorts image files into formats, by extension when saving and by leading bytes when loading; the
 * two failure functions turn a format's name into an EInvalidGraphic.
 */
#include "painter/FileKinds.h"
#include "platform/vcl/SysUtils.h"
#include <cctype>

namespace {

// Only the header's side is upper-cased, so text must be given in capitals. There is no bounds
// check: at plus the text's length may not exceed 10, which "JFIF" at 6 just meets by ending on
// byte 9.
bool SameLetters(const TFileHeader& header, size_t at, const char* text) {
    for (size_t i = 0; text[i] != '\0'; ++i)
        if (std::toupper(header[at + i]) != text[i]) return false;
    return true;
}

}  // namespace

std::string FileExtension(const std::string& fileName) {
    const size_t stop = fileName.rfind('.');
    const size_t separator = fileName.find_last_of("/\\:");
    // A full stop in a folder name does not count: "a.b/c" has its stop at 1 before the separator
    // at 3, so the result is empty.
    if (stop == std::string::npos || (separator != std::string::npos && stop < separator)) return {};
    return AnsiLowerCase(fileName.substr(stop));
}

TOutputKind OutputKindOf(const std::string& fileName) {
    const std::string extension = FileExtension(fileName);
    if (extension == ".jpg" || extension == ".jpeg") return TOutputKind::Jpeg;
    if (extension == ".png") return TOutputKind::Png;
    if (extension == ".gif") return TOutputKind::Gif;
    if (extension == ".tif" || extension == ".tiff") return TOutputKind::Tiff;
    return TOutputKind::Bmp;
}

TInputKind InputKindOf(const TFileHeader& header) {
    if (SameLetters(header, 0, "GIF")) return TInputKind::Gif;
    if (header[0] != 0 && SameLetters(header, 1, "PNG")) return TInputKind::Png;
    if (SameLetters(header, 6, "JFIF")) return TInputKind::Jpeg;
    if (header[0] == 0 && header[1] == 0 && header[2] == 1 && header[3] == 0) return TInputKind::Icon;
    if (SameLetters(header, 0, "II")) return TInputKind::Tiff;
    return TInputKind::Other;
}

void FailWithoutEncoder(const char* format) { throw EInvalidGraphic(Format("No %s encoder is available", format)); }

void FailWithoutDecoder(const char* format) { throw EInvalidGraphic(Format("No %s decoder is available", format)); }
