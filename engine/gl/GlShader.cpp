/** @file GLSL compilation and uniforms. */
#include "engine/gl/GlShader.hpp"

#include <vector>

#include "engine/gl/GlFunctions.hpp"

namespace quillon::engine {

namespace {
// Compiles two shader bodies under a common header, links them into a program and sets its
// uniforms by name through a cache of locations. A successful build comes first, then use, then
// the setters, because OpenGL writes uniforms to the program in use. A build that fails deletes
// the objects it made and leaves no program, as the old one is released at the start.
GLuint compile(GLenum kind, const std::string& src, std::string& error) {
  GLuint s = gl::CreateShader(kind);
  const char* text = src.c_str();
  gl::ShaderSource(s, 1, &text, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The length may be 0 when the driver has no log; one zeroed byte still reads as an empty
    // string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    gl::GetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlShader::~GlShader() { release(); }

void GlShader::release() {
  // The pointer is null until the functions are loaded, and the destructor can run before that.
  if (program_ && gl::DeleteProgram) gl::DeleteProgram(program_);
  program_ = 0;
  // Uniform locations belong to the program they were looked up in.
  locations_.clear();
}

std::string GlShader::header(bool es) {
  // The version line has to come before any other code, so bodies must not carry their own. ES
  // fragment shaders have no default float precision.
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

bool GlShader::build(const std::string& vertexBody, const std::string& fragmentBody, bool es, std::string& error) {
  release();
  GLuint vs = compile(GL_VERTEX_SHADER, header(es) + vertexBody, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, header(es) + fragmentBody, error);
  if (!fs) {
    gl::DeleteShader(vs);
    return false;
  }
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, vs);
  gl::AttachShader(p, fs);
  gl::LinkProgram(p);
  // Attached shaders are only marked for deletion here and go away with the program.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    gl::DeleteProgram(p);
    return false;
  }
  program_ = p;
  return true;
}

void GlShader::use() const { gl::UseProgram(program_); }

int GlShader::location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int loc = gl::GetUniformLocation(program_, name);
  // A name the program does not use gives -1, which is cached too; OpenGL silently ignores
  // uniforms set at -1.
  locations_.emplace(name, loc);
  return loc;
}

void GlShader::set(const char* name, int v) { gl::Uniform1i(location(name), v); }
void GlShader::set(const char* name, float v) { gl::Uniform1f(location(name), v); }
void GlShader::set(const char* name, Vec2 v) { gl::Uniform2f(location(name), v.x, v.y); }
void GlShader::set(const char* name, Vec3 v) { gl::Uniform3f(location(name), v.x, v.y, v.z); }
void GlShader::set(const char* name, Color c) { gl::Uniform4f(location(name), c.r, c.g, c.b, c.a); }
void GlShader::set(const char* name, float x, float y, float z, float w) { gl::Uniform4f(location(name), x, y, z, w); }
// GL_FALSE means the 16 floats are read column by column.
void GlShader::set(const char* name, const Mat4& m) { gl::UniformMatrix4fv(location(name), 1, GL_FALSE, m.m.data()); }

}  // namespace quillon::engine
