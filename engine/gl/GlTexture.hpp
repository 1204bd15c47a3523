/** @file An OpenGL texture made from RGBA pixels, and the cache of pictures loaded by resource name. */
#pragma once

#include <map>
#include <string>

#include "engine/gl/FrameCache.hpp"
#include "engine/gl/RgbaImage.hpp"

namespace quillon::engine {

struct GlTexture {
  unsigned id = 0;
  int width = 0;
  int height = 0;
  /** The largest rectangle of fully opaque texels (rows from the top): what the picture hides under it. */
  PixelBox opaque;
  [[nodiscard]] bool valid() const { return id != 0; }

  /** Uploads pixels (rows from the top) with linear filtering and clamped edges. */
  [[nodiscard]] static GlTexture upload(const RgbaImage& image);
  static void release(GlTexture& texture);
};

/**
 * Pictures by resource name ("NoStar", "LevelImages/Level12"). A name that cannot be found or
 * decoded logs one error line, once, and then reads as "no picture": the widget is drawn
 * with its colour alone, as a missing sprite would be.
 */
class PictureCache {
 public:
  PictureCache() = default;
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;
  ~PictureCache();
  [[nodiscard]] const GlTexture* get(const std::string& name);
  /** Deletes every texture; each picture is read and uploaded again when next asked for. */
  void clear();

 private:
  std::map<std::string, GlTexture> textures_;
};

}  // namespace quillon::engine
