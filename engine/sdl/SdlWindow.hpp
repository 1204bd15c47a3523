/** @file The SDL2 window with its OpenGL context (3.3 core, or ES 3.0 where only that exists). */
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace quillon::engine {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Quillon";
  /** A window never shown: thumbnails and screenshots. */
  bool hidden = false;
  bool fullscreen = false;
  bool vsync = true;
  /** Ask for OpenGL ES 3.0 before desktop 3.3 core (what phones have; tests use it). */
  bool preferEs = false;
};

class SdlWindow {
 public:
  /**
   * Opens the window and its context and loads OpenGL. Null with `error` saying what was
   * missing (no display, no OpenGL) so the caller can name the alternatives.
   */
  [[nodiscard]] static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  /** Size of the drawing surface in pixels (larger than the window's on high-DPI screens). */
  void drawableSize(int& w, int& h) const;
  /** Pixels per window point, for mouse coordinates. */
  [[nodiscard]] float pixelRatio() const;
  void swap();
  /**
   * How many swaps ago the picture now in the back buffer was drawn (1: the last one, so a
   * frame may redraw only what changed); 0 when the driver does not say (its content is then
   * undefined after a swap).
   */
  [[nodiscard]] int backBufferAge() const;
  /**
   * Whether `showPart` works here: X11's GLX_MESA_copy_sub_buffer (Mesa's drivers, the
   * software one among them), which copies a rectangle of the back buffer to the window and
   * leaves the rest of the window as the last frame left it.
   */
  [[nodiscard]] bool canShowPart() const;
  /** Shows the rectangle (pixels, rows from the bottom) of what was drawn, instead of `swap`. */
  void showPart(int x, int y, int width, int height);
  void toggleFullscreen();
  [[nodiscard]] bool es() const { return es_; }
  [[nodiscard]] SDL_Window* handle() const { return window_; }
  /** "OpenGL 4.5 (Core Profile) Mesa ..." as the driver names itself. */
  [[nodiscard]] const std::string& description() const { return description_; }

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool es_ = false;
  bool fullscreen_ = false;
  std::string description_;
};

}  // namespace quillon::engine
