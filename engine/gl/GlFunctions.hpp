/** @file The OpenGL entry points the renderer uses, loaded once per context through the back end's getter. */
#pragma once

#include <string>

// Types and enums only: every call goes through the pointers below, so no OpenGL library is
// linked and the same code runs on desktop OpenGL 3.3 core, OpenGL ES 3.0 and WebGL2.
#if defined(__EMSCRIPTEN__) || defined(QUILLON_GL_ES_HEADERS)
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

namespace quillon::engine::gl {

// One list drives the declarations and the loader, so a function cannot be declared and
// then forgotten by the loader (a null call would only show up as a crash on some driver).
// Signatures are written out rather than taken from the headers' PFN types, which the ES
// headers of some toolchains leave out.
#define QUILLON_GL_FUNCTIONS(X)                                                                   \
  X(GLuint(GLenum), CreateShader)                                                                 \
  X(void(GLuint, GLsizei, const GLchar* const*, const GLint*), ShaderSource)                      \
  X(void(GLuint), CompileShader)                                                                  \
  X(void(GLuint, GLenum, GLint*), GetShaderiv)                                                    \
  X(void(GLuint, GLsizei, GLsizei*, GLchar*), GetShaderInfoLog)                                   \
  X(void(GLuint), DeleteShader)                                                                   \
  X(GLuint(), CreateProgram)                                                                      \
  X(void(GLuint, GLuint), AttachShader)                                                           \
  X(void(GLuint, GLuint, const GLchar*), BindAttribLocation)                                      \
  X(void(GLuint), LinkProgram)                                                                    \
  X(void(GLuint, GLenum, GLint*), GetProgramiv)                                                   \
  X(void(GLuint, GLsizei, GLsizei*, GLchar*), GetProgramInfoLog)                                  \
  X(void(GLuint), DeleteProgram)                                                                  \
  X(void(GLuint), UseProgram)                                                                     \
  X(GLint(GLuint, const GLchar*), GetUniformLocation)                                             \
  X(void(GLint, GLint), Uniform1i)                                                                \
  X(void(GLint, GLfloat), Uniform1f)                                                              \
  X(void(GLint, GLfloat, GLfloat), Uniform2f)                                                     \
  X(void(GLint, GLfloat, GLfloat, GLfloat), Uniform3f)                                            \
  X(void(GLint, GLfloat, GLfloat, GLfloat, GLfloat), Uniform4f)                                   \
  X(void(GLint, GLsizei, const GLfloat*), Uniform4fv)                                             \
  X(void(GLint, GLsizei, GLboolean, const GLfloat*), UniformMatrix4fv)                            \
  X(void(GLsizei, GLuint*), GenVertexArrays)                                                      \
  X(void(GLuint), BindVertexArray)                                                                \
  X(void(GLsizei, const GLuint*), DeleteVertexArrays)                                             \
  X(void(GLsizei, GLuint*), GenBuffers)                                                           \
  X(void(GLenum, GLuint), BindBuffer)                                                             \
  X(void(GLenum, GLsizeiptr, const void*, GLenum), BufferData)                                    \
  X(void(GLsizei, const GLuint*), DeleteBuffers)                                                  \
  X(void(GLuint), EnableVertexAttribArray)                                                        \
  X(void(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*), VertexAttribPointer)            \
  X(void(GLenum), ActiveTexture)                                                                  \
  X(void(GLenum, GLenum, GLenum, GLenum), BlendFuncSeparate)                                      \
  X(void(GLsizei, GLuint*), GenFramebuffers)                                                      \
  X(void(GLenum, GLuint), BindFramebuffer)                                                        \
  X(void(GLsizei, const GLuint*), DeleteFramebuffers)                                             \
  X(void(GLenum, GLenum, GLenum, GLuint, GLint), FramebufferTexture2D)                            \
  X(GLenum(GLenum), CheckFramebufferStatus)                                                       \
  X(void(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum),             \
    BlitFramebuffer)                                                                              \
  X(void(GLenum, GLint*), GetIntegerv)                                                            \
  X(void(GLint, GLint, GLsizei, GLsizei), Viewport)                                               \
  X(void(GLfloat, GLfloat, GLfloat, GLfloat), ClearColor)                                         \
  X(void(GLbitfield), Clear)                                                                      \
  X(void(GLenum), Enable)                                                                         \
  X(void(GLenum), Disable)                                                                        \
  X(void(GLenum), DepthFunc)                                                                      \
  X(void(GLboolean), DepthMask)                                                                   \
  X(void(GLenum), CullFace)                                                                       \
  X(void(GLenum, GLint, GLsizei), DrawArrays)                                                     \
  X(void(GLenum, GLsizei, GLenum, const void*), DrawElements)                                     \
  X(void(GLsizei, GLuint*), GenTextures)                                                          \
  X(void(GLsizei, const GLuint*), DeleteTextures)                                                 \
  X(void(GLenum, GLuint), BindTexture)                                                            \
  X(void(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*), TexImage2D) \
  X(void(GLenum, GLenum, GLint), TexParameteri)                                                   \
  X(void(GLenum, GLint), PixelStorei)                                                             \
  X(void(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*), ReadPixels)                      \
  X(const GLubyte*(GLenum), GetString)                                                            \
  X(GLenum(), GetError)                                                                           \
  X(void(), Finish)                                                                               \
  X(void(GLint, GLint, GLsizei, GLsizei), Scissor)

template <class Signature>
using FunctionPointer = Signature*;

#define QUILLON_GL_DECLARE(type, name) inline FunctionPointer<type> name = nullptr;
QUILLON_GL_FUNCTIONS(QUILLON_GL_DECLARE)
#undef QUILLON_GL_DECLARE

/** How a back end hands out entry points by name (SDL_GL_GetProcAddress, emscripten's getter). */
using ProcGetter = void* (*)(const char* name);

/**
 * Loads every entry point of the current context through `getProc`. False, with `error`
 * naming the first missing one, when the driver lacks any.
 */
[[nodiscard]] bool loadFunctions(ProcGetter getProc, std::string& error);

}  // namespace quillon::engine::gl
