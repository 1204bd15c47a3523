/** @file A position proved lost by search, and a group of its boxes that is lost on its own. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/StopToken.hpp"
#include "game/core/Board.hpp"
#include "game/search/LostProof.hpp"
#include "game/search/LostSearch.hpp"
#include "game/search/State.hpp"

namespace quillon::search {

/// The warning's proof for a position no quick check settles: a LostSearch over the whole
/// position and, once that proves it lost, the boxes that cause it. Those are found by taking
/// one box away at a time and keeping it away while the rest is still proved lost, so each box
/// named is one the proof needs. Any group named is lost alone in the room (with the figure
/// where it stands), so the position is lost whatever the other boxes do. The whole position's
/// search keeps at most kMaxStates positions, each search without a box kShrinkStates; one
/// that ends without a proof keeps its box in the group, which is never wrong. So a proof
/// works through at most kMaxStates + boxes x kShrinkStates positions (about 0.3 s on a
/// thread for the largest levels; in the browser build, at kFrameSlice a frame, some 500
/// frames), and a new position cancels it at once. Worked out a bounded number of positions
/// at a time, so a build without threads can spread it over frames.
class DeadlockProof {
 public:
  /// Positions the whole position's search may keep: as many as the hint's longer search, so
  /// that every lost position the hint proves gets its warning too.
  static constexpr std::size_t kMaxStates = 65536;
  /// Positions each search without one box may keep: a group is already proved, and a box
  /// kept in it is never wrong.
  static constexpr std::size_t kShrinkStates = 4096;
  /// A frame's slice in the browser build, in positions expanded (a few microseconds each).
  static constexpr std::size_t kFrameSlice = 256;

  /// Proves `s`, a position of the level `proof` was built for; `knownLost` when it is
  /// proved lost already (then only its group is looked for).
  DeadlockProof(std::shared_ptr<const LostProof> proof, State s, bool knownLost = false);

  /// Expands at most about `states` more positions; returns whether the answer is there. A
  /// stop request ends it with what is proved so far.
  bool advance(std::size_t states, engine::StopToken stop = {});
  [[nodiscard]] bool done() const noexcept { return done_; }
  /// Once done: the cells (of the room's numbering) of a lost group of the position's boxes;
  /// 0 when the position was not proved lost.
  [[nodiscard]] std::uint64_t group() const noexcept { return group_; }
  /// The group's board cells, row-major.
  [[nodiscard]] std::vector<rules::Cell> cells() const;
  /// The whole position's verdict once its search ended (Unknown: it reached kMaxStates);
  /// nothing while it runs or after a stop request ended it.
  [[nodiscard]] std::optional<LostProof::Verdict> verdict() const noexcept { return verdict_; }
  /// The proof and the position it works on.
  [[nodiscard]] const LostProof& proof() const noexcept { return *proof_; }
  [[nodiscard]] State state() const noexcept { return s_; }

 private:
  // Starts the search without the next untried box; false when none is left.
  bool tryNext();

  std::shared_ptr<const LostProof> proof_;
  State s_;
  std::uint64_t group_ = 0;
  std::uint64_t untried_ = 0;  // boxes of group_ not yet tried without
  std::uint64_t without_ = 0;  // the box the search under way leaves out (0: the whole position)
  std::optional<LostSearch> search_;
  std::optional<LostProof::Verdict> verdict_;
  bool done_ = false;
};

}  // namespace quillon::search
