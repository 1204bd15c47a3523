/** @file A generated level with its proven solution and figures, as the work files store it. */
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillon::authoring {

/// One candidate level: map rows, a shortest solution and its figures.
struct Candidate {
  int room = 0;          ///< index of the room it came from (one room, one level in a pack)
  int moves = 0;
  int pushes = 0;
  int boxChanges = 0;
  int boxes = 0;
  int boxesPushed = 0;
  bool fixedSlot = false;  ///< made for a published count rather than as the room's deepest start
  std::vector<std::string> rows;
  std::string solution;

  [[nodiscard]] double difficulty() const noexcept;
  /// Every box moves and the solution switches boxes at least once per box.
  [[nodiscard]] bool wellFormed() const noexcept { return boxesPushed == boxes && boxChanges >= boxes; }

  /// One tab-separated line (map rows joined by '|'); parse() reads it back.
  [[nodiscard]] std::string line() const;
  [[nodiscard]] static std::optional<Candidate> parse(const std::string& line);
};

}  // namespace quillon::authoring
