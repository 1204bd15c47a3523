/** @file ItemGlyph.hpp The marks the line editors draw on their items: a letter, or an arrow for an end piece. */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillon::scenes::line {

/**
 * A 5 x 5 picture for each item letter: arrows for the end pieces (U, D, L, R and their
 * lower-case forms), the letter itself for the rest, lower-case letters in lower-case shapes,
 * so that no two items on a board look the same.
 */
class ItemGlyph {
 public:
  static constexpr int kSize = 5;
  using Rows = std::array<std::string_view, kSize>;  ///< top row first, '#' lit

  /// The picture of `letter`, or nothing for a letter that is no item.
  [[nodiscard]] static std::optional<Rows> of(char letter) noexcept;
};

}  // namespace quillon::scenes::line
