/** @file PlainGenerator.hpp The 4 x 4 generator written the plain way, the reference the fast search must match. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/line/GridEnumerator.hpp"

namespace quillon::line::reference {

/// The generator written the plain way: recursive, every test recomputed on the prefix text.
struct PlainGenerator {
  std::vector<std::string> accepted;
  std::uint64_t places = 0;
  std::uint64_t placeHash = 1469598103934665603ULL;
  SolvedGridCheck check;

  void place(int k, int i) {
    ++places;
    placeHash = (placeHash ^ static_cast<std::uint64_t>(k * 8 + i)) * 1099511628211ULL;
  }

  void fill(std::string prefix) {
    for (int i = 0; i < 6; ++i) {
      std::string p = prefix + GridEnumerator::kColors[static_cast<std::size_t>(i)];
      const int k = static_cast<int>(p.size());
      if (k <= 9) place(k, i);
      if (k == 16) {
        if (GridEnumerator::CheckEndPointNumbersEquareTwo(p) && check.CheckIsGoodLevel(p)) accepted.push_back(p);
        continue;
      }
      if (k >= 3 && !GridEnumerator::CheckEndPointNumbers(p, 4)) continue;
      if (k >= 11 && GridEnumerator::CheckEndPointNumbersLessThanNumber(p, k - 10)) continue;
      if (k >= 5 && GridEnumerator::CheckIsLock(k - 1, p, 4)) continue;
      fill(p);
    }
  }
};

}  // namespace quillon::line::reference
