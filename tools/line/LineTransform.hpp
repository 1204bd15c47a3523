/** @file LineTransform.hpp Mirror images, rotations, row form and colour count of one-line grids. */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillon::line {

/// Pure grid transformations. Every result keeps the letters, so a solved grid stays solved.
/// A grid's width is the integer part of the square root of its length (LineGrid::dimensionOf,
/// in integers); characters past the
/// last whole row of a text that is not square are dropped, as the row split leaves them out.
class LineTransform {
 public:
  /// Rows of D characters each, D from the length.
  [[nodiscard]] static std::vector<std::string> rows(std::string_view grid);
  [[nodiscard]] static std::string FlipV(std::string_view grid);
  [[nodiscard]] static std::string FlipH(std::string_view grid);
  [[nodiscard]] static std::string reserveString(std::string_view text);
  [[nodiscard]] static std::string RotateLeft(std::string_view grid);
  [[nodiscard]] static std::string RotateRight(std::string_view grid);
  [[nodiscard]] static std::string splitByLine(std::string_view grid);
  /// Number of colours: upper-case letters divided by two.
  [[nodiscard]] static int CheckColorNumbers(std::string_view grid);
};

}  // namespace quillon::line
