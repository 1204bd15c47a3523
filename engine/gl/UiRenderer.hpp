/** @file Draws the UI canvases: images (flat, rounded or pictures), text labels, pressed and disabled states. */
#pragma once

#include <string>
#include <vector>

#include "engine/Math.hpp"
#include "engine/gl/FrameCache.hpp"
#include "engine/gl/GlShader.hpp"
#include "engine/gl/GlTexture.hpp"
#include "engine/gl/TextRenderer.hpp"

namespace quillon::engine {

class World;
class GameObject;
class Canvas;
struct Rect;

/** What the UI pass drew, for tests and the driver. */
struct UiStats {
  int images = 0;
  int texts = 0;
  int missingGlyphTexts = 0;  ///< labels that could not be drawn (no font)
  bool coversScreen = false;  ///< a plain opaque rectangle hides all of the 3D scene
  /**
   * Pixels some opaque panel or picture hides wholly (OpenGL's way up), whatever the clip: the
   * same UI drawn again leaves them as they are, whatever moves under it.
   */
  std::vector<PixelBox> covers;
};

class UiRenderer {
 public:
  UiRenderer() = default;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer() { releaseGpu(); }

  bool init(bool es, std::string& error);
  /** Deletes the program and the vertex array; `init` makes them again. */
  void releaseGpu();
  /**
   * Draws every active root canvas, lowest `sortOrder` first, over what is on screen; with
   * `clip`, only inside that box (scroll lists clip within it).
   */
  UiStats draw(World& world, int width, int height, PictureCache& pictures, TextRenderer& text,
               const PixelBox* clip = nullptr);

 private:
  void drawObject(GameObject& o, const Canvas& canvas, float scale, UiStats& stats, PictureCache& pictures,
                  TextRenderer& text, bool dimmed);
  void quad(const Rect& px, Color color, float radius, float soft, int mode, const GlTexture* tex, Vec2 uv0, Vec2 uv1,
            float fill);
  GlShader shader_;
  unsigned vao_ = 0;
  int width_ = 0, height_ = 0;
  struct Scissor {
    bool on = false;
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Scissor&) const = default;
  };
  Scissor scissor_;
  Scissor outer_;  ///< the frame's own clip: inside a scroll list's, a cover is cut short
};

}  // namespace quillon::engine
