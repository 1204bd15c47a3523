/** @file Stars, bonus and auto-solve price as plain functions, shared by the level controller and its tests. */
#include "game/LevelScoring.hpp"

namespace quillon {

std::int32_t challengeStars(std::int32_t steps, std::int32_t bestMove) noexcept {
  if (bestMove <= 0) return 0;
  // Rounded to float first, on purpose: the star bounds were tuned against float quotients.
  const float quotient = static_cast<float>(steps) / static_cast<float>(bestMove);
  const double widened = static_cast<double>(quotient);
  if (widened <= 1.05) return 3;
  if (widened <= 1.2) return 2;
  if (widened <= 1.4) return 1;
  return 0;
}

bool earnsBonusDiamond(bool autoSolving, std::int32_t storedSteps, std::int32_t steps, std::int32_t bestMove) noexcept {
  return !autoSolving && storedSteps == 0 && steps <= bestMove;
}

std::optional<std::int32_t> autoSolvePrice(std::int32_t level) noexcept {
  if (level < 1 || level > 750) return std::nullopt;
  return (level - 1) / 150 + 1;
}

std::int32_t followingLevel(std::int32_t level) noexcept { return level == 750 ? 1 : level + 1; }

}  // namespace quillon
