// Conversions between script values and the canvas's values: colours, colour names, name vocabularies
// and point lists. Each reports failure by status only (E_UNEXPECTED), never by message.
#pragma once
#include "platform/ole/Variant.h"
#include "platform/vcl/Graphics.h"
#include <span>
#include <string>
#include <string_view>
#include <vector>

using TPoints = std::vector<TPoint>;

HRESULT VariantToColor(const VARIANT& Value, TColor& Color);
HRESULT ColorFromName(const std::string& Name, TColor& Color);
HRESULT IndexOfName(std::string_view Name, std::span<const std::string_view> Names, int32_t& Index);
HRESULT VariantToPoints(const VARIANT& Value, TPoints& Points);

// The colour text of a colour value: '#' and two upper-case hexadecimal digits each for red, green and
// blue; bits 24-31 are not shown.
std::string ColorToText(TColor Color);
