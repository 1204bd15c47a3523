/** @file A few threads that run one job together, member by member, and wait for each other between jobs. */
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/BackgroundThreads.hpp"
#include "engine/SlicedTask.hpp"

namespace quillon::engine {

/**
 * A fixed team for work split into parts that must all be done before the next step (the
 * layers of a breadth-first search): run() calls the job once for each member, the calling
 * thread being member 0, and returns when every member's call has returned. Between jobs the
 * helpers sleep. Where threads do not exist the team has the caller only.
 *
 * The constructor only starts the helpers, and a work goes on alone until ready(). In a
 * browser a thread's worker is made by the page's thread and loads the program before it
 * runs, and a thread started from a worker waits for the page's thread to make it (measured:
 * half a second and more while the page loads a level), so a team is best made on the page's
 * thread and handed to the work (shared()). run() before ready() waits for the helpers, which a
 * caller holding a lock the page's thread may wait for must not do.
 *
 * One work at a time uses a team: it holds tryLease() while it does.
 */
class ThreadTeam {
 public:
  /// A team of `members` (at least 1): the caller and members - 1 helpers, started here.
  explicit ThreadTeam(int members);
  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;
  /// Ends the helpers and waits for them; not while run() is under way.
  ~ThreadTeam();

  /// The program's team of `members`, made on the first call (anew when asked for another
  /// size) and kept, so its helpers start once and sleep between works. Call it on the thread
  /// that should start them (in a browser, the page's).
  [[nodiscard]] static std::shared_ptr<ThreadTeam> shared(int members) {
    auto& [lock, team] = program();
    const std::lock_guard<std::mutex> held(lock);
    if (!team || team->size() != members) team = std::make_shared<ThreadTeam>(members);
    return team;
  }
  /// The program's team if it has been made, else nothing (nothing is started).
  [[nodiscard]] static std::shared_ptr<ThreadTeam> sharedIfMade() {
    auto& [lock, team] = program();
    const std::lock_guard<std::mutex> held(lock);
    return team;
  }

  /// The team for the caller's use until the lock is dropped, or an empty lock while another
  /// work holds it.
  [[nodiscard]] std::unique_lock<std::mutex> tryLease() { return std::unique_lock<std::mutex>(use_, std::try_to_lock); }

  /// The most members worth having: the search by layers these teams run still gains from an
  /// eighth thread (a twelfth measured to add a quarter at most, the parts then so small that a
  /// wide table gives up sooner). In a browser each helper is a worker holding a copy of the
  /// program, some 4 MB of a phone's memory, so four there.
  static constexpr int kMostMembers = SlicedTask<int>::kSideThreads ? 8 : 4;

  [[nodiscard]] int size() const noexcept { return size_; }
  /// Jobs run so far (on more than one member).
  [[nodiscard]] std::uint64_t jobs() const noexcept { return round_.load(std::memory_order_acquire); }
  /// Every helper runs: run() starts at once.
  [[nodiscard]] bool ready() const noexcept { return running_.load(std::memory_order_acquire) == size_ - 1; }
  /// Calls `job(member)` for each member at once, itself as member 0, and returns when all
  /// are done. For one thread at a time.
  void run(const std::function<void(int member)>& job);

 private:
  void serve(int member);
  static std::pair<std::mutex, std::shared_ptr<ThreadTeam>>& program() {
    static std::pair<std::mutex, std::shared_ptr<ThreadTeam>> made;
    return made;
  }
  // A spin's pause: the processor's hint where it has one.
  static void pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  static constexpr int kSpins = 1 << 14;  // about 50 to 100 microseconds
  int size_ = 1;
  std::mutex use_;  // held by the work using the team
  std::mutex lock_;
  std::condition_variable wake_;   // helpers wait here for a job or the end
  std::condition_variable ready_;  // the caller waits here for the helpers
  const std::function<void(int)>* job_ = nullptr;
  std::atomic<std::uint64_t> round_{0};  // jobs given so far
  std::atomic<int> busy_{0};             // helpers still in the current job
  std::atomic<int> running_{0};          // helpers that have started
  bool quit_ = false;
#if QUILLON_BACKGROUND_THREADS
  std::vector<std::thread> helpers_;
#endif
};

// Each helper waits for the next job, runs its part and says so.
inline ThreadTeam::ThreadTeam(int members) {
#if QUILLON_BACKGROUND_THREADS
  size_ = std::max(members, 1);
  helpers_.reserve(static_cast<std::size_t>(size_ - 1));
  for (int m = 1; m < size_; ++m) helpers_.emplace_back([this, m] { serve(m); });
#ifdef __EMSCRIPTEN__
  // A browser keeps the worker of a thread that has ended for the next thread; the helpers hold
  // theirs for good. One thread more, ended at once, leaves a worker ready for the work that will
  // use the team (its own thread is started later, maybe while the page's thread is too busy to
  // load a new worker).
  std::thread([] {}).detach();
#endif
#else
  (void)members;
#endif
}

inline ThreadTeam::~ThreadTeam() {
#if QUILLON_BACKGROUND_THREADS
  {
    const std::lock_guard<std::mutex> held(lock_);
    quit_ = true;
  }
  wake_.notify_all();
  for (auto& t : helpers_) t.join();
#endif
}

inline void ThreadTeam::run(const std::function<void(int)>& job) {
  if (size_ == 1) {
    job(0);
    return;
  }
  {
    std::unique_lock<std::mutex> held(lock_);
    ready_.wait(held, [this] { return ready(); });
    job_ = &job;
    busy_.store(size_ - 1, std::memory_order_relaxed);
    round_.fetch_add(1, std::memory_order_release);
  }
  wake_.notify_all();
  job(0);
  // The members' parts take about as long: the others are most often done within a spin.
  for (int spin = 0; spin < kSpins && busy_.load(std::memory_order_acquire) != 0; ++spin) pause();
  if (busy_.load(std::memory_order_acquire) != 0) {
    std::unique_lock<std::mutex> held(lock_);
    ready_.wait(held, [this] { return busy_.load(std::memory_order_acquire) == 0; });
  }
}

inline void ThreadTeam::serve(int member) {
  BackgroundThreads::starting();
  std::unique_lock<std::mutex> held(lock_);
  std::uint64_t seen = round_.load(std::memory_order_relaxed);  // no job is given before all run
  running_.fetch_add(1, std::memory_order_acq_rel);
  ready_.notify_all();
  for (;;) {
    // Jobs come in quick succession while a search runs: a short spin catches most of them
    // without the sleep and wake-up, which cost more than a small job.
    held.unlock();
    for (int spin = 0; spin < kSpins && round_.load(std::memory_order_acquire) == seen; ++spin) pause();
    held.lock();
    wake_.wait(held, [&] { return quit_ || round_.load(std::memory_order_acquire) != seen; });
    if (quit_) return;
    seen = round_.load(std::memory_order_relaxed);
    const auto* job = job_;
    held.unlock();
    (*job)(member);
    held.lock();
    if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) ready_.notify_one();
  }
}

}  // namespace quillon::engine
