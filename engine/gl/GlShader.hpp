/** @file A linked GLSL program whose sources are written once for both OpenGL 3.3 core and OpenGL ES 3.0. */
#pragma once

#include <string>
#include <unordered_map>

#include "engine/Math.hpp"

namespace quillon::engine {

/**
 * The sources are the shader bodies without a #version line; the program prepends
 * "#version 330 core" on the desktop and "#version 300 es" with default precisions on ES,
 * which is why the bodies keep to what both accept (layout locations on inputs, one `out`
 * colour, no double precision, no implicit int-float conversions).
 */
class GlShader {
 public:
  GlShader() = default;
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;
  ~GlShader();

  /** Compiles and links; false with `error` holding the driver's message. */
  bool build(const std::string& vertexBody, const std::string& fragmentBody, bool es, std::string& error);
  void use() const;
  /** Deletes the program; `build` may make it again. */
  void release();
  [[nodiscard]] unsigned id() const { return program_; }

  void set(const char* name, int v);
  void set(const char* name, float v);
  void set(const char* name, Vec2 v);
  void set(const char* name, Vec3 v);
  void set(const char* name, Color c);
  void set(const char* name, float x, float y, float z, float w);
  void set(const char* name, const Mat4& m);

  /** The #version header (and precisions) for a context of this kind. */
  [[nodiscard]] static std::string header(bool es);

 private:
  int location(const char* name);
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace quillon::engine
