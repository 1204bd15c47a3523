/** @file The player's progress record: steps and stars per level, diamonds and the rated flag. */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillon {

/**
 * All of a player's progress, as plain data. A default-constructed record is the fresh record of
 * a new installation: every level open (0 steps), none rated (-1 stars), 10 diamonds, not rated.
 *
 * Arrays are indexed by level number - 1 (levels 1 to 750).
 * - levelBestSteps2[i]: -1 the level cannot be started; 0 open, not completed; > 0 the step
 *   count of its latest completion.
 * - levelStars2[i]: -1 not yet rated; 0 to 3 the stars of its latest completion.
 * - coins: the player's diamonds.
 * - israte: the rated flag; nothing in the game changes it, it is only carried through.
 *
 * ProgressStore reads and writes it; ChallengeDataCodec gives its byte form.
 */
struct ChallengeData {
  static constexpr std::size_t kLevels = 750;
  using LevelArray = std::array<std::int32_t, kLevels>;

  static constexpr std::int32_t kFreshCoins = 10;

  LevelArray levelBestSteps2 = filled(0);
  LevelArray levelStars2 = filled(-1);
  std::int32_t coins = kFreshCoins;
  std::int32_t israte = 0;

  friend bool operator==(const ChallengeData&, const ChallengeData&) = default;

 private:
  static constexpr LevelArray filled(std::int32_t value) {
    LevelArray a{};
    a.fill(value);
    return a;
  }
};

}  // namespace quillon
