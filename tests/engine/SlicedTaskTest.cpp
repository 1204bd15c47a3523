/** @file Work in slices: one slice a poll without threads, the whole work beside the frames with them, and cancels that
 * drop everything the work held. */
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/SlicedTask.hpp"
#include "engine/ThreadTeam.hpp"

namespace quillon::engine {
namespace {

// Work of `units` units; it records each call's budget and what it has done so far.
struct Counting {
  int units = 0;
  int done = 0;
  std::vector<std::size_t> budgets;
};

SlicedTask<int>::Work countTo(const std::shared_ptr<Counting>& c) {
  return [c](StopToken stop, std::size_t budget) -> std::optional<int> {
    c->budgets.push_back(budget);
    while (c->done < c->units && budget > 0 && !stop.stop_requested()) {
      ++c->done;
      --budget;
    }
    if (c->done < c->units) return std::nullopt;
    return c->done;
  };
}

std::optional<int> pollUntilDone(SlicedTask<int>& task, int& polls) {
  for (polls = 1; polls < 100000; ++polls) {
    if (auto r = task.poll()) return r;
    std::this_thread::yield();
  }
  return std::nullopt;
}

TEST(SlicedTask, WithoutThreadsEachPollRunsOneSlice) {
  SlicedTask<int> task(false);
  auto c = std::make_shared<Counting>();
  c->units = 10;
  task.start(countTo(c), 3);
  EXPECT_TRUE(c->budgets.empty()) << "nothing runs before the first poll";
  int polls = 0;
  EXPECT_EQ(pollUntilDone(task, polls), 10);
  EXPECT_EQ(polls, 4);  // 3 + 3 + 3 + 1
  EXPECT_EQ(c->budgets, (std::vector<std::size_t>{3, 3, 3, 3}));
  EXPECT_FALSE(task.running());
  EXPECT_FALSE(task.poll()) << "the result is handed over once";
}

TEST(SlicedTask, ATaskThatFillsTheFrameRunsSlicesWhileThePlatformSaysThereIsRoom) {
  // The platform's judge: room for `room` more slices this frame.
  int room = 0;
  FrameBudget::set([&room] { return room-- > 0; });
  struct Case {
    SlicedTask<int>::Fill fill;
    int room;                          // slices the judge allows after the first, each poll
    std::vector<std::size_t> budgets;  // the slices the first poll ran
  };
  using Fill = SlicedTask<int>::Fill;
  const Case cases[] = {
      {Fill::Frame, 2, {3, 3, 3}},
      {Fill::Frame, 0, {3}},
      {Fill::Frame, 100, {3, 3, 3, 3}},  // done within the frame: no slice after the end
      {Fill::Slice, 100, {3}},           // the table's build and the rest keep to one slice
  };
  for (const Case& k : cases) {
    SlicedTask<int> task(false);
    auto c = std::make_shared<Counting>();
    c->units = 10;
    task.start(countTo(c), 3, k.fill);
    room = k.room;
    const auto first = task.poll();
    EXPECT_EQ(c->budgets, k.budgets) << "room " << k.room;
    EXPECT_EQ(first.has_value(), k.budgets.size() == 4);
  }
  FrameBudget::set({});
  // Without a judge a task that would fill its frame runs one slice a poll.
  SlicedTask<int> task(false);
  auto c = std::make_shared<Counting>();
  c->units = 10;
  task.start(countTo(c), 3, Fill::Frame);
  int polls = 0;
  EXPECT_EQ(pollUntilDone(task, polls), 10);
  EXPECT_EQ(polls, 4);
}

TEST(SlicedTask, WithThreadsTheWorkRunsWholeBesideThePolls) {
  if (!SlicedTask<int>::kThreads) GTEST_SKIP() << "no threads in this build";
  SlicedTask<int> task;
  auto c = std::make_shared<Counting>();
  c->units = 1000;
  task.start(countTo(c), 3);
  int polls = 0;
  EXPECT_EQ(pollUntilDone(task, polls), 1000);
  ASSERT_EQ(c->budgets.size(), 1u);
  EXPECT_EQ(c->budgets[0], SlicedTask<int>::kWhole);
}

// Both ways: a task that adopts another's work (its own dropped) goes on with it from where it
// stands and hands its result over; the other is left idle.
TEST(SlicedTask, AnAdoptedWorkGoesOnInTheTaskThatTookIt) {
  for (const bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "threads" : "slices");
    SlicedTask<int> from(threads), to(threads);
    auto own = std::make_shared<Counting>();
    own->units = 1 << 30;
    to.start(countTo(own), 3);
    auto c = std::make_shared<Counting>();
    c->units = 10;
    from.start(countTo(c), 3);
    if (!threads) (void)from.poll();  // one slice; a thread's result would come with it
    to.adopt(from);
    EXPECT_FALSE(from.running());
    EXPECT_FALSE(from.poll());
    EXPECT_EQ(own.use_count(), 1) << "the adopter's own work was dropped";
    EXPECT_TRUE(to.running());
    int polls = 0;
    EXPECT_EQ(pollUntilDone(to, polls), 10);
    if (!threads) {
      EXPECT_EQ(c->budgets.size(), 4u) << "the slices went on from where they stood";
    }
    EXPECT_FALSE(to.running());
  }
}

// Every thread that works beside the frames, a task's and a team's helpers, calls the hook a
// window sets before its work; without one the work only runs.
TEST(SlicedTask, EveryThreadBesideTheFramesCallsThePlatformsHookFirst) {
  if (!SlicedTask<int>::kThreads) GTEST_SKIP() << "no threads in this build";
  static std::atomic<int> calls{0};
  EXPECT_FALSE(BackgroundThreads::makeWayForFrames());
  BackgroundThreads::lowerWith([] { calls.fetch_add(1); });
  EXPECT_TRUE(BackgroundThreads::makeWayForFrames());
  {
    SlicedTask<int> task;
    auto c = std::make_shared<Counting>();
    c->units = 10;
    task.start(countTo(c), 3);
    task.wait();
    EXPECT_EQ(calls.load(), 1);
    ThreadTeam team(3);
    std::atomic<int> members{0};
    team.run([&members](int) { members.fetch_add(1); });
    EXPECT_EQ(members.load(), 3);
    EXPECT_EQ(calls.load(), 3) << "each of the two helpers";
  }
  BackgroundThreads::lowerWith(nullptr);
  SlicedTask<int> task;
  auto c = std::make_shared<Counting>();
  c->units = 10;
  task.start(countTo(c), 3);
  task.wait();
  EXPECT_EQ(calls.load(), 3);
}

// A driver's wait finishes the work whatever its pace; the very next poll hands the result
// over, and a wait with nothing under way returns at once.
TEST(SlicedTask, AWaitFinishesTheWorkForTheNextPoll) {
  for (const bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "threads" : "slices");
    SlicedTask<int> task(threads);
    task.wait();
    auto c = std::make_shared<Counting>();
    c->units = 50000;
    task.start(countTo(c), 3);
    task.wait();
    EXPECT_EQ(c->done, 50000);
    EXPECT_EQ(task.poll(), 50000);
    EXPECT_FALSE(task.running());
    task.wait();
  }
}

