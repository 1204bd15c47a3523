/** @file One frame of the game on screen: the 3D pass, then the UI on top; and reading a frame back as a picture. */
#pragma once

#include <memory>
#include <string>

#include "engine/gl/FrameCache.hpp"
#include "engine/gl/GlTexture.hpp"
#include "engine/gl/OffscreenFrame.hpp"
#include "engine/gl/SceneRenderer.hpp"
#include "engine/gl/TextRenderer.hpp"
#include "engine/gl/UiRenderer.hpp"

namespace quillon::engine {

class World;

struct FrameStats {
  SceneStats scene;
  UiStats ui;
  FrameCache::Route route = FrameCache::Route::Direct;  ///< how the picture reached the screen
  PixelBox redrawn;                                     ///< with Route::Part, the box that was redrawn
};

class GlRenderer {
 public:
  /**
   * Needs a current OpenGL 3.3 core or ES 3.0 context. The font is looked up as the resource
   * "fonts/QuillonSans" (.ttf); without it the renderer still draws, minus the texts, and
   * says so once in the log.
   */
  bool init(bool es, std::string& error);
  /**
   * Draws the frame to the screen. `danceOnly`: nothing but a dance changed since the last
   * picture this renderer drew (`RedrawPolicy::danceOnly`), so only the dancer's box is
   * redrawn where that is possible (`FrameCache`). `screenKeeps`: the screen's buffer still
   * holds the last frame shown (the back end asked the driver).
   */
  FrameStats draw(World& world, int width, int height, bool danceOnly = false, bool screenKeeps = false);
  /** The pixels of the frame just drawn (rows from the top). */
  [[nodiscard]] RgbaImage readPixels(int width, int height) const;
  /**
   * Draws the world into an offscreen target of `width` x `height` pixels and returns the
   * picture. Drawn at `supersample` times the size and averaged down, so edges are smooth
   * whether or not the driver offers multisampling. Hidden windows have no reliable screen
   * to read back from, which is why captures never read the window itself.
   */
  [[nodiscard]] RgbaImage renderToImage(World& world, int width, int height, int supersample = 2);
  [[nodiscard]] PictureCache& pictures() { return pictures_; }
  /** What the last `draw` (or `renderToImage`) drew. */
  [[nodiscard]] const FrameStats& lastStats() const { return last_; }
  /**
   * The OpenGL context was lost (a browser took the GPU away): every object this renderer
   * made is gone, and `draw` draws nothing until `contextRestored`. The game goes on; only its
   * pictures wait.
   */
  void contextLost();
  /**
   * The context is back, empty: deletes whatever names are left and makes everything held on
   * the GPU again (programs, meshes, the UI's and the texts' textures, the pictures, the kept
   * picture), so the next frame is drawn whole and is the picture the game would have shown.
   * False, still lost, with `error` saying why, when the driver refuses it.
   */
  [[nodiscard]] bool contextRestored(std::string& error);
  [[nodiscard]] bool lost() const { return lost_; }
  /** The back end's word that its multisampled screen keeps its pixels between frames (`FrameCache`). */
  void setScreenKeepsSamples(bool keeps) { cache_.setScreenKeepsSamples(keeps); }

 private:
  /** The programs and meshes, and what the screen allows (multisampling rules out the kept copy). */
  bool initGpu(std::string& error);
  /** The 3D pass, then the UI, into what is bound; with `clip`, only inside that box. */
  FrameStats drawLayers(World& world, int width, int height, const PixelBox* clip);
  PictureCache pictures_;
  TextRenderer text_;
  SceneRenderer scene_;
  UiRenderer ui_;
  int frames_ = 0;
  FrameStats last_;
  FrameCache cache_;
  OffscreenFrame kept_;
  bool es_ = false;
  bool lost_ = false;
};

}  // namespace quillon::engine
