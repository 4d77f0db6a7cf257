// One column of texts of a tariff table (names, descriptions), held as Shift-JIS.
//
// The tables keep their texts in UTF-8 next to the figures they describe; a column converts
// them all in one loop and is then read only. Internal to the tariffs library.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/sjis.h"

namespace nuvo::detail {

class TextColumn {
  public:
    template <typename Row, std::size_t N>
    TextColumn(const Row (&rows)[N], std::u8string_view Row::*text) {
        texts_.reserve(N);
        for (const Row& row : rows) texts_.emplace_back(row.*text);
    }

    // Outside the table an empty text, so that a damaged setting shows blank instead of
    // reading beyond the column.
    const platform::SjisText& operator[](int index) const noexcept {
        if (index < 0 || static_cast<std::size_t>(index) >= texts_.size()) return empty();
        return texts_[static_cast<std::size_t>(index)];
    }

  private:
    static const platform::SjisText& empty() noexcept {
        static const platform::SjisText text(u8"");
        return text;
    }

    std::vector<platform::SjisText> texts_;
};

}  // namespace nuvo::detail
