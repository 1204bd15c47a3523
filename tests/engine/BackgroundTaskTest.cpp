/** @file The background work facility: results arrive through poll without waiting, cancelling stops the work. */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/BackgroundTask.hpp"

namespace quillon::engine {
namespace {

// Polls as a frame loop would, until the result shows (a bound keeps a fault from hanging).
template <class T>
std::optional<T> pollUntilDone(BackgroundTask<T>& task) {
  // If the result never shows, the loop runs out and the empty optional fails the caller's
  // comparison instead of hanging the test run.
  for (int frame = 0; frame < 100000; ++frame) {
    if (auto r = task.poll()) return r;
    std::this_thread::yield();
  }
  return std::nullopt;
}

TEST(BackgroundTask, HandsTheResultOverOnceAndThenStopsRunning) {
  BackgroundTask<int> task;
  EXPECT_FALSE(task.poll());
  task.start([](std::stop_token) { return 42; });
  // The work may already have finished on its thread. running stays true until a poll takes the
  // result, so this check does not depend on timing.
  EXPECT_TRUE(task.running());
  EXPECT_EQ(pollUntilDone(task), 42);
  EXPECT_FALSE(task.running());
  EXPECT_FALSE(task.poll());
}

TEST(BackgroundTask, APollWhileTheWorkRunsReturnsAtOnce) {
  // Declared before the task, so it outlives the work that reads it; the loop also watches the
  // stop token, so the task can end without a release.
  std::atomic<bool> release{false};
  BackgroundTask<int> task;
  task.start([&release](std::stop_token stop) {
    while (!release && !stop.stop_requested()) std::this_thread::yield();
    return 7;
  });
  EXPECT_FALSE(task.poll());
  EXPECT_TRUE(task.running());
  release = true;
  EXPECT_EQ(pollUntilDone(task), 7);
}

TEST(BackgroundTask, ANewStartStopsTheOldWorkAndDropsItsResult) {
  std::atomic<bool> stopped{false};
  BackgroundTask<int> task;
  task.start([&stopped](std::stop_token stop) {
    while (!stop.stop_requested()) std::this_thread::yield();
    stopped = true;
    return 1;
  });
  task.start([](std::stop_token) { return 2; });
  // Read without waiting, so start must have seen the old work through to its end before it
  // returned.
  EXPECT_TRUE(stopped);
  EXPECT_EQ(pollUntilDone(task), 2);
}

TEST(BackgroundTask, CancelAndTheEndOfTheTaskStopTheWork) {
  std::atomic<int> stops{0};
  const auto endless = [&stops](std::stop_token stop) {
    while (!stop.stop_requested()) std::this_thread::yield();
    ++stops;
    return 0;
  };
  {
    BackgroundTask<int> task;
    task.start(endless);
    task.cancel();
    EXPECT_FALSE(task.running());
    EXPECT_FALSE(task.poll());
    task.start(endless);
  }
  // One stop comes from cancel, the other from the task's destructor at the end of the block,
  // which must wait for the work.
  EXPECT_EQ(stops, 2);
}

}  // namespace
}  // namespace quillon::engine
