/** @file The main-thread work queue. */
#include "engine/MainThread.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/Time.hpp"

namespace quillon::engine {

namespace {
struct Posted {
  double delay;
  std::function<void()> fn;
};
struct Due {
  double at;
  std::uint64_t order;  // keeps posting order among functions due at the same time
  std::function<void()> fn;
};
struct QueueState {
  std::mutex mutex;  // guards inbox only: posting may come from a platform thread
  std::vector<Posted> inbox;
  std::vector<Due> waiting;  // main thread only
  std::uint64_t nextOrder = 0;
};
QueueState& q() {
  static QueueState s;
  return s;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) { PostAfter(0, std::move(fn)); }

void MainThread::PostAfter(double seconds, std::function<void()> fn) {
  auto& s = q();
  std::lock_guard lock(s.mutex);
  s.inbox.push_back({seconds < 0 ? 0 : seconds, std::move(fn)});
}

void MainThread::pump() {
  auto& s = q();
  std::vector<Posted> arrived;
  {
    std::lock_guard lock(s.mutex);
    arrived.swap(s.inbox);
  }
  const double now = Time::time();
  for (auto& p : arrived) s.waiting.push_back({now + p.delay, s.nextOrder++, std::move(p.fn)});
  // Take the due ones out first: a function run here may post more, which then waits.
  std::vector<Due> due;
  std::vector<Due> later;
  for (auto& d : s.waiting) (d.at <= now + 1e-9 ? due : later).push_back(std::move(d));
  s.waiting = std::move(later);
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
  for (auto& d : due) d.fn();
}

double MainThread::nextDue() {
  auto& s = q();
  if (arrived()) return -std::numeric_limits<double>::infinity();
  double at = std::numeric_limits<double>::infinity();
  for (const Due& d : s.waiting) at = std::min(at, d.at);
  return at;
}

bool MainThread::arrived() {
  auto& s = q();
  std::lock_guard lock(s.mutex);
  return !s.inbox.empty();
}

std::size_t MainThread::pending() {
  auto& s = q();
  std::lock_guard lock(s.mutex);
  return s.inbox.size() + s.waiting.size();
}

void MainThread::reset() {
  auto& s = q();
  std::vector<Posted> inbox;
  std::vector<Due> waiting;
  {
    std::lock_guard lock(s.mutex);
    inbox.swap(s.inbox);
  }
  waiting.swap(s.waiting);
  // Destroyed outside the lock: a captured object's destructor may post.
}

}  // namespace quillon::engine
