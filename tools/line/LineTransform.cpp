/** @file LineTransform.cpp Mirror images, rotations, row form and colour count of one-line grids. */
#include "tools/line/LineTransform.hpp"

#include "tools/line/LineGrid.hpp"

namespace quillon::line {

// Mirror images, rotations and the line form all start from one split into D rows of D characters,
// then read those rows back in another order. reserveString and CheckColorNumbers skip the split
// and work on the raw text. No state is kept between calls.
std::vector<std::string> LineTransform::rows(std::string_view grid) {
  const auto d = static_cast<std::size_t>(LineGrid::dimensionOf(grid.size()));
  std::vector<std::string> out;
  for (std::size_t r = 0; r < d; ++r) out.emplace_back(grid.substr(r * d, d));
  return out;
}

std::string LineTransform::FlipV(std::string_view grid) {
  const auto rs = rows(grid);
  std::string out;
  for (auto it = rs.rbegin(); it != rs.rend(); ++it) out += *it;
  return out;
}

std::string LineTransform::FlipH(std::string_view grid) {
  std::string out;
  for (const auto& r : rows(grid)) out += reserveString(r);
  return out;
}

std::string LineTransform::reserveString(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

std::string LineTransform::RotateLeft(std::string_view grid) {
  const auto rs = rows(grid);
  const std::size_t d = rs.size();
  std::string out(d * d, ' ');
  // Output row i / d is an input column, taken from the right and read downwards: "abcd" becomes
  // "bdac".
  for (std::size_t i = 0; i < d * d; ++i) out[i] = rs[i % d][d - 1 - i / d];
  return out;
}

std::string LineTransform::RotateRight(std::string_view grid) {
  const auto rs = rows(grid);
  const std::size_t d = rs.size();
  std::string out(d * d, ' ');
  // Here the columns are taken from the left and read upwards: "abcd" becomes "cadb".
  for (std::size_t i = 0; i < d * d; ++i) out[i] = rs[d - 1 - i % d][i / d];
  return out;
}

std::string LineTransform::splitByLine(std::string_view grid) {
  std::string out;
  for (const auto& r : rows(grid)) out += r + "\n";
  return out;
}

int LineTransform::CheckColorNumbers(std::string_view grid) {
  int upper = 0;
  for (char c : grid)
    if (LineGrid::isUpperLetter(c)) ++upper;
  // The letters "Q" to "Z" count too, and an odd letter is lost: 5 give 2.
  return upper / 2;
}

}  // namespace quillon::line
