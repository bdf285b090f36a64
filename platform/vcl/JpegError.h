// libjpeg's error handling turned into an escape that never leaves the process: error_exit jumps back
// to the setjmp of the one function that called into libjpeg. Such a function holds no C++ object with
// a destructor, so the jump skips nothing that needs cleaning up.
#pragma once
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

struct TJpegErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Escape;
};

// Fills the manager and returns what the libjpeg object's err field takes.
jpeg_error_mgr* InitJpegErrorManager(TJpegErrorManager& manager);

// libjpeg's memory limit for any one image: its working buffers beyond the pixel rows (a progressive
// file's coefficients among them) must fit here, or the call fails with libjpeg's own error.
constexpr long JpegMemoryLimit = 256L << 20;

// Throws EJPEG "JPEG error #%d" for libjpeg's message number.
[[noreturn]] void RaiseJpegError(int messageCode);
