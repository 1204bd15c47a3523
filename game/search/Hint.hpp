/** @file The hint: the next move of a proved shortest solution from any position, by table or by forward search. */
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Board.hpp"
#include "game/search/HintTable.hpp"
#include "game/search/LostProof.hpp"
#include "game/search/Solver.hpp"

namespace quillon::search {

/// What a hint says about a position.
struct HintAnswer {
  enum class Verdict {
    Solvable,    ///< movesLeft and next are proved (next is empty for a solved board)
    Unsolvable,  ///< no sequence of moves solves the position
    Unknown      ///< the forward search ran out of memory, or the level cannot be searched
  };
  enum class Source { Table, Forward };
  Verdict verdict = Verdict::Unknown;
  Source source = Source::Forward;
  int movesLeft = 0;
  std::optional<rules::Step> next;
  std::string message;  ///< a readable line for logs and the driver
};

/// One API over the two ways of answering a hint. With a ready HintTable each answer is a
/// look-up; without one (still building, or over its budget) a move-optimal forward search
/// from the position answers, within `forwardBytes`. Before that search a LostProof tries to
/// prove the position lost, since an exhausted forward search is the slowest answer there is.
/// The table is shared and never changes, so the game builds it on a background thread and
/// hands it over with useTable() between frames. The one thing ask() keeps is the level's
/// LostProof, built at the first question that needs it and shared, under a lock, by the
/// copies of this Hint (the game copies it into each background question).
class Hint {
 public:
  static constexpr std::size_t kDefaultBytes = std::size_t{256} << 20;
  /// Positions the lost-position proof may keep before the forward search takes over: the
  /// lost positions of the shipped levels need at most a few thousand, and a solvable position
  /// should lose no more than a few milliseconds to it.
  static constexpr std::size_t kLostProofStates = 4096;

  explicit Hint(std::size_t forwardBytes = kDefaultBytes) : forwardBytes_(forwardBytes) {}

  /// Answers come from this table from now on while it is ready and the board is in its room.
  void useTable(std::shared_ptr<const HintTable> table) { table_ = std::move(table); }
  [[nodiscard]] const HintTable* table() const noexcept { return table_.get(); }
  /// The level's LostProof, built elsewhere with its tables (the deadlock warning builds the
  /// same one beside the frames), so that no question builds it again. Never waits: while a
  /// question is building its own, that one is kept.
  void useLostProof(std::shared_ptr<const LostProof> proof) const;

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
  /// The answer of the small search that proves positions lost (at most kLostProofStates
  /// positions), tried before a forward search; nothing when it proves nothing.
  [[nodiscard]] std::optional<HintAnswer> provedLost(const rules::Board& now, engine::StopToken stop) const;
  /// The forward search's budget: what the table leaves of forwardBytes, at least a quarter.
  [[nodiscard]] std::size_t searchBytes() const noexcept;
  /// A forward search's answer as a hint.
  [[nodiscard]] static HintAnswer answerOf(const SolveResult& r);

 private:
  // The proof for the room of `now`, built here when the one kept is of another room.
  [[nodiscard]] std::shared_ptr<const LostProof> lostProofFor(const rules::Board& now) const;

  struct KeptProof {
    std::mutex lock;
    std::shared_ptr<const LostProof> proof;
  };
  std::size_t forwardBytes_;
  std::shared_ptr<const HintTable> table_;
  std::shared_ptr<KeptProof> lost_ = std::make_shared<KeptProof>();
};

}  // namespace quillon::search
