/** @file The level loop's pure rules: stars of a completion, the first-completion bonus, the auto-solve price. */
#pragma once

#include <cstdint>
#include <optional>

namespace quillon {

/**
 * Stars (0 to 3) of a completion in `steps` steps against the level's built-in best count.
 *
 * The quotient is taken in 32-bit floating point and only then widened to double for the
 * comparison with 1.05, 1.2 and 1.4. That order is part of the score: 21 against 20 rounds
 * to a float at or below 1.05 and keeps 3 stars, 7 against 5 stays at 1.4 and keeps 1 star,
 * but 6 against 5 (or 24 against 20) rounds just above 1.2 and earns 1 star, not 2.
 * A best count of 0 or less (no such level in the table) earns 0 stars rather than dividing
 * by zero.
 *
 *     challengeStars(20, 20) == 3; challengeStars(22, 20) == 2; challengeStars(29, 20) == 0
 */
[[nodiscard]] std::int32_t challengeStars(std::int32_t steps, std::int32_t bestMove) noexcept;

/**
 * Whether a completion earns the bonus diamond: played by hand (not auto-solved), the level
 * never solved before (its stored step count is 0) and no more steps than the built-in best.
 */
[[nodiscard]] bool earnsBonusDiamond(bool autoSolving, std::int32_t storedSteps, std::int32_t steps,
                                     std::int32_t bestMove) noexcept;

/**
 * Diamonds the auto-solver costs on a level: 1 in the first pack (levels 1 to 150) up to 5
 * in the fifth (601 to 750); nothing for a number outside 1 to 750, which keeps whatever
 * price was set before.
 */
[[nodiscard]] std::optional<std::int32_t> autoSolvePrice(std::int32_t level) noexcept;

/** The level after `level` in play order: 750 wraps round to 1. */
[[nodiscard]] std::int32_t followingLevel(std::int32_t level) noexcept;

}  // namespace quillon
