/** @file Letter conversions of the box puzzle's steps. */
#include "game/core/Direction.hpp"

namespace quillon::rules {

namespace {
// Translates steps to and from two alphabets by position: the four tables list up, down, left,
// right in the order of Direction's values, so a direction serves as index and a found index casts
// back to a direction. Reordering the enum or one table alone would change what stored letters
// mean. U D L R appear in both alphabets, as walks in a history but as pushes in a solution, so
// text must be converted before it changes use.
constexpr std::array<char, 4> kWalkHistory{'U', 'D', 'L', 'R'};
constexpr std::array<char, 4> kPushHistory{'V', 'E', 'M', 'S'};
constexpr std::array<char, 4> kWalkSolution{'u', 'd', 'l', 'r'};
constexpr std::array<char, 4> kPushSolution{'U', 'D', 'L', 'R'};

std::optional<int> indexIn(const std::array<char, 4>& letters, char letter) {
  for (int i = 0; i < 4; ++i) {
    if (letters[static_cast<std::size_t>(i)] == letter) return i;
  }
  return std::nullopt;
}
}  // namespace

char historyLetter(Step step) noexcept {
  const auto i = static_cast<std::size_t>(step.direction);
  return step.push ? kPushHistory[i] : kWalkHistory[i];
}

// No letter is in both history tables, so the order of the two lookups does not matter.
std::optional<Step> stepFromHistoryLetter(char letter) noexcept {
  if (auto i = indexIn(kWalkHistory, letter)) return Step{static_cast<Direction>(*i), false};
  if (auto i = indexIn(kPushHistory, letter)) return Step{static_cast<Direction>(*i), true};
  return std::nullopt;
}

char solutionLetter(Step step) noexcept {
  const auto i = static_cast<std::size_t>(step.direction);
  return step.push ? kPushSolution[i] : kWalkSolution[i];
}

std::optional<Direction> directionFromSolutionLetter(char letter) noexcept {
  if (auto i = indexIn(kWalkSolution, letter)) return static_cast<Direction>(*i);
  if (auto i = indexIn(kPushSolution, letter)) return static_cast<Direction>(*i);
  return std::nullopt;
}

// For example, "DES" is a walk down, a push down and a push right, and gives "dDR".
std::string historyToSolution(std::string_view history) {
  std::string out;
  out.reserve(history.size());
  for (char c : history) {
    if (auto step = stepFromHistoryLetter(c)) out.push_back(solutionLetter(*step));
  }
  return out;
}

std::string solutionToHistory(std::string_view solution) {
  std::string out;
  out.reserve(solution.size());
  for (char c : solution) {
    if (auto d = directionFromSolutionLetter(c)) {
      // The direction lookup drops the case, so the push is read from the letter itself: "rRu"
      // gives "RSU".
      const bool push = c >= 'A' && c <= 'Z';
      out.push_back(historyLetter(Step{*d, push}));
    }
  }
  return out;
}

}  // namespace quillon::rules
