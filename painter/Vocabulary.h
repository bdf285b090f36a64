// Name and code vocabularies of the drawing settings. Each row ties a stored value to the name a getter
// returns, a numeric code a script may give, and a name a script may give (already folded to the case
// the setting folds to). A value may have several rows: its first row gives its name.
#pragma once
#include "painter/Funcs.h"
#include <array>
#include <optional>
#include <string_view>

struct TVocabularyRow {
    int32_t Value;
    std::string_view Display;
    std::optional<int32_t> Code;
    std::string_view Name;
};

template <size_t N>
class TVocabulary {
public:
    constexpr explicit TVocabulary(const std::array<TVocabularyRow, N>& rows) : FRows(rows) {
        for (size_t i = 0; i < N; ++i) FNames[i] = rows[i].Name;
    }
    std::optional<int32_t> ValueOfName(std::string_view folded) const {
        int32_t index = -1;
        IndexOfName(folded, FNames, index);
        if (index < 0) return std::nullopt;
        return FRows[size_t(index)].Value;
    }
    std::optional<int32_t> ValueOfCode(int32_t code) const {
        for (const TVocabularyRow& row : FRows)
            if (row.Code == code) return row.Value;
        return std::nullopt;
    }
    std::optional<std::string_view> DisplayOf(int32_t value) const {
        for (const TVocabularyRow& row : FRows)
            if (row.Value == value) return row.Display;
        return std::nullopt;
    }

private:
    std::array<TVocabularyRow, N> FRows;
    std::array<std::string_view, N> FNames{};
};
