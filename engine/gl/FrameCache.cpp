/** @file Whether a frame is drawn whole or only where the dancing figure moved. */
#include "engine/gl/FrameCache.hpp"

#include <utility>

#include "engine/gl/OpaqueCover.hpp"

namespace quillon::engine {

// Chooses how much of a frame to redraw from what was recorded about the last one. A frame asks
// for its route, then for the dirty box if it draws in part, and reports back last, since that
// report overwrites the dance box and covers the dirty box is computed from.
PixelBox PixelBox::united(const PixelBox& o) const {
  if (o.empty()) return *this;
  if (empty()) return o;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::clipped(int width, int height) const {
  PixelBox b{std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
  // A box wholly off screen comes out inverted here, so it is replaced by the plain empty box.
  return b.empty() ? PixelBox{} : b;
}

void FrameCache::setAvailable(bool available) {
  available_ = available;
  if (!available) valid_ = false;
}

FrameCache::Route FrameCache::route(bool danceOnly, int width, int height, bool screenKeeps) const {
  if (width <= 0 || height <= 0) return Route::Direct;
  const bool sameSize = shown_ && width == width_ && height == height_;
  if (screenKeeps && (available_ || keepsSamples_)) return danceOnly && sameSize ? Route::OnScreen : Route::Direct;
  if (!available_) return Route::Direct;
  if (danceOnly && valid_ && sameSize) return Route::Part;
  // The first dance frame fills the copy, so the next one can draw in part.
  return danceOnly || dancedLast_ ? Route::Whole : Route::Direct;
}

PixelBox FrameCache::dirty(const PixelBox& danceNow, int width, int height) const {
  // The old box is included so the figure's last pose is erased: x 10..20 then 15..30 redraws
  // 10..30.
  return OpaqueCover::uncovered(dance_.united(danceNow).clipped(width, height), covers_);
}

void FrameCache::drawn(Route route, int width, int height, const PixelBox& danceNow, bool danced,
                       std::vector<PixelBox> covers) {
  covers_ = std::move(covers);
  dancedLast_ = danced;
  shown_ = width > 0 && height > 0;
  width_ = width;
  height_ = height;
  dance_ = danceNow.clipped(width, height);
  // Drawn past the copy, the copy no longer holds the last picture.
  if (route == Route::Direct || route == Route::OnScreen) valid_ = false;
  if (route == Route::Whole) valid_ = true;
}

}  // namespace quillon::engine
