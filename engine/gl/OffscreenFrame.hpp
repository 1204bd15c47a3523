/** @file A colour and depth target off the screen: the captures draw into one, and so does the kept menu picture. */
#pragma once

namespace quillon::engine {

class OffscreenFrame {
 public:
  OffscreenFrame() = default;
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;
  ~OffscreenFrame() { release(); }

  /**
   * A target of `width` x `height` pixels (kept when it has that size already), bound for
   * drawing and reading. False, with nothing bound and nothing kept, when the driver refuses it.
   */
  [[nodiscard]] bool bind(int width, int height);

  /** Copies the colour to the screen's framebuffer, which stays bound (the screen's own size). */
  void showOnScreen() const;
  void release();
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

 private:
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace quillon::engine
