/** @file One check for the sliced searches' tests: two answers of the solver are the same, count for count. */
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "game/search/Solver.hpp"

namespace quillon::search::testing {

/// The answer, the search that gave it and what it cost are the same in `a` and `b`.
inline void expectSameResult(const SolveResult& a, const SolveResult& b, const std::string& what) {
  EXPECT_EQ(a.status, b.status) << what;
  EXPECT_EQ(a.solution, b.solution) << what;
  EXPECT_EQ(a.moves, b.moves) << what;
  EXPECT_EQ(a.provedBy, b.provedBy) << what;
  EXPECT_EQ(a.expanded, b.expanded) << what;
  EXPECT_EQ(a.generated, b.generated) << what;
  EXPECT_EQ(a.peakBytes, b.peakBytes) << what;
  EXPECT_EQ(a.message, b.message) << what;
}

}  // namespace quillon::search::testing
