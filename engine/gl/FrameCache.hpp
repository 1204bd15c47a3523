/** @file Whether a frame is drawn whole or only where the dancing figure moved, over a kept copy of the last picture.
 */
#pragma once

#include <algorithm>
#include <vector>

namespace quillon::engine {

/** A rectangle of pixels, OpenGL's way up (rows from the bottom); x1 and y1 are one past the last. */
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
  [[nodiscard]] int width() const { return std::max(0, x1 - x0); }
  [[nodiscard]] int height() const { return std::max(0, y1 - y0); }
  /** The smallest box holding both; an empty box adds nothing. */
  [[nodiscard]] PixelBox united(const PixelBox& o) const;
  /** The part inside a screen of `width` x `height` pixels. */
  [[nodiscard]] PixelBox clipped(int width, int height) const;
  constexpr bool operator==(const PixelBox&) const = default;
};

/**
 * The decision behind drawing a dance in part. On a software rasteriser a whole menu picture
 * costs tens of milliseconds, almost all of it panels, buttons and a backdrop that do not
 * change while the figure dances. A frame that changes nothing but the dance redraws only the
 * box the figure filled in the last picture and fills in this one (every layer, clipped to
 * that box, so the result is the whole picture's to the pixel), over a picture that holds the
 * last frame:
 *
 * - the screen's own buffer, where the driver says it still holds the last frame after the
 *   swap (its age is 1; a pbuffer's one buffer always does): nothing else is drawn or copied;
 * - else an offscreen copy that stays: while a screen dances each picture is drawn into it and
 *   then shown whole. The copy is trusted only while it holds the last picture at the current
 *   size: a frame drawn past it, a resize, or a lost copy (the driver refused it, the context
 *   went) make the next frame whole.
 *
 * Of that box, what the last picture's opaque panels and pictures hide is left as it is (the UI
 * over a dance is the same UI, or the frame would not be a dance frame): the box shrinks to
 * what of it shows (`OpaqueCover`).
 *
 * A multisampled screen never draws in part, unless the back end says the screen keeps its
 * samples: the copy has no multisampling, and a GPU that offers it draws the whole picture
 * cheaply anyway.
 */
class FrameCache {
 public:
  enum class Route {
    Direct,    ///< drawn whole straight to the screen; the copy is stale afterwards
    Whole,     ///< drawn whole into the copy, then shown
    Part,      ///< only the dirty box redrawn in the copy, then shown
    OnScreen,  ///< only the dirty box redrawn on the screen, which still holds the last frame
  };

  /** False for a multisampled screen: every frame is drawn straight to it. */
  void setAvailable(bool available);
  /**
   * The screen keeps its multisampled pixels from one frame to the next (a browser canvas asked
   * to preserve its drawing buffer keeps its samples), so a part may be drawn over them even
   * where the copy is not available. Window drivers promise that for the resolved picture
   * only, which is why this is the back end's word and not the driver's.
   */
  void setScreenKeepsSamples(bool keeps) { keepsSamples_ = keeps; }
  /**
   * How this frame is drawn. `danceOnly`: nothing but a dance changed since the last picture
   * (the redraw policy knows). `screenKeeps`: the screen's buffer holds the last frame shown.
   * Where it does not, a screen that danced last time goes through the copy, so the dance
   * frames that follow can draw in part; other screens (a walk at the display's rate) draw
   * straight to the screen and pay no copy.
   */
  [[nodiscard]] Route route(bool danceOnly, int width, int height, bool screenKeeps) const;
  /**
   * The box to redraw in part: where the dance was in the kept picture and where it is now, less
   * what the last picture's covers hide (empty when they hide all of it).
   */
  [[nodiscard]] PixelBox dirty(const PixelBox& danceNow, int width, int height) const;
  /**
   * After drawing by `route`: the size, where the dance is now, whether the picture danced, and
   * the pixels its UI hides wholly (`UiStats::covers`).
   */
  void drawn(Route route, int width, int height, const PixelBox& danceNow, bool danced,
             std::vector<PixelBox> covers = {});
  /**
   * The copy is gone (its target could not be made, the context was lost): the next frame is
   * whole. So is the screen's own picture: a context given back starts with a blank screen,
   * so a screen that keeps its pixels holds nothing to draw a part over either.
   */
  void lose() {
    valid_ = false;
    shown_ = false;
  }
  [[nodiscard]] bool valid() const { return valid_; }

 private:
  bool available_ = true;
  bool keepsSamples_ = false;
  bool shown_ = false;  ///< a picture of `width_` x `height_` is on the screen
  bool valid_ = false;  ///< the copy holds that picture
  bool dancedLast_ = false;
  int width_ = 0, height_ = 0;
  PixelBox dance_;
  std::vector<PixelBox> covers_;
};

}  // namespace quillon::engine
