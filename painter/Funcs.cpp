#include "painter/Funcs.h"
#include "painter/ColorNames.h"
#include "painter/ScriptArrays.h"
#include "platform/ole/SafeArray.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Variants.h"
#include <array>

namespace {

// Characters [index, index + count) of a text, counted from 1, as far as they exist.
std::string Substring(const std::string& text, size_t index, size_t count) {
    if (index > text.size()) return {};
    return text.substr(index - 1, count);
}

// Runs a conversion, turning every failure inside it into the bare status.
template <class Body>
HRESULT StatusOf(Body&& body) {
    try {
        body();
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

constexpr auto ColorNameList = [] {
    std::array<std::string_view, std::size(ColorNames)> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = ColorNames[i].Name;
    return names;
};

const std::array<std::string_view, std::size(ColorNames)>& ColorNameTexts() {
    static const auto names = ColorNameList();
    return names;
}

struct TDimensionBounds {
    LONG Low, High;
};

TDimensionBounds BoundsOf(SAFEARRAY* array, UINT dimension) {
    TDimensionBounds bounds{};
    OleCheck(SafeArrayGetLBound(array, dimension, &bounds.Low));
    OleCheck(SafeArrayGetUBound(array, dimension, &bounds.High));
    return bounds;
}

}  // namespace

HRESULT IndexOfName(std::string_view Name, std::span<const std::string_view> Names, int32_t& Index) {
    Index = -1;
    for (size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == Name) {
            Index = int32_t(i);
            break;
        }
    }
    return S_OK;
}

HRESULT ColorFromName(const std::string& Name, TColor& Color) {
    int32_t index = -1;
    IndexOfName(AnsiLowerCase(Name), ColorNameTexts(), index);
    if (index >= 0) Color = ColorNames[index].Color;
    return S_OK;
}

HRESULT VariantToColor(const VARIANT& Value, TColor& Color) {
    return StatusOf([&] {
        const std::string text = VarToStr(Value);
        if (!text.empty() && text[0] == '#') {
            // #RRGGBB read as the hexadecimal number BBGGRR.
            const std::string hex =
                "$" + Substring(text, 6, 2) + Substring(text, 4, 2) + Substring(text, 2, 2);
            Color = TColor(StrToInt(hex));
        } else {
            TColor named = 0;
            ColorFromName(text, named);
            Color = named;
        }
    });
}

HRESULT VariantToPoints(const VARIANT& Value, TPoints& Points) {
    Points.clear();
    return StatusOf([&] {
        SAFEARRAY* array = ArrayOfVariant(Value);
        if (SafeArrayGetDim(array) < 2) throw EVariantError("not a two-dimensional array");
        const TDimensionBounds rows = BoundsOf(array, 1);
        const TDimensionBounds columns = BoundsOf(array, 2);
        // Row form reads [i, 0] and [i, 1]; column form [0, i] and [1, i]. The count is the upper
        // bound itself, so the last row or column is never read.
        const bool rowForm = columns.High <= 2;
        const LONG count = rowForm ? rows.High : columns.High;
        if (count <= 0) return;
        const TDimensionBounds& along = rowForm ? rows : columns;
        const TDimensionBounds& across = rowForm ? columns : rows;
        // Every index that will be read lies in the array: checked before anything is allocated.
        if (along.Low > 0 || across.Low > 0 || across.High < 1) FailIndexOutOfBounds();
        TPoints points;
        points.reserve(size_t(count));
        for (LONG i = 0; i < count; ++i) {
            const int32_t x = rowForm ? IntegerElement(array, i, 0) : IntegerElement(array, 0, i);
            const int32_t y = rowForm ? IntegerElement(array, i, 1) : IntegerElement(array, 1, i);
            points.push_back(TPoint{x, y});
        }
        Points = std::move(points);
    });
}

std::string ColorToText(TColor Color) {
    const uint32_t value = uint32_t(Color);
    return Format("#%.2X%.2X%.2X", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
