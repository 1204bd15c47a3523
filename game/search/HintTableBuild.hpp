/** @file The hint table's build in slices, for a caller that spreads it over frames instead of running it on a thread.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/StopToken.hpp"
#include "engine/ThreadTeam.hpp"
#include "game/core/Board.hpp"
#include "game/search/BoxSetSearch.hpp"
#include "game/search/HintTable.hpp"

namespace quillon::search {

/// A hint table under construction: each advance() expands a bounded number of positions
/// and keeps the search's place, so a build without threads can give each frame a slice.
/// However the work is sliced, the finished table is the one HintTable::build gives.
///
/// The layers finished so far already answer hints (see table()): a question holds a Pause
/// while it reads them, during which the build expands nothing, so the table it reads stays
/// as it is and the build's memory does not grow beside the question's own search.
class HintTableBuild {
 public:
  /// No bound: the rest of the build in one call.
  static constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();
  /// A frame's slice in the browser build, in positions expanded. Measured: natively a slice
  /// of 8192 costs about 2.5 ms on this (loaded) machine (BM_HintTableSlice), in desktop
  /// Chromium's WebAssembly about three times that, and with the CPU slowed four times (a
  /// phone) 20-40 ms. A phone's frame should give the build a few milliseconds, so 1024.
  static constexpr std::size_t kFrameSlice = std::size_t{1} << 10;

  /// The threads a table the player waits for is built on: one a core (but the one the frames
  /// run on, unless engine::BackgroundThreads makes the work give way to them), at most
  /// engine::ThreadTeam::kMostMembers (eight; four in a browser, where each thread is a worker
  /// of 4 MB); 1 where there are no threads.
  [[nodiscard]] static int teamSize() noexcept;
  /// Positions in the table before a build with threads makes its team.
  static constexpr std::size_t kTeamFrom = std::size_t{1} << 16;

  /// Prepares the build for the level whose start board is given; a level that cannot be
  /// searched is done at once (the table's status says why). `maxBytes` as for HintTable::build.
  /// With `threads` over 1, once the table of a room of at most 64 cells holds kTeamFrom
  /// positions (a small level's table never does) the build wants a team of that many threads
  /// (wantsTeam()), and a call with kWhole expands the wide layers on the one offered; the
  /// table is the same.
  HintTableBuild(const rules::Board& level, std::size_t maxBytes, int threads = 1);

  /// The build has grown wide enough to share and has no team: offer one.
  [[nodiscard]] bool wantsTeam() const noexcept { return wantsTeam_.load(std::memory_order_acquire); }
  /// Gives the build a team of its thread count (from any thread: in a browser best the
  /// page's, see engine::ThreadTeam), used once the table is wide, every helper runs and no
  /// other work holds it; until then the build goes on alone.
  void offerTeam(std::shared_ptr<engine::ThreadTeam> team);
  HintTableBuild(const HintTableBuild&) = delete;
  HintTableBuild& operator=(const HintTableBuild&) = delete;

  /// Expands at most `nodes` positions; returns whether the table is finished (complete, over
  /// its budget, or stopped by `stop`, which is looked at every few thousand positions). While
  /// a Pause is held a bounded call returns false at once, and a call with kWhole (a thread's)
  /// waits for the pause to end, or for `stop`.
  bool advance(std::size_t nodes, engine::StopToken stop = {});
  [[nodiscard]] bool done() const noexcept { return done_.load(std::memory_order_acquire); }
  /// Positions in the table so far.
  [[nodiscard]] std::size_t states() const noexcept;
  /// For a thread that has no pause: waits until the build is done or holds at least `bytes`
  /// (table and frontiers), or `stop` is requested. Only a build running on another thread
  /// grows meanwhile.
  void awaitGrowth(std::size_t bytes, engine::StopToken stop);
  /// The finished table (once done()), handed over once.
  [[nodiscard]] HintTable take();
  /// The table as far as it is built, which becomes the finished one: status Building until
  /// then, when it holds every solvable position up to finishedDepth() moves from the end
  /// with its exact distance, like a table that gave up. While it is building, read it only
  /// under a Pause.
  [[nodiscard]] std::shared_ptr<const HintTable> table() const noexcept { return table_; }

  /// While held, the build expands nothing; taking one waits for the positions being
  /// expanded right now (a few hundred microseconds). It may be taken and dropped on any
  /// thread, and several at once.
  class Pause {
   public:
    explicit Pause(std::shared_ptr<HintTableBuild> build);
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
    ~Pause();

   private:
    std::shared_ptr<HintTableBuild> build_;
  };

 private:
  void finish();
  // The positions a call expands between two looks at the pauses: the lock is held that long
  // (on a team, one round of every part, a millisecond or two).
  static constexpr std::size_t kChunk = kFrameSlice;
  static constexpr std::size_t kTeamChunk = kFrameSlice * 128;

  std::shared_ptr<HintTable> table_ = std::shared_ptr<HintTable>(new HintTable());
  std::size_t maxBytes_ = 0;
  int threads_ = 1;
  std::mutex teamLock_;  // guards offered_
  std::shared_ptr<engine::ThreadTeam> offered_;
  std::atomic<bool> wantsTeam_{false};
  std::optional<std::chrono::steady_clock::time_point> started_;  // the first advance()
  BoxSetSearch* bySet_ = nullptr;                                 // the table's search when it is by box set
  std::atomic<bool> done_{false};
  std::mutex lock_;  // held while positions are expanded
  std::condition_variable_any resumed_;
  std::condition_variable_any grown_;  // after each chunk the build expands
  int paused_ = 0;                     // pauses held (under lock_)
  std::atomic<int> waiting_{0};        // pauses waiting for lock_: the build lets them in first
};

}  // namespace quillon::search
