// The 140 colour names scripts may use, in alphabetical order.
#pragma once
#include "platform/vcl/Graphics.h"
#include <string_view>

struct TColorName {
    std::string_view Name;
    TColor Color;
};

extern const TColorName ColorNames[140];
