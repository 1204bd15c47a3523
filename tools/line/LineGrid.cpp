/** @file LineGrid.cpp Grid text of the line puzzle: alphabet, colour table, adjacency, scene names and layout. */
#include "tools/line/LineGrid.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace quillon::line {

namespace {

constexpr std::array<std::string_view, LineGrid::kColourCount> kTags = {
    "blue",   "red",  "green", "yellow", "orange", "blueD", "white",   "brown",
    "greenD", "milk", "pink",  "purple", "redD",   "gray",  "orangeD", "brownL"};

std::optional<int> parseDecimal(std::string_view text) {
  int value = 0;
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') return std::nullopt;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc{} || ptr != last) return std::nullopt;
  return value;
}

}  // namespace

int LineGrid::dimensionOf(std::size_t length) noexcept {
  // In integers: a text of D x D characters gives D, anything else the width of the largest
  // square inside. A floating-point root rounds up for some long texts (a float cannot hold
  // 4097 x 4097), which would give rows past the end of the text.
  std::size_t lo = 0, hi = std::min<std::size_t>(length, std::size_t{1} << 31U);
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo + 1) / 2;
    if (mid <= length / mid) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return static_cast<int>(std::min<std::size_t>(lo, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

bool LineGrid::isSquare(std::size_t length) noexcept {
  const int d = dimensionOf(length);
  return d >= 1 && static_cast<std::size_t>(d) * static_cast<std::size_t>(d) == length;
}

std::optional<int> LineGrid::colourOf(char c) noexcept {
  if (isEndPoint(c)) return c - 'A';
  if (isPathCell(c)) return c - 'a';
  return std::nullopt;
}

std::string_view LineGrid::colourTag(int colour) { return kTags.at(static_cast<std::size_t>(colour)); }

std::string LineGrid::dotTemplateName(int colour) { return std::string("Dot") + static_cast<char>('A' + colour); }

std::string LineGrid::linkTemplateName(int colour) { return std::string("Link") + static_cast<char>('A' + colour); }

bool LineGrid::isItemLetter(char c) noexcept { return c != '\0' && kItemLetters.find(c) != std::string_view::npos; }

std::string LineGrid::itemTemplateName(char letter) { return std::string("Slide") + letter; }

bool LineGrid::checkConnected(int dimension, int v1, int v2) noexcept {
  // Rows by division truncating toward zero, so -1 lands in row 0: the drawing tools only
  // ever pass cells of the grid, the pipe-line search adds its own bounds test.
  const int r1 = v1 / dimension;
  const int r2 = v2 / dimension;
  if (r1 == r2) return v1 - v2 == 1 || v2 - v1 == 1;
  if (r1 - r2 == 1 || r2 - r1 == 1) return v1 == v2 + dimension * (r1 - r2);
  return false;
}

bool LineGrid::checkConnectedInGrid(int dimension, int v1, int v2) noexcept {
  if (v2 < 0 || v2 > dimension * dimension - 1) return false;
  return checkConnected(dimension, v1, v2);
}

std::string LineGrid::squareName(int count) { return "S" + std::to_string(count); }

std::string LineGrid::cellObjectName(int cell) { return "D" + std::to_string(cell); }

std::string LineGrid::linkName(int from, int to) { return "Line" + std::to_string(from) + "-" + std::to_string(to); }

std::optional<std::pair<int, int>> LineGrid::parseLinkName(std::string_view name) {
  if (name.substr(0, 4) != "Line") return std::nullopt;
  name.remove_prefix(4);
  const auto dash = name.find('-', 1);
  if (dash == std::string_view::npos) return std::nullopt;
  auto from = parseDecimal(name.substr(0, dash));
  auto to = parseDecimal(name.substr(dash + 1));
  if (!from || !to) return std::nullopt;
  return std::pair{*from, *to};
}

std::optional<int> LineGrid::cellOfObjectName(std::string_view name) {
  if (name.size() < 2) return std::nullopt;
  return parseDecimal(name.substr(1));
}

float LineGrid::startPositionX(int dimension) noexcept { return 0.5f - static_cast<float>(dimension) * 0.5f; }

float LineGrid::startPositionY(int dimension) noexcept { return static_cast<float>(dimension) * 0.5f - 0.5f; }

float LineGrid::orthographicHalfHeight(int screenWidth, int screenHeight, int dimension) noexcept {
  if (screenWidth <= 0) return static_cast<float>(dimension) * 0.5f;
  const int product = screenHeight * dimension;
  return static_cast<float>(product) / (2.0f * static_cast<float>(screenWidth));
}

}  // namespace quillon::line
