/** @file GridEnumerationSlowTest.cpp The whole 4 x 4 enumeration against the plain generator (minutes). */
#include <gtest/gtest.h>

#include "tests/tools/line/PlainGenerator.hpp"
#include "tools/line/GridEnumerator.hpp"

namespace quillon::line {
namespace {

// Runs both generators over the full search and compares the accepted grids in order, the number
// of placements and a hash over them.
TEST(GridEnumerationSlow, WholeEnumerationMatchesThePlainGenerator) {
  reference::PlainGenerator plain;
  plain.fill("");

  std::vector<std::string> got;
  std::uint64_t places = 0;
  std::uint64_t placeHash = 1469598103934665603ULL;
  GridEnumerator e;
  e.onPlace = [&](int k, int i) {
    ++places;
    // The multiplication makes the hash depend on order, so the same placements in another
    // sequence show up although their count agrees.
    placeHash = (placeHash ^ static_cast<std::uint64_t>(k * 8 + i)) * 1099511628211ULL;
  };
  e.onAccepted = [&](int, std::string_view g) {
    got.emplace_back(g);
    return true;
  };
  e.runAll();
  EXPECT_EQ(got, plain.accepted);
  EXPECT_EQ(places, plain.places);
  EXPECT_EQ(placeHash, plain.placeHash);
  EXPECT_EQ(e.levelnumber(), static_cast<int>(plain.accepted.size()));
}

}  // namespace
}  // namespace quillon::line
