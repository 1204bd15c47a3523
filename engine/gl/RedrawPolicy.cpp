/** @file When a back end draws a frame: on change, for motion, and the idle dance at a low rate. */
#include "engine/gl/RedrawPolicy.hpp"

#include <algorithm>
#include <limits>

#include "engine/gl/GlRenderer.hpp"

namespace quillon::engine {

namespace {
// A little slack, so that frames of 1/60 s land the dance on every sixth one, not seventh.
constexpr double kDanceInterval = 1.0 / RedrawPolicy::kDanceRate - 1e-4;
}  // namespace

bool RedrawPolicy::due(std::uint64_t signature, double frameSeconds) {
  sinceDrawn_ += frameSeconds;
  danceOnly_ = false;
  changed_ = signature != last_;
  if (force_ || moving_ || changed_) return true;
  danceOnly_ = dancing_ && sinceDrawn_ >= kDanceInterval;
  return danceOnly_;
}

double RedrawPolicy::pictureDueIn() const {
  if (force_ || moving_ || changed_) return 0;
  // The whole interval: a wait that ends on the slack's edge could fall a rounding short.
  if (dancing_) return std::max(0.0, 1.0 / kDanceRate - sinceDrawn_);
  return std::numeric_limits<double>::infinity();
}

void RedrawPolicy::drawn(std::uint64_t signature, const FrameStats& stats) {
  force_ = false;
  last_ = signature;
  sinceDrawn_ = 0;
  // Particles and a walk under a full-screen panel are hidden too, but they end by themselves;
  // the dance is the one that runs for as long as the menu stays open.
  moving_ = stats.scene.poseAnimating || stats.scene.particles > 0;
  dancing_ = stats.scene.dancing && !stats.ui.coversScreen;
}

}  // namespace quillon::engine