// Both ways: a cancel, a new start and the task's end drop the work and all it holds, and a
// result of the old work never shows.
TEST(SlicedTask, ACancelOrANewStartDropsTheWorkAndWhatItHolds) {
  for (const bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "threads" : "slices");
    auto c = std::make_shared<Counting>();
    c->units = 1 << 30;  // longer than the test: only a stop ends it on a thread
    const std::weak_ptr<Counting> held = c;
    SlicedTask<int> task(threads);
    task.start(countTo(c), 5);
    c.reset();
    EXPECT_FALSE(task.poll());
    EXPECT_FALSE(task.poll());
    task.cancel();
    EXPECT_TRUE(held.expired()) << "the cancelled work still holds its state";
    EXPECT_FALSE(task.running());
    EXPECT_FALSE(task.poll());

    auto old = std::make_shared<Counting>();
    old->units = 1 << 30;
    const std::weak_ptr<Counting> oldHeld = old;
    task.start(countTo(old), 5);
    old.reset();
    (void)task.poll();
    auto next = std::make_shared<Counting>();
    next->units = 4;
    task.start(countTo(next), 5);
    EXPECT_TRUE(oldHeld.expired());
    int polls = 0;
    EXPECT_EQ(pollUntilDone(task, polls), 4);

    auto last = std::make_shared<Counting>();
    last->units = 1 << 30;
    const std::weak_ptr<Counting> lastHeld = last;
    {
      SlicedTask<int> ending(threads);
      ending.start(countTo(last), 5);
      last.reset();
      (void)ending.poll();
    }
    EXPECT_TRUE(lastHeld.expired()) << "the task's end drops the work";
  }
}

}  // namespace
}  // namespace quillon::engine
