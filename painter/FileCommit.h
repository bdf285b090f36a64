// Writing a complete file so that it appears whole or not at all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to a new, uniquely named file in the target's folder and renames it over the target
// once everything is written and flushed; a failure leaves the target as it was. A new file gets mode
// 0666 less the umask, a replaced one keeps its mode; a symbolic link is written through to the file it
// names. A name holding NUL, a folder that cannot be written, a target that is not a regular file, or
// a failed write fails with EFCreateError "Cannot create file "%s". %s": the target's absolute,
// lexically normalised name and the system's text for the error.
void CommitFile(const std::string& fileName, const uint8_t* data, size_t size);
