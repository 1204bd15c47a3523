/** @file A hint asked in slices: the answer for a position and the undos back to a solvable one. */
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/StopToken.hpp"
#include "game/core/Board.hpp"
#include "game/search/ForwardSearch.hpp"
#include "game/search/Hint.hpp"
#include "game/search/HintTableBuild.hpp"
#include "game/search/LostSearch.hpp"
#include "game/search/SearchGrid.hpp"

namespace quillon::search {

/// What Hint::ask and Hint::undosToSolvable answer, worked out a bounded number of search
/// states at a time, so that a build without threads can spread a forward proof over frames.
/// Both calls are this object run in one slice, so the answers are the same whatever the
/// slices. It keeps its own copy of the hint (the table is shared and never changes).
///
/// A position no look-up answers goes through these in turn, each ending the answer when it
/// settles it: the level's lost-position tables (built once and shared with the deadlock
/// warning: a thread's question helps their build and waits for it, a slice does its share of
/// it), a verdict already kept for the position, the lost-position search up to
/// Hint::kLostProofStates, the forward search up to Hint::kForwardFirstStates, the same
/// lost-position search on up to Hint::kLongProofStates, and the forward search to its end.
/// Lost positions are thus proved at the cost of a short forward run, and solvable ones pay
/// the longer search only when their forward answer is that far.
class HintAsk {
 public:
  /// A frame's slice in the browser build, in states searched: a forward state costs about
  /// 2.5 µs natively (three times the backward search's position, see HintTableBuild), so
  /// 256 take under a millisecond here and a few on a phone.
  static constexpr std::size_t kFrameSlice = 256;
  /// A slice while racing the build (see raceTheBuild): on a phone 256 forward states take
  /// most of the frame's share, so the build, which on these levels usually answers first,
  /// would get next to none of it.
  static constexpr std::size_t kRaceSlice = 64;

  /// Asks about `now`; with `undos`, an unsolvable `now` is followed by the positions before
  /// it (taking back `history`, last step first) until one is solvable.
  HintAsk(Hint hint, rules::Board now, std::vector<rules::Step> history, bool undos);
  /// The same, asked of a table that is still being built: the first call that works pauses
  /// the build and answers from the layers it has finished (a position there is a look-up,
  /// any other a forward search towards them, as for a table that gave up); the build goes on
  /// once the answers are there or this is dropped.
  HintAsk(std::shared_ptr<HintTableBuild> building, Hint hint, rules::Board now, std::vector<rules::Step> history,
          bool undos);

  /// For a question asked in slices between the build's (no threads): once its forward search
  /// has had Hint::kForwardFirstStates states without an answer, the build goes on beside it
  /// instead of waiting, and the search keeps to an eighth of the hint's budget (the table it
  /// reads stays as it was when the search began; see ForwardSearch). On the cramped levels a
  /// position off the stored solution can take the forward search many times as long as the
  /// rest of the build: the caller asks again once the finished table is there. While it
  /// races, a call searches at most kRaceSlice states. When the build would leave the search
  /// less than its eighth, the build waits for the answer again.
  void raceTheBuild() noexcept { race_ = true; }
  /// For a question on a thread of its own beside a build on another: once its forward search
  /// has had Hint::kForwardFirstStates states without an answer, it drops that search, lets
  /// the build go on until it is done or holds a quarter of the hint's budget, and starts
  /// again from the look-up: a cramped level's table is then there (its build takes about a
  /// second natively, where such a search towards its young layers took seconds), and a
  /// roomy level's search goes on towards deeper layers. Once a question.
  void waitForTheBuild() noexcept { await_ = true; }
  /// Whether the build is going on beside this question's search now.
  [[nodiscard]] bool racing() const noexcept { return racing_; }

  /// The answers as far as look-ups give them (the stored solution, the table, the layers
  /// built so far), with no search; returns whether they are all there. For the caller's own
  /// thread before the question goes to one of its own: an answer the table has is then shown
  /// in the frame of the press. If not, advance() goes on from there.
  bool answerAtOnce();
  /// Searches at most about `states` more states (a look-up costs none); returns whether the
  /// answers are there. The stop token is the one of the first call that searches.
  bool advance(std::size_t states, engine::StopToken stop = {});
  [[nodiscard]] bool done() const noexcept { return done_; }
  /// The answer for `now`, once done().
  [[nodiscard]] const HintAnswer& answer() const noexcept { return answer_; }
  /// The undos to the first solvable position, once done() with an unsolvable `now`: nothing
  /// when none is known.
  [[nodiscard]] std::optional<int> undos() const noexcept { return undos_; }

 private:
  // The next step of the answer for board_, spending at most about `states`: the answer once
  // settled, else nothing.
  std::optional<HintAnswer> work(std::size_t& states, const engine::StopToken& stop);
  // Starts the forward search; the answer when no search is needed.
  std::optional<HintAnswer> startForward(const engine::StopToken& stop);
  // The lost-position search's verdict for board_, kept for the warning; the answer it gives.
  std::optional<HintAnswer> proofSaid(LostProof::Verdict v);
  void settle(const HintAnswer& a);
  // Holds the build (if any) paused while this question reads its layers.
  // Drops the search under way: the next step is the look-up, with the table as it is now.
  void startAgainFromTheLookUp();
  void pauseTheBuild();
  // In the forward search's last stage, past the states of its first run: where a question
  // lets the build go on (raceTheBuild, waitForTheBuild).
  [[nodiscard]] bool pastFirstForward() const noexcept {
    return stage_ == Stage::Forward && search_ && search_->result().expanded >= Hint::kForwardFirstStates;
  }

  enum class Stage { Look, Tables, Proof, FirstForward, LongProof, Forward };

  std::shared_ptr<HintTableBuild> building_;
  std::optional<HintTableBuild::Pause> pause_;  // held from the first call that works until done or racing
  bool race_ = false;
  bool await_ = false;
  bool racing_ = false;
  Hint hint_;
  rules::Board board_;
  std::vector<rules::Step> history_;
  bool wantUndos_;
  std::size_t undone_ = 0;
  Stage stage_ = Stage::Look;
  std::shared_ptr<SharedLostProof> shared_;
  std::shared_ptr<const LostProof> proof_;  // with its tables, while board_ is being proved
  std::optional<State> state_;              // board_ in proof_'s numbering
  std::optional<LostSearch> lost_;
  std::unique_ptr<SearchGrid> grid_;  // the plain search's room; the search keeps a reference
  std::unique_ptr<ForwardSearch> search_;
  HintAnswer answer_;
  std::optional<int> undos_;
  bool done_ = false;
};

}  // namespace quillon::search
