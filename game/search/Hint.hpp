/** @file The hint: the next move of a proved shortest solution from any position, by table or by forward search. */
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Board.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/LostProof.hpp"
#include "game/search/SharedLostProof.hpp"
#include "game/search/Solver.hpp"

namespace quillon::search {

/// What a hint says about a position.
struct HintAnswer {
  enum class Verdict {
    Solvable,    ///< movesLeft and next are proved (next is empty for a solved board)
    Unsolvable,  ///< no sequence of moves solves the position
    Unknown      ///< the forward search ran out of memory, or the level cannot be searched
  };
  /// Table: the level's hint table; Forward: a forward search from the position; Stored: the
  /// level's stored shortest solution passes through the position.
  enum class Source { Table, Forward, Stored };
  Verdict verdict = Verdict::Unknown;
  Source source = Source::Forward;
  int movesLeft = 0;
  std::optional<rules::Step> next;
  std::string message;  ///< a readable line for logs and the driver
};

/// One API over the two ways of answering a hint. With a ready HintTable each answer is a
/// look-up; without one (still building, or over its budget) a move-optimal forward search
/// from the position answers, within `forwardBytes`. A lost-position search (LostProof) goes
/// with it, since an exhausted forward search is the slowest answer there is: first a short
/// one, then the forward search up to kForwardFirstStates, then the same lost-position search
/// on to kLongProofStates, then the forward search to its end (see HintAsk). The table is
/// shared and never changes, so the game builds it on a background thread and hands it over
/// with useTable() between frames. The one thing ask() keeps is the level's SharedLostProof
/// (its tables and the verdicts reached), built at the first question that needs it or given
/// by the deadlock warning, and shared by the copies of this Hint (the game copies it into
/// each background question).
class Hint {
 public:
  static constexpr std::size_t kDefaultBytes = std::size_t{256} << 20;
  /// Positions the first lost-position search may keep before the forward search takes over:
  /// nearly every lost position of the shipped levels needs at most a few thousand, and a
  /// solvable position should lose no more than a few milliseconds to it.
  static constexpr std::size_t kLostProofStates = 4096;
  /// States the forward search expands before the lost-position search goes on: the solvable
  /// answers of the shipped levels' roomiest tables need at most about 12 000 (level 608), so
  /// they seldom meet the longer search, while a lost position it missed is proved soon after.
  static constexpr std::size_t kForwardFirstStates = 16384;
  /// Positions the lost-position search may keep once the forward search has had its first
  /// run: the hardest lost position met on the shipped levels needs under 8192 (about 13 ms),
  /// and the search's table takes about 3 MiB at this cap.
  static constexpr std::size_t kLongProofStates = 65536;

  explicit Hint(std::size_t forwardBytes = kDefaultBytes) : forwardBytes_(forwardBytes) {}

  /// Answers come from this table from now on while it is ready and the board is in its room.
  void useTable(std::shared_ptr<const HintTable> table) { table_ = std::move(table); }
  [[nodiscard]] const HintTable* table() const noexcept { return table_.get(); }
  /// A proved shortest solution of the level from `start` (solution letters; empty forgets
  /// it): a position it passes through, k moves in, is answered at once with its letter k and
  /// its length less k, since the rest of a shortest solution is a shortest one from there.
  /// So the first hint of a level and every hint of a player who follows them need neither
  /// the table nor a search. Letters that do not replay to a solved board are not taken.
  void useSolution(const rules::Board& start, std::string_view letters);
  /// Positions of the stored solution known (its length; 0 without one).
  [[nodiscard]] std::size_t storedMoves() const noexcept { return stored_ ? stored_->steps.size() : 0; }

  /// The level's lost-position proof shared with the deadlock warning (which builds its
  /// tables beside the frames), so that no question builds them again or proves a position
  /// the warning proved. Questions asked from now on use it.
  void useLostProof(std::shared_ptr<SharedLostProof> shared) const;
  /// The shared proof for the room of `now`, made here when the one kept is of another room.
  [[nodiscard]] std::shared_ptr<SharedLostProof> lostProofFor(const rules::Board& now) const;

  /// A stop request ends a forward answer early with the verdict Unknown (the work of a
  /// level the player has left must not keep a core busy). The answer of a HintAsk in one
  /// slice; a caller without threads runs a HintAsk a slice a frame instead.
  [[nodiscard]] HintAnswer ask(const rules::Board& now, engine::StopToken stop = {}) const;

  /// For a position that cannot be solved: how many undos (taking back `history`, the steps
  /// that led to `now`, last one first) give the first solvable position. 0 when `now` is
  /// solvable; nothing when no earlier position of the history is known to be solvable.
  [[nodiscard]] std::optional<int> undosToSolvable(const rules::Board& now, const std::vector<rules::Step>& history,
                                                   engine::StopToken stop = {}) const;

  /// The answer that needs no search: from the table, or for a solved board; nothing when a
  /// forward search must answer.
  [[nodiscard]] std::optional<HintAnswer> lookup(const rules::Board& now) const;
  /// The bytes the table and the forward search share.
  [[nodiscard]] std::size_t budget() const noexcept { return forwardBytes_; }
  /// Questions asked from now on keep to `bytes` (another table held beside this one takes
  /// the rest of the game's budget).
  void setBudget(std::size_t bytes) noexcept { forwardBytes_ = bytes; }
  /// The forward search's budget: what the table leaves of forwardBytes, at least an eighth.
  [[nodiscard]] std::size_t searchBytes() const noexcept;
  /// A forward search's answer as a hint.
  [[nodiscard]] static HintAnswer answerOf(const SolveResult& r);
  /// The answer for a position proved lost.
  [[nodiscard]] static HintAnswer lostAnswer();

 private:
  struct KeptProof {
    std::mutex lock;
    std::shared_ptr<SharedLostProof> shared;
  };
  // The boards a stored solution passes through, before each of its steps.
  struct StoredPath {
    std::vector<rules::Board> boards;
    std::vector<rules::Step> steps;
  };
  [[nodiscard]] std::optional<HintAnswer> onStoredPath(const rules::Board& now) const;

  std::size_t forwardBytes_;
  std::shared_ptr<const HintTable> table_;
  std::shared_ptr<const StoredPath> stored_;
  std::shared_ptr<KeptProof> lost_ = std::make_shared<KeptProof>();
};

}  // namespace quillon::search
