/** @file Work that runs beside the frames (a long search) and hands its result over between frames. */
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "engine/SlicedTask.hpp"
#include "engine/StopToken.hpp"

namespace quillon::engine {

/**
 * One piece of work and its result: a SlicedTask whose work cannot be cut into slices. Where
 * threads exist the work runs on a thread of its own from start() on, and the frame that
 * polls sees the result once it is there, so no frame waits for it. A build without threads
 * (a browser build without thread support) runs the whole work inside the first poll
 * instead, so work that may be long belongs in a SlicedTask there. The work gets a stop
 * token: a new start(), cancel() or the task's end asks it to stop, and the task then waits
 * for it (in a browser it lets it end on its own, see SlicedTask), so the work must look at the
 * token often. The result is handed over once; the task
 * is for the main thread only.
 */
template <class Result>
class BackgroundTask {
 public:
  using Work = std::function<Result(StopToken)>;

  BackgroundTask() = default;

  /// Starts `work`, after asking the work under way (if any) to stop and waiting for it.
  void start(Work work) {
    task_.start([work = std::move(work)](StopToken stop, std::size_t) { return std::optional<Result>(work(stop)); },
                SlicedTask<Result>::kWhole);
  }
  /// Asks the work under way to stop and waits for it; its result is dropped.
  void cancel() { task_.cancel(); }
  /// The work was started and its result not yet taken.
  [[nodiscard]] bool running() const noexcept { return task_.running(); }
  /// The result once the work is done (handed over once), else nothing at once.
  [[nodiscard]] std::optional<Result> poll() { return task_.poll(); }

 private:
  SlicedTask<Result> task_;
};

}  // namespace quillon::engine
