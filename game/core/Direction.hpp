/** @file Directions and step records of the box puzzle, with their printable letters. */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::rules {

/// The four directions of the grid. "Up" is the previous map row.
enum class Direction : std::uint8_t { Up = 0, Down = 1, Left = 2, Right = 3 };

inline constexpr std::array<Direction, 4> kDirections{Direction::Up, Direction::Down, Direction::Left,
                                                      Direction::Right};

/// Row and column change of one step in a direction.
[[nodiscard]] constexpr int rowDelta(Direction d) noexcept {
  return d == Direction::Up ? -1 : (d == Direction::Down ? 1 : 0);
}
[[nodiscard]] constexpr int columnDelta(Direction d) noexcept {
  return d == Direction::Left ? -1 : (d == Direction::Right ? 1 : 0);
}
[[nodiscard]] constexpr Direction opposite(Direction d) noexcept {
  switch (d) {
    case Direction::Up: return Direction::Down;
    case Direction::Down: return Direction::Up;
    case Direction::Left: return Direction::Right;
    case Direction::Right: return Direction::Left;
  }
  return d;
}

/// What a step attempt in a direction amounts to on the current board.
enum class StepKind : std::uint8_t { Walk, Push, Blocked };

/// One step that was taken: its direction and whether it pushed a box.
struct Step {
  Direction direction = Direction::Up;
  bool push = false;
  friend bool operator==(const Step&, const Step&) = default;
};

// Two alphabets print steps. The game's step history uses U D L R for a walk and
// V E M S for a push (up, down, left, right in that order). Stored solutions use
// u d l r for a walk and U D L R for a push; readers of solutions ignore case,
// since whether a step pushes follows from the board anyway.

/// The game's step-history letter of a step: U D L R (walk) or V E M S (push).
[[nodiscard]] char historyLetter(Step step) noexcept;
/// The step a step-history letter stands for, or nothing for any other character.
[[nodiscard]] std::optional<Step> stepFromHistoryLetter(char letter) noexcept;
/// The solution letter of a step: lower case for a walk, upper case for a push.
[[nodiscard]] char solutionLetter(Step step) noexcept;
/// The direction of a solution letter (u d l r, either case), or nothing for any other character.
[[nodiscard]] std::optional<Direction> directionFromSolutionLetter(char letter) noexcept;

/// A step history ("RRVL...") rewritten as solution letters ("rrUl...").
[[nodiscard]] std::string historyToSolution(std::string_view history);
/// A solution written with the case convention turned into step-history letters, keeping
/// walk/push as the case says. Characters other than u d l r (either case) are dropped.
[[nodiscard]] std::string solutionToHistory(std::string_view solution);

}  // namespace quillon::rules
