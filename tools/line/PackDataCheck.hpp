/** @file PackDataCheck.hpp The level-data check of the 80-level block packs. */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::line {

/// Reports every character of a block pack's level-data lines that is not "b".
class PackDataCheck {
 public:
  static constexpr int kLevels = 80;
  static constexpr int kBlockLines = 5;
  /// Line 396 is the level data of block 80, so a whole pack has at least 397 lines.
  static constexpr int kMinLines = (kLevels - 1) * kBlockLines + 2;

  /// The eighteen packs, in the order the check takes them.
  static const std::array<std::string, 18>& packNames();

  struct Report {
    std::vector<std::string> info;    ///< "File:..,Level:..,location:..!=b" lines
    std::vector<std::string> errors;  ///< a pack too short to hold 80 blocks
  };
  /// Checks the blocks present; a pack shorter than 397 lines gets one error line naming
  /// the first level it lacks, instead of reading past its end.
  [[nodiscard]] static Report check(std::string_view packName, const std::vector<std::string>& lines);
};

}  // namespace quillon::line
