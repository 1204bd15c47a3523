/** @file When the back end gives up on a lost drawing context: after the wait in seen time, once, and never without a
 * loss. */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ContextWait.hpp"

namespace quillon::engine::testing {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The frame (counted from 1) in which the wait ends for a loss followed by `gaps`, 0 for none.
int endingFrame(ContextWait& wait, const std::vector<double>& gaps) {
  wait.lost();
  for (std::size_t i = 0; i < gaps.size(); ++i)
    if (wait.frame(gaps[i])) return static_cast<int>(i) + 1;
  return 0;
}

TEST(ContextWait, EndsOnceTheSeenTimeReachesTheWait) {
  struct Case {
    std::string what;
    double seconds;
    std::vector<double> gaps;
    int endsIn;
  };
  // Eighths of a second add up exactly, so the frame that ends the wait is one frame, not two.
  const std::vector<double> eighths(40, 0.125);
  const Case cases[] = {
      {"steady frames reach three seconds", 3, eighths, 24},
      {"a short wait for a test", 0.5, eighths, 4},
      {"no wait at all ends in the first frame", 0, {0.016}, 1},
      {"a page two minutes in the background counts a quarter second",
       1,
       {120, 0.125, 0.125, 0.125, 0.125, 0.125, 0.125, 0.125},
       7},
      {"an infinite gap counts the most one gap may", 0.5, {kInf, 0.125, 0.125}, 3},
      {"a gap that is not a number counts nothing", 0.25, {kNaN, 0.125, kNaN, 0.125}, 4},
      {"a gap backwards counts nothing", 0.25, {-5, 0.125, 0.125}, 3},
      {"too few frames", 3, {0.125, 0.125}, 0},
  };
  for (const Case& c : cases) {
    ContextWait wait(c.seconds);
    EXPECT_EQ(endingFrame(wait, c.gaps), c.endsIn) << c.what;
  }
}

TEST(ContextWait, EndsOnlyOnceAndNeverWithoutALoss) {
  ContextWait wait(0.25);
  EXPECT_FALSE(wait.frame(10)) << "no loss, nothing to wait for";
  EXPECT_EQ(endingFrame(wait, {0.125, 0.125}), 2);
  EXPECT_FALSE(wait.waiting());
  EXPECT_FALSE(wait.frame(0.125)) << "the wait ended: the replaced context is not replaced again";
  // A context given back in time is not replaced.
  wait.lost();
  EXPECT_FALSE(wait.frame(0.125));
  wait.ended();
  EXPECT_FALSE(wait.frame(0.25));
  // The new context lost in its turn: a whole new wait.
  wait.lost();
  EXPECT_FALSE(wait.frame(0.125));
  wait.lost();
  EXPECT_FALSE(wait.frame(0.125)) << "a second loss starts the count afresh";
  EXPECT_TRUE(wait.frame(0.125));
}

TEST(ContextWait, BadWaitsAreTheDefault) {
  for (double bad : {-1.0, kNaN, kInf}) EXPECT_EQ(ContextWait(bad).seconds(), ContextWait::kDefaultSeconds) << bad;
  EXPECT_EQ(ContextWait(0.5).seconds(), 0.5);
}

}  // namespace
}  // namespace quillon::engine::testing
