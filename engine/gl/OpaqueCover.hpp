/** @file The parts of the UI's panels and pictures that hide everything under them, to the pixel, and what of a box
 * they leave to redraw. */
#pragma once

#include <vector>

#include "engine/gl/FrameCache.hpp"
#include "engine/gl/RgbaImage.hpp"

namespace quillon::engine {

/**
 * A dance redrawn in its box over the last picture need not redraw the pixels an opaque panel
 * or card covers: whatever moves under them, those pixels come out as they were. On the pack
 * screen the dancer stands behind two cards and shows only between them, so the box shrinks
 * to that gap. A pixel counts as covered only where it is certain: its centre lies well inside
 * the shape (past the smoothed edge and rounded corners) and the colour and picture there are
 * fully opaque, so blending leaves nothing of what lies under it.
 */
class OpaqueCover {
 public:
  /** How far inside a shape a pixel's centre must lie to count as covered, in pixels. */
  static constexpr float kMargin = 1.5f;

  /**
   * The largest rectangle of texels that are all fully opaque (rows from the top, x1 and y1
   * one past the last); empty when there is none.
   */
  [[nodiscard]] static PixelBox largestOpaqueRect(const RgbaImage& image);
  /** The pixels whose centres lie at least `margin` inside [x0, x1] x [y0, y1]. */
  [[nodiscard]] static PixelBox pixelsInside(float x0, float y0, float x1, float y1, float margin);
  /**
   * The pixels a rounded rectangle at `x`, `y` (its lower left corner) of `w` x `h` with corner
   * `radius` covers wholly: its two straight bands, the wide one first (either may be empty).
   */
  [[nodiscard]] static std::vector<PixelBox> roundedRect(float x, float y, float w, float h, float radius);
  /**
   * The smallest box holding every pixel of `box` that no cover hides (empty when all are
   * hidden). Only the first `kMostCovers` covers that meet the box are looked at; one left out
   * only keeps more to redraw.
   */
  [[nodiscard]] static PixelBox uncovered(const PixelBox& box, const std::vector<PixelBox>& covers);
  static constexpr int kMostCovers = 64;
};

}  // namespace quillon::engine
