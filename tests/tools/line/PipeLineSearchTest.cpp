/** @file PipeLineSearchTest.cpp The pipe-line path search against a plain recursive search. */
#include <algorithm>

#include <gtest/gtest.h>

#include "tools/line/LineGrid.hpp"
#include "tools/line/PipeLineSearch.hpp"

namespace quillon::line {
namespace {

/// The search written the plain way: copy the grid at every step, never stop early.
struct PlainSearch {
  PlainSearch(int dimension, int lineCap) : d(dimension), cap(lineCap) {}
  int d;
  int cap;
  int fileLines = 0;
  std::vector<std::string> lines;

  void next(const std::string& grid, int current, char index) {
    const std::string copy = grid;
    if (static_cast<int>(static_cast<unsigned char>(index)) == d * d + 57) return;
    const int threshold = (d - 2) * (d - 2) + 65;
    for (int n : {current + 1, current - 1, current + d, current - d}) {
      if (!LineGrid::checkConnectedInGrid(d, current, n) || copy[static_cast<std::size_t>(n)] != '#') continue;
      std::string g = copy;
      g[static_cast<std::size_t>(n)] = static_cast<char>(index + 1);
      if (index > threshold && fileLines <= cap - 1) {
        lines.push_back(g);
        ++fileLines;
      }
      next(g, n, static_cast<char>(index + 1));
    }
  }
};

TEST(PipeLineSearch, FirstLinesFromCellZeroOnSixBySix) {
  PipeLineSearch search(6);
  const auto lines = search.paths(0);
  ASSERT_GE(lines.size(), 3u);
  const std::string rows =
      "ABCDEF"
      "LKJIHG"
      "MNOPQR";
  EXPECT_EQ(lines[0], rows + "#####S" + "######" + "######");
  EXPECT_EQ(lines[1], rows + "####TS" + "######" + "######");
  EXPECT_EQ(lines[2], rows + "###UTS" + "######" + "######");
  EXPECT_EQ(lines.size(), 10000u);
  for (const auto& l : lines) {
    EXPECT_EQ(l.size(), 36u);
    EXPECT_EQ(l[0], 'A');
  }
}

TEST(PipeLineSearch, SameLinesAsThePlainSearch) {
  // 4 x 4 is small enough for the plain search to run to its end, with and without a cap
  // that it reaches (it searches on after the cap; the fast search stops there).
  for (int cap : {10000, 25}) {
    for (int start : {0, 5, 15}) {
      PlainSearch plainSearch(4, cap);
      PipeLineSearch search(4, cap);
      std::string grid = search.startGrid(start);
      plainSearch.next(grid, start, 'A');
      EXPECT_EQ(search.paths(start), plainSearch.lines) << "cap " << cap << " start " << start;
    }
  }
  // A smaller cap gives the first lines of the full cap.
  PipeLineSearch search(6, 300);
  const auto fast = search.paths(7);
  EXPECT_EQ(fast.size(), 300u);
  const auto full = PipeLineSearch(6).paths(7);
  EXPECT_TRUE(std::equal(fast.begin(), fast.end(), full.begin()));
}

TEST(PipeLineSearch, PathsHaveNineteenToTwentyNineCells) {
  PipeLineSearch search(6);
  for (int start : {0, 14, 35}) {
    for (const auto& line : search.paths(start)) {
      const auto cells = 36 - static_cast<int>(std::count(line.begin(), line.end(), '#'));
      ASSERT_GE(cells, 19);
      ASSERT_LE(cells, 29);
    }
  }
}

TEST(PipeLineSearch, StartGrid) {
  PipeLineSearch search(6);
  EXPECT_EQ(search.startGrid(35), std::string(35, '#') + "A");
}

}  // namespace
}  // namespace quillon::line
