// Which font file draws a face name: fontconfig's choice when it knows the face under its own name or
// a metric-compatible alias, else the platform's default sans-serif face, so that every name draws.
#pragma once
#include <string>
#include <string_view>

namespace text {

struct FaceFile {
    std::string Path;   // empty only when the system has no usable font at all
    int Index = 0;      // face index inside the file
};

// The caller holds the engine lock (fontconfig's configuration is shared state).
FaceFile LookUpFace(std::string_view faceName, bool bold, bool italic);

// The face names of the classic dialog and system fonts, which draw in the default face.
bool IsClassicFaceName(std::string_view faceName);

// Loads fontconfig's configuration once for the process (the caller holds the engine lock); it is
// released at exit so that leak checkers see no memory of it.
bool FontconfigReady();

// ASCII-only case folding: face names compare the same in every locale.
std::string FoldAscii(std::string_view name);

}  // namespace text
