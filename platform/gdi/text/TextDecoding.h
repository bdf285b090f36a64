// The ANSI strings of this platform are UTF-8; text output works on code points.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace text {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Every maximal ill-formed subsequence becomes one U+FFFD, so any byte string decodes and nothing past
// its end is read.
std::vector<char32_t> DecodeAnsiText(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

}  // namespace text
