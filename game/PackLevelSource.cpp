/** @file The built-in packs' levels, their best-move table and the record entries of the 750 levels. */
#include "game/PackLevelSource.hpp"

#include <algorithm>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/LevelScoring.hpp"
#include "game/core/LevelText.hpp"

namespace quillon {

namespace {

constexpr std::int32_t kPackLevels = static_cast<std::int32_t>(ChallengeData::kLevels);
constexpr std::int32_t kLevelsPerPack = 150;

std::size_t slot(std::int32_t level) { return static_cast<std::size_t>(level - 1); }

}  // namespace

std::int32_t PackLevelSource::levelCount() const noexcept { return kPackLevels; }

std::int32_t PackLevelSource::levelAfter(std::int32_t level) const noexcept { return followingLevel(level); }

std::optional<std::string> PackLevelSource::packText(std::int32_t level) const {
  const std::string pack = rules::packName(level);
  if (pack.empty()) {
    engine::Log::Error("Level " + std::to_string(level) + " lies outside 1 to 750: no pack holds it.");
    return std::nullopt;
  }
  return engine::Resources::LoadText(pack);  // logs one error line when the pack is missing
}

std::string PackLevelSource::title(std::int32_t level) const { return "L" + std::to_string(level); }

std::string PackLevelSource::levelFileName(std::int32_t level) const {
  if (!holds(level)) return "level-" + std::to_string(level);
  return rules::packName(level) + "-" + std::to_string((level - 1) % kLevelsPerPack + 1);
}

std::int32_t PackLevelSource::bestMoveToBeat(std::int32_t level) const noexcept {
  return holds(level) ? bestMoves_[slot(level)] : 0;
}

std::int32_t PackLevelSource::playerBestSteps(std::int32_t level) const noexcept {
  return holds(level) ? std::max<std::int32_t>(bestSteps_[slot(level)], 0) : 0;
}

std::int32_t PackLevelSource::playerStars(std::int32_t level) const noexcept {
  return holds(level) ? stars_[slot(level)] : -1;
}

LevelSource::Completion PackLevelSource::recordCompletion(std::int32_t level, std::int32_t steps, bool autoSolved) {
  if (!holds(level)) {
    // A level number no pack holds has no entry to record into; the board is still finished.
    engine::Log::Error("Level " + std::to_string(level) + " is outside 1 to 750; its completion is not recorded.");
    return {};
  }
  const std::size_t i = slot(level);
  const std::int32_t best = bestMoves_[i];
  Completion done{true, earnsBonusDiamond(autoSolved, bestSteps_[i], steps, best)};
  // The latest completion replaces the entry, even a better earlier one.
  bestSteps_[i] = steps;
  if (level != kPackLevels && bestSteps_[i + 1] == -1) bestSteps_[i + 1] = 0;
  stars_[i] = challengeStars(steps, best);
  return done;
}

}  // namespace quillon
