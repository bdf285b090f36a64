// Which image format a file is: for saving, by the name's extension; for loading, by the first bytes.
#pragma once
#include <array>
#include <cstdint>
#include <string>

// The extension of a file name, full stop included and lower-cased: the part from the last full stop
// that stands after the last '/', backslash or colon; empty when there is none.
std::string FileExtension(const std::string& fileName);

enum class TOutputKind { Bmp, Jpeg, Png, Gif, Tiff };
// ".jpg" and ".jpeg" JPEG, ".png" PNG, ".gif" GIF, ".tif" and ".tiff" TIFF, anything else BMP.
TOutputKind OutputKindOf(const std::string& fileName);

using TFileHeader = std::array<uint8_t, 10>;   // bytes a shorter file lacks are 0
enum class TInputKind { Gif, Png, Jpeg, Icon, Tiff, Other };
// The first test that holds, letters compared without regard to case: "GIF" at 0; a non-zero byte
// then "PNG"; "JFIF" at 6; 00 00 01 00; "II" (little-endian TIFF); else the picture loader's.
TInputKind InputKindOf(const TFileHeader& header);

// Until a format's codec is part of the library, its roads fail with EInvalidGraphic
// "No %s encoder is available" or "No %s decoder is available", naming the format.
[[noreturn]] void FailWithoutEncoder(const char* format);
[[noreturn]] void FailWithoutDecoder(const char* format);
