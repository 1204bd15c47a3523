/** @file The sliding-tile demo's caption. */
#include "scenes/extras/PuzzleStatus.hpp"

namespace quillon::extras {

// Shuffling is tested before Complete, so a board still being shuffled is never announced as
// solved; without board or caption, nothing changes.
void PuzzleStatus::LateUpdate() {
  ST_PuzzleDisplay* b = board.get();
  engine::Text* t = caption.get();
  if (!b || !t) return;
  if (!b->shuffled())
    t->text = "Shuffling...";
  else if (b->Complete)
    t->text = "Puzzle Complete!";
  else
    t->text = "Touch a tile next to the gap to slide it";
}

}  // namespace quillon::extras
