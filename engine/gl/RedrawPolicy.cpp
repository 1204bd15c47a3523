/** @file When a back end draws a frame: on change, for motion, and the idle dance at a low rate. */
#include "engine/gl/RedrawPolicy.hpp"

#include "engine/gl/GlRenderer.hpp"

namespace quillon::engine {

bool RedrawPolicy::due(std::uint64_t signature, double frameSeconds) {
  sinceDrawn_ += frameSeconds;
  danceOnly_ = false;
  if (force_ || moving_ || signature != last_) return true;
  // A little slack, so that frames of 1/60 s land the dance on every sixth one, not seventh.
  danceOnly_ = dancing_ && sinceDrawn_ >= 1.0 / kDanceRate - 1e-4;
  return danceOnly_;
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
