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
#include "game/search/SearchGrid.hpp"

namespace quillon::search {

/// What Hint::ask and Hint::undosToSolvable answer, worked out a bounded number of search
/// states at a time, so that a build without threads can spread a forward proof over frames.
/// Both calls are this object run in one slice, so the answers are the same whatever the
/// slices. It keeps its own copy of the hint (the table is shared and never changes).
class HintAsk {
 public:
  /// A frame's slice in the browser build, in states searched: a forward state costs about
  /// 2.5 µs natively (three times the backward search's position, see HintTableBuild), so
  /// 256 take under a millisecond here and a few on a phone.
  static constexpr std::size_t kFrameSlice = 256;

  /// Asks about `now`; with `undos`, an unsolvable `now` is followed by the positions before
  /// it (taking back `history`, last step first) until one is solvable.
  HintAsk(Hint hint, rules::Board now, std::vector<rules::Step> history, bool undos);
  /// The same, asked of a table that is still being built: the first call that works pauses
  /// the build and answers from the layers it has finished (a position there is a look-up,
  /// any other a forward search towards them, as for a table that gave up); the build goes on
  /// once the answers are there or this is dropped.
  HintAsk(std::shared_ptr<HintTableBuild> building, Hint hint, rules::Board now, std::vector<rules::Step> history,
          bool undos);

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
  // Starts answering board_: the answer when no search is needed, else nothing (search_ set).
  std::optional<HintAnswer> begin(engine::StopToken stop);
  void settle(const HintAnswer& a);

  std::shared_ptr<HintTableBuild> building_;
  std::optional<HintTableBuild::Pause> pause_;  // held from the first call that works until done
  Hint hint_;
  rules::Board board_;
  std::vector<rules::Step> history_;
  bool wantUndos_;
  std::size_t undone_ = 0;
  std::unique_ptr<SearchGrid> grid_;  // the plain search's room; the search keeps a reference
  std::unique_ptr<ForwardSearch> search_;
  HintAnswer answer_;
  std::optional<int> undos_;
  bool done_ = false;
};

}  // namespace quillon::search
