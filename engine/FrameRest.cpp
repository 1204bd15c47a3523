/** @file The wait of a frame loop at rest and the step of the frame that ends it. */
#include "engine/FrameRest.hpp"

#include <algorithm>

namespace quillon::engine {

void FrameRest::afterFrame(double logicIn, double pictureIn, bool inputHeldBack) {
  wait_ = inputHeldBack ? 0 : std::max(0.0, std::min(logicIn, pictureIn));
}

double FrameRest::step(double elapsed) const {
  // The time waited on purpose counts whole; only what came on top of it is a stall.
  const double planned = std::min(std::max(elapsed, 0.0), wait_);
  return std::max(kMinStep, planned + std::min(elapsed - planned, kMaxStall));
}

}  // namespace quillon::engine
