/** @file The five pack plans, with the best counts the game's table must keep. */
#include "authoring/PackPlan.hpp"

#include <algorithm>

namespace quillon::authoring {

std::vector<int> PackPlan::fixedMoves() const {
  std::vector<int> out;
  for (const auto& [level, moves] : fixed) out.push_back(moves);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

const std::vector<PackPlan>& packPlans() {
  static const std::vector<PackPlan> plans = [] {
    std::vector<PackPlan> p(5);
    // The first ten levels, level 58 (the smallest count of all) and the last three of
    // every pack are the game's published figures; each pack's smallest count opens it and
    // its largest comes just before its last three, except where a published slot holds it.
    p[0].name = "Entrance";
    p[0].firstLevel = 1;
    p[0].minBoxes = 2;
    p[0].maxBoxes = 3;
    p[0].shape = {2, 3, 2, 3, 10, 30, false};
    p[0].climbSteps = 40;
    p[0].minMoves = 10;
    p[0].maxMoves = 104;
    p[0].fixed = {{1, 27}, {2, 13}, {3, 29}, {4, 17}, {5, 11}, {6, 25}, {7, 18}, {8, 35}, {9, 35},
                  {10, 33}, {58, 10}, {147, 104}, {148, 64}, {149, 73}, {150, 59}};

    p[1].name = "Easy";
    p[1].firstLevel = 151;
    p[1].minBoxes = 3;
    p[1].maxBoxes = 4;
    p[1].shape = {2, 4, 2, 3, 14, 36, false};
    p[1].climbSteps = 60;
    p[1].minMoves = 11;
    p[1].maxMoves = 149;
    p[1].fixed = {{151, 11}, {298, 146}, {299, 149}, {300, 106}};

    p[2].name = "Medium";
    p[2].firstLevel = 301;
    p[2].minBoxes = 4;
    p[2].maxBoxes = 5;
    p[2].shape = {3, 4, 2, 4, 18, 44, false};
    p[2].climbSteps = 150;
    p[2].minMoves = 18;
    p[2].maxMoves = 293;
    p[2].fixed = {{301, 18}, {447, 293}, {448, 131}, {449, 185}, {450, 165}};

    p[3].name = "Hard";
    p[3].firstLevel = 451;
    p[3].minBoxes = 5;
    p[3].maxBoxes = 6;
    p[3].shape = {3, 5, 3, 4, 20, 50, false};
    p[3].climbSteps = 150;
    p[3].minMoves = 22;
    p[3].maxMoves = 302;
    p[3].fixed = {{451, 22}, {597, 302}, {598, 106}, {599, 104}, {600, 101}};

    p[4].name = "Extreme";
    p[4].firstLevel = 601;
    p[4].minBoxes = 7;
    p[4].maxBoxes = 8;
    p[4].shape = {4, 6, 3, 4, 26, 56, false};
    p[4].climbSteps = 120;
    p[4].minMoves = 18;
    p[4].maxMoves = 466;
    p[4].fixed = {{601, 18}, {726, 466}, {748, 380}, {749, 272}, {750, 436}};
    return p;
  }();
  return plans;
}

const PackPlan* findPackPlan(const std::string& name) {
  for (const auto& p : packPlans())
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace quillon::authoring
