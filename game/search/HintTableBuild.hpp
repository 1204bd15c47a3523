/** @file The hint table's build in slices, for a caller that spreads it over frames instead of running it on a thread.
 */
#pragma once

#include <cstddef>
#include <limits>

#include "engine/StopToken.hpp"
#include "game/core/Board.hpp"
#include "game/search/HintTable.hpp"

namespace quillon::search {

/// A hint table under construction: each advance() expands a bounded number of positions
/// and keeps the search's place, so a build without threads can give each frame a slice.
/// However the work is sliced, the finished table is the one HintTable::build gives.
class HintTableBuild {
 public:
  /// No bound: the rest of the build in one call.
  static constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();
  /// A frame's slice in the browser build, in positions expanded. Measured: natively a slice
  /// of 8192 costs about 2.5 ms on this (loaded) machine (BM_HintTableSlice), in desktop
  /// Chromium's WebAssembly about three times that, and with the CPU slowed four times (a
  /// phone) 20-40 ms. A phone's frame should give the build a few milliseconds, so 1024.
  static constexpr std::size_t kFrameSlice = std::size_t{1} << 10;

  /// Prepares the build for the level whose start board is given; a level that cannot be
  /// searched is done at once (the table's status says why). `maxBytes` as for HintTable::build.
  HintTableBuild(const rules::Board& level, std::size_t maxBytes);

  /// Expands at most `nodes` positions; returns whether the table is finished (complete, over
  /// its budget, or stopped by `stop`, which is looked at every few thousand positions).
  bool advance(std::size_t nodes, engine::StopToken stop = {});
  [[nodiscard]] bool done() const noexcept { return done_; }
  /// Positions in the table so far.
  [[nodiscard]] std::size_t states() const noexcept;
  /// The finished table (once done()), handed over once.
  [[nodiscard]] HintTable take();

 private:
  void finish();
  HintTable table_;
  std::size_t maxBytes_ = 0;
  bool done_ = false;
};

}  // namespace quillon::search
