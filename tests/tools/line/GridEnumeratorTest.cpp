/** @file GridEnumeratorTest.cpp The 4 x 4 enumerating generator against a plain implementation. */
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "tests/tools/line/PlainGenerator.hpp"
#include "tools/line/GridEnumerator.hpp"

namespace quillon::line {
namespace {

using reference::PlainGenerator;

struct Recorder {
  std::vector<std::string> accepted;
  std::uint64_t places = 0;
  std::uint64_t placeHash = 1469598103934665603ULL;
  void attach(GridEnumerator& e) {
    e.onPlace = [this](int k, int i) {
      ++places;
      placeHash = (placeHash ^ static_cast<std::uint64_t>(k * 8 + i)) * 1099511628211ULL;
    };
    e.onAccepted = [this](int n, std::string_view g) {
      EXPECT_EQ(n, static_cast<int>(accepted.size()) + 1);
      accepted.emplace_back(g);
      return true;
    };
  }
};

PlainGenerator plain(const std::string& prefix) {
  PlainGenerator p;
  p.fill(prefix);
  return p;
}

Recorder fast(const std::string& prefix, std::uint64_t slice = UINT64_MAX) {
  GridEnumerator e(prefix);
  Recorder r;
  r.attach(e);
  while (e.run(slice)) {
  }
  return r;
}

TEST(GridEnumerator, PrefixTests) {
  EXPECT_FALSE(GridEnumerator::CheckEndPointNumbers("AAa", 4));    // neighbours in a row
  EXPECT_FALSE(GridEnumerator::CheckEndPointNumbers("AaaaA", 4));  // cell 4 is below cell 0
  EXPECT_TRUE(GridEnumerator::CheckEndPointNumbers("AaaA", 4));    // cells 0 and 3
  EXPECT_TRUE(GridEnumerator::CheckEndPointNumbers("aaaAA", 4));   // cell 3 ends row 0, cell 4 starts row 1
  EXPECT_FALSE(GridEnumerator::CheckEndPointNumbers("AaAaA", 4));  // a third "A"
  EXPECT_TRUE(GridEnumerator::CheckEndPointNumbersEquareTwo("AABBCC"));
  EXPECT_FALSE(GridEnumerator::CheckEndPointNumbersEquareTwo("AABBC"));
  EXPECT_TRUE(GridEnumerator::CheckEndPointNumbersLessThanNumber("AaaaaaaaaaaB", 3));
  EXPECT_FALSE(GridEnumerator::CheckEndPointNumbersLessThanNumber("AaaaaaaaaaaB", 2));
  EXPECT_TRUE(GridEnumerator::CheckIsLock(4, "ABabC", 4));  // cell 0 has no "a" right or below
  EXPECT_FALSE(GridEnumerator::CheckIsLock(4, "AaBbC", 4));
  EXPECT_FALSE(GridEnumerator::CheckIsLock(4, "AbBbA", 4));  // below matches
}

TEST(GridEnumerator, SameGridsAndDiagnosticsAsThePlainGeneratorInSubtrees) {
  // The whole comparison runs in the slow suite; these subtrees cover prefixes cut early
  // and late, ones holding end points of every colour, and the "Place" diagnostics.
  for (const char* prefix : {"AaaAB", "AaBbC", "aAaaB", "ABab", "AaaABbbbb", "ccccC", "AbBa"}) {
    const auto p = plain(prefix);
    const auto r = fast(prefix);
    EXPECT_EQ(r.accepted, p.accepted) << prefix;
    EXPECT_EQ(r.places, p.places) << prefix;
    EXPECT_EQ(r.placeHash, p.placeHash) << prefix;
  }
  const auto r = fast("AaaABbbbb");
  // Accepted although its "C" end points touch: the last cell gets only the final check.
  EXPECT_NE(std::find(r.accepted.begin(), r.accepted.end(), "AaaABbbbbbbbbBCC"), r.accepted.end());
  const auto c = fast("AaaABbbB");
  ASSERT_FALSE(c.accepted.empty());
  // Good for the check, but its "C" end points (cells 8 and 12) touch and the prefix is cut.
  EXPECT_EQ(std::find(c.accepted.begin(), c.accepted.end(), "AaaABbbBCcccCccc"), c.accepted.end());
  for (const auto& g : c.accepted) {
    SolvedGridCheck check;
    EXPECT_TRUE(check.CheckIsGoodLevel(g)) << g;
  }
}

TEST(GridEnumerator, ResumingInSmallSlicesChangesNothing) {
  const auto whole = fast("Aa");
  const auto sliced = fast("Aa", 997);
  ASSERT_FALSE(whole.accepted.empty());
  EXPECT_EQ(sliced.accepted, whole.accepted);
  EXPECT_EQ(sliced.placeHash, whole.placeHash);
  GridEnumerator e("AaaAB");
  int slices = 0;
  while (e.run(50)) ++slices;
  EXPECT_GT(slices, 10);
  EXPECT_TRUE(e.finished());
  EXPECT_FALSE(e.run(1));
}

TEST(GridEnumerator, AFailedWriteEndsTheSearch) {
  GridEnumerator e;
  int calls = 0;
  e.onAccepted = [&](int, std::string_view) { return ++calls < 3; };
  e.runAll();
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(e.finished());
}

}  // namespace
}  // namespace quillon::line
