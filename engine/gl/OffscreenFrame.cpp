/** @file A colour and depth target off the screen. */
#include "engine/gl/OffscreenFrame.hpp"

#include "engine/gl/GlFunctions.hpp"

namespace quillon::engine {

// Owns a framebuffer with a colour and a depth texture, made or reused by `bind` and copied to the
// screen by `showOnScreen`. Callers bind, draw, then show. A new size discards the old target and
// its picture, and a refused one is released at once, so a non-zero `fbo_` between calls means a
// complete target.
bool OffscreenFrame::bind(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (fbo_ && width == width_ && height == height_) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
  }
  release();
  gl::GenFramebuffers(1, &fbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  auto attach = [width, height](GLuint& tex, GLenum attachment, GLint internal, GLenum format, GLenum type) {
    gl::GenTextures(1, &tex);
    gl::BindTexture(GL_TEXTURE_2D, tex);
    // Null pixels only reserve storage; the contents are undefined until something is cleared or
    // drawn.
    gl::TexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, type, nullptr);
    // The default minifying filter expects mip levels, and none are made here.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, tex, 0);
  };
  attach(color_, GL_COLOR_ATTACHMENT0, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  attach(depth_, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void OffscreenFrame::showOnScreen() const {
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A blit obeys the scissor test; the whole picture is shown.
  gl::Disable(GL_SCISSOR_TEST);
  // Equal source and target sizes copy pixel for pixel.
  gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenFrame::release() {
  if (!gl::DeleteFramebuffers) return;
  if (fbo_) gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (color_) gl::DeleteTextures(1, &color_);
  if (depth_) gl::DeleteTextures(1, &depth_);
  if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
  // Zeroed names make a repeated release harmless, such as the destructor's after an explicit one.
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

}  // namespace quillon::engine
