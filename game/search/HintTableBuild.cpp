/** @file The hint table's build: the room checked once, then the backward search run in slices to its end. */
#include "game/search/HintTableBuild.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

#include "engine/SlicedTask.hpp"
#include "game/search/BackwardSearch.hpp"
#include "game/search/BoxSetSearch.hpp"

namespace quillon::search {

namespace {
constexpr bool kThreads = engine::SlicedTask<int>::kThreads;
}  // namespace

int HintTableBuild::teamSize() noexcept {
#if QUILLON_BACKGROUND_THREADS
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // Beside a window whose threads make way for its frames, every core; else one is the frames'.
  const int frames = engine::BackgroundThreads::makeWayForFrames() ? 0 : 1;
  return std::clamp(cores - frames, 1, engine::ThreadTeam::kMostMembers);
#else
  return 1;
#endif
}

HintTableBuild::HintTableBuild(const rules::Board& level, std::size_t maxBytes, int threads)
    : maxBytes_(maxBytes), threads_(kThreads ? std::clamp(threads, 1, BoxSetSearch::kMostParts) : 1) {
  HintTable& t = *table_;
  done_ = true;
  auto built = SearchGrid::build(level);
  if (auto* err = std::get_if<std::string>(&built)) {
    t.message_ = "no hint table: " + *err;
    return;
  }
  t.grid_ = std::make_unique<SearchGrid>(std::get<SearchGrid>(std::move(built)));
  if (t.grid_->boxCount() != t.grid_->targetCount()) {
    // Solved positions then leave spare boxes anywhere; the table counts only full rooms.
    t.grid_.reset();
    t.message_ = "no hint table: the level has more boxes than targets";
    return;
  }
  if (BoxSetSearch::fits(*t.grid_)) {
    // The records keep to seven eighths of the budget, so that a forward search beside a
    // table that gave up has the last eighth (the search by position's table keeps to three
    // quarters). Measured on the roomiest levels, whose tables give up: an eighth, 32 MiB, is
    // several times what their slowest forward answers take.
    auto bySet = std::make_unique<BoxSetSearch>(*t.grid_, maxBytes, BoxSetSearch::kFar, threads_);
    bySet->keepWithin(maxBytes / 8 * 7);
    bySet_ = bySet.get();
    t.search_ = std::move(bySet);
  } else {
    t.search_ = std::make_unique<BackwardSearch>(*t.grid_, maxBytes);
  }
  t.status_ = HintTable::Status::Building;
  t.message_ = "hint table being built";
  done_ = false;
}

std::size_t HintTableBuild::states() const noexcept { return table_->search_ ? table_->search_->states() : 0; }

bool HintTableBuild::advance(std::size_t nodes, engine::StopToken stop) {
  std::shared_ptr<engine::ThreadTeam> team;  // the team offered, and its lease once in use
  std::unique_lock<std::mutex> lease;
  struct Leave {
    HintTableBuild& build;
    bool& teamed;
    ~Leave() {
      if (teamed && build.table_->search_) build.bySet_->runOn(nullptr);  // before the lease goes
      build.wantsTeam_.store(false, std::memory_order_release);
    }
  };
  bool teamed = false;
  const Leave leave{*this, teamed};
  if (!started_ && !done()) started_ = std::chrono::steady_clock::now();
  while (!done()) {
    if (nodes == kWhole && threads_ > 1 && !teamed && bySet_ != nullptr && bySet_->states() >= kTeamFrom) {
      if (!team) {
        const std::lock_guard<std::mutex> held(teamLock_);
        team = offered_;
      }
      wantsTeam_.store(!team, std::memory_order_release);
      if (team && team->ready() && (lease = team->tryLease())) {
        bySet_->runOn(team.get());
        teamed = true;
      }
    }
    std::unique_lock<std::mutex> held(lock_);
    const auto free = [this] { return paused_ == 0 && waiting_.load(std::memory_order_acquire) == 0; };
    if (!free()) {
      // Only a thread that runs the whole build waits: between frames the pause's own
      // question runs on this same thread.
      // Without threads nothing would ever let it go on.
      if (nodes != kWhole || !kThreads) return false;
      if (!engine::waitUnlessStopped(resumed_, held, stop, free)) return false;
    }
    const std::size_t now = std::min(nodes, teamed ? kTeamChunk : kChunk);
    const bool over = table_->search_->runSlice(now, stop);
    if (over) finish();
    grown_.notify_all();
    if (over) return true;
    if (nodes != kWhole) {
      nodes -= now;
      if (nodes == 0) return false;
    }
  }
  return true;
}

void HintTableBuild::offerTeam(std::shared_ptr<engine::ThreadTeam> team) {
  if (!team || team->size() != threads_) return;
  const std::lock_guard<std::mutex> held(teamLock_);
  offered_ = std::move(team);
}

void HintTableBuild::finish() {
  HintTable& t = *table_;
  t.states_ = t.search_->states();
  t.bytes_ = t.search_->bytes();
  // From the first slice to the last, pauses and frames between slices included.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started_.value_or(std::chrono::steady_clock::now()));
  const std::string took = ", built in " + std::to_string(ms.count()) + " ms";
  if (t.search_->complete()) {
    t.status_ = HintTable::Status::Ready;
    t.message_ = "hint table of " + std::to_string(t.states_) + " positions, " + std::to_string(t.bytes_ >> 20) +
                 " MiB, deepest " + std::to_string(t.search_->maxDepth()) + " moves" + took;
  } else if (t.search_->cancelled()) {
    t.status_ = HintTable::Status::Cancelled;
    t.message_ = "hint table cancelled";
    t.search_.reset();
    t.bytes_ = 0;
  } else {
    t.status_ = HintTable::Status::OverBudget;
    t.message_ = "hint table gave up: more than " + std::to_string(maxBytes_ >> 20) + " MiB after " +
                 std::to_string(t.states_) + " positions; kept up to " + std::to_string(t.search_->maxDepth()) +
                 " moves from the end" + took;
  }
  done_.store(true, std::memory_order_release);
}

void HintTableBuild::awaitGrowth(std::size_t bytes, engine::StopToken stop) {
  std::unique_lock<std::mutex> held(lock_);
  const auto grown = [&] { return done() || table_->bytes() >= bytes; };
  if (!kThreads) return;  // nothing grows while this thread waits
  (void)engine::waitUnlessStopped(grown_, held, stop, grown);
}

HintTable HintTableBuild::take() { return std::move(*table_); }

HintTableBuild::Pause::Pause(std::shared_ptr<HintTableBuild> build) : build_(std::move(build)) {
  HintTableBuild& b = *build_;
  b.waiting_.fetch_add(1, std::memory_order_acq_rel);
  const std::lock_guard<std::mutex> held(b.lock_);
  ++b.paused_;
  b.waiting_.fetch_sub(1, std::memory_order_acq_rel);
}

HintTableBuild::Pause::~Pause() {
  HintTableBuild& b = *build_;
  {
    const std::lock_guard<std::mutex> held(b.lock_);
    --b.paused_;
  }
  b.resumed_.notify_all();
}

}  // namespace quillon::search
