/** @file The count of the time a lost drawing context has been waited for. */
#include "engine/ContextWait.hpp"

#include <algorithm>
#include <cmath>

namespace quillon::engine {

ContextWait::ContextWait(double seconds)
    : seconds_(std::isfinite(seconds) && seconds >= 0 ? seconds : kDefaultSeconds) {}

void ContextWait::lost() {
  waited_ = 0;
  waiting_ = true;
}

bool ContextWait::frame(double elapsed) {
  if (!waiting_) return false;
  // A gap that is not a number (a clock gone wrong) counts nothing rather than ending the wait.
  if (elapsed > 0) waited_ += std::min(elapsed, kMaxGap);
  if (waited_ < seconds_) return false;
  waiting_ = false;
  return true;
}

}  // namespace quillon::engine
