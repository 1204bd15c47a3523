/** @file Texture upload and the picture cache. */
#include "engine/gl/GlTexture.hpp"

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/gl/GlFunctions.hpp"
#include "engine/gl/OpaqueCover.hpp"
#include "engine/gl/PictureFile.hpp"

namespace quillon::engine {

// Turns decoded RGBA pixels into GL textures and keeps one entry per picture name. A first request
// resolves the name, decodes the file and uploads it; later requests read the stored entry.
// Failures are stored too, as a texture with id 0, so they are not tried again until the cache is
// cleared.
GlTexture GlTexture::upload(const RgbaImage& image) {
  GlTexture t;
  if (image.empty()) return t;
  gl::GenTextures(1, &t.id);
  gl::BindTexture(GL_TEXTURE_2D, t.id);
  // Rows are read as tightly packed; the setting belongs to the context and stays at 1 afterwards.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.width = image.width;
  t.height = image.height;
  t.opaque = OpaqueCover::largestOpaqueRect(image);
  return t;
}

void GlTexture::release(GlTexture& t) {
  if (t.id && gl::DeleteTextures) gl::DeleteTextures(1, &t.id);
  t = GlTexture{};
}

PictureCache::~PictureCache() { clear(); }

void PictureCache::clear() {
  for (auto& [name, t] : textures_) GlTexture::release(t);
  textures_.clear();
}

const GlTexture* PictureCache::get(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = textures_.find(name);
  if (it == textures_.end()) {
    GlTexture t;
    if (auto path = Resources::PicturePath(name)) {
      std::string error;
      RgbaImage img = PictureFile::read(*path, error);
      if (img.empty())
        Log::Error(error);
      else
        t = GlTexture::upload(img);
    } else {
      Log::Error("Picture not found: " + name);
    }
    // Reached on failure as well, with an empty texture.
    it = textures_.emplace(name, t).first;
  }
  // Map nodes do not move, so the pointer outlives later insertions and ends with `clear`.
  return it->second.valid() ? &it->second : nullptr;
}

}  // namespace quillon::engine
