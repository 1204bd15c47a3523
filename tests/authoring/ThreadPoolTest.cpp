/** @file The authoring pool: each job once, results in order, failures reported, stopping early. */
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/ThreadPool.hpp"

namespace quillon::authoring {
namespace {

// Each case checks three things together: the run count per job, the place of each result, and an
// emptied failure list.
TEST(ThreadPool, EveryJobRunsOnceAndResultsKeepJobOrder) {
  struct Case {
    int threads;
    std::size_t jobs;
  };
  // The pairs cover more threads than jobs (16 for 3), far more jobs than threads (4 for 200), a
  // thread count of 0, which must still run all 5 jobs, and no jobs, which must give an empty
  // result.
  for (const Case c : {Case{1, 7}, Case{4, 1}, Case{4, 200}, Case{16, 3}, Case{0, 5}, Case{3, 0}}) {
    // Atomic because jobs on different threads touch the counters, and a job run twice by two
    // threads must still count as 2.
    std::vector<std::atomic<int>> runs(c.jobs);
    // Starts with a stale entry, so the test passes only if map empties the list it is given.
    std::vector<ThreadPool::Failure> failures{{99, "left over"}};
    const auto results = ThreadPool(c.threads).map<std::size_t>(
        c.jobs,
        [&](std::size_t i) {
          ++runs[i];
          return i * i;
        },
        failures);
    ASSERT_EQ(results.size(), c.jobs) << c.threads << " threads";
    EXPECT_TRUE(failures.empty()) << c.threads << " threads";
    for (std::size_t i = 0; i < c.jobs; ++i) {
      EXPECT_EQ(runs[i], 1) << "job " << i << " on " << c.threads << " threads";
      // Results are optionals, and an empty one never equals a value, so a job without a result
      // fails here too.
      EXPECT_EQ(results[i], i * i) << "job " << i << " on " << c.threads << " threads";
    }
  }
}

TEST(ThreadPool, OneThreadRunsTheJobsInOrderOnTheCallingThread) {
  std::vector<std::size_t> order;
  std::set<std::thread::id> where;
  // The job appends to an unguarded vector and set, which works only because a pool of one runs
  // everything on the caller's thread.
  ThreadPool(1).forEach(5, [&](std::size_t i) {
    order.push_back(i);
    where.insert(std::this_thread::get_id());
  });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(where, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(ThreadPool, AThrowingJobIsReportedAndTheOthersStillRun) {
  std::vector<std::atomic<int>> runs(40);
  std::vector<ThreadPool::Failure> failures;
  const auto results = ThreadPool(4).map<int>(
      runs.size(),
      [&](std::size_t i) {
        ++runs[i];
        if (i == 3) throw std::runtime_error("room 3 has no floor");
        // An int is not a std::exception, so there is no what() to copy; the test only asks for
        // some non-empty message.
        if (i == 17) throw 17;
        return static_cast<int>(i);
      },
      failures);
  for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << "job " << i;
  ASSERT_EQ(failures.size(), 2u);
  // Failures are expected by job number, whichever of the four threads hit its exception first.
  EXPECT_EQ(failures[0].job, 3u);
  EXPECT_EQ(failures[0].message, "room 3 has no floor");
  EXPECT_EQ(failures[1].job, 17u);
  EXPECT_FALSE(failures[1].message.empty());
  EXPECT_FALSE(results[3].has_value());
  EXPECT_FALSE(results[17].has_value());
  EXPECT_EQ(results[39], 39);
}

TEST(ThreadPool, FinishedRunsOnceForEachJobThatReturnedAndCanStopTheRest) {
  // Under the lock, so a plain counter is safe.
  std::vector<int> seen(100);
  std::size_t calls = 0;
  const auto failures = ThreadPool(4).forEach(
      seen.size(),
      [](std::size_t i) {
        if (i % 10 == 0) throw std::runtime_error("bad");
      },
      [&](std::size_t i) {
        ++seen[i];
        ++calls;
        return true;
      });
  EXPECT_EQ(failures.size(), 10u);
  // Jobs 0, 10, ... 90 throw, which makes the ten failures, and the finish callback must not see
  // them.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i % 10 == 0 ? 0 : 1) << "job " << i;

  // A finish that says stop: jobs already running end, no new one starts.
  std::atomic<std::size_t> started{0};
  calls = 0;
  ThreadPool(3).forEach(
      1000, [&](std::size_t) { ++started; },
      [&](std::size_t) {
        ++calls;
        return calls < 5;
      });
  // The fifth finish returns false. The bound adds one job per thread for those already under way,
  // so 8 at most out of 1000.
  EXPECT_LE(started.load(), 5u + 3u);
  // Jobs that were running when the stop came still get their finish call, so both counters end
  // equal.
  EXPECT_EQ(calls, started.load());
}

TEST(ThreadPool, AThrowingFinishIsReportedLikeAJob) {
  const auto failures = ThreadPool(2).forEach(
      4, [](std::size_t) {},
      [](std::size_t i) -> bool {
        if (i == 2) throw std::runtime_error("disk full");
        return true;
      });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].job, 2u);
  EXPECT_EQ(failures[0].message, "disk full");
}

}  // namespace
}  // namespace quillon::authoring
