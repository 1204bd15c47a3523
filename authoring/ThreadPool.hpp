/** @file A fork-join pool for the authoring commands: numbered jobs on a few threads, each job once. */
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillon::authoring {

/**
 * Runs numbered jobs on a fixed number of threads and returns when every job has run. The
 * threads live for one call only: the commands run one batch at a time, and a pool that
 * outlived its batch would only hold threads idle.
 *
 * A job that throws is written down as a failure and the other jobs still run, so one bad
 * room or level does not lose a night of work on the others.
 */
class ThreadPool {
 public:
  /// A job that threw: its number and what the exception said.
  struct Failure {
    std::size_t job = 0;
    std::string message;
  };

  /// A pool of `threads` threads; fewer than one is taken as one.
  explicit ThreadPool(int threads) : threads_(threads < 1 ? 1 : threads) {}

  [[nodiscard]] int threads() const noexcept { return threads_; }

  /**
   * Runs `job(i)` once for every i below `count`. After each job that returned, `finished(i)`
   * runs under the pool's one lock (for progress lines, a shared file, counters), in the order
   * the jobs end; when it returns false no further job starts (those running end first).
   * Returns the failures in job order.
   */
  std::vector<Failure> forEach(std::size_t count, const std::function<void(std::size_t)>& job,
                               const std::function<bool(std::size_t)>& finished = {}) const;

  /**
   * `job(i)` for every i below `count`, the results in job order; a job that threw leaves its
   * place empty and its failure in `failures`.
   */
  template <class Result>
  [[nodiscard]] std::vector<std::optional<Result>> map(std::size_t count, const std::function<Result(std::size_t)>& job,
                                                       std::vector<Failure>& failures) const {
    std::vector<std::optional<Result>> results(count);
    failures = forEach(count, [&](std::size_t i) { results[i] = job(i); });
    return results;
  }

 private:
  int threads_;
};

}  // namespace quillon::authoring
