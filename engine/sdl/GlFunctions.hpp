/** @file The OpenGL entry points the renderer uses, loaded once per context through SDL. */
#pragma once

#include <SDL_opengl.h>

namespace quillon::engine::gl {

// One list drives the declarations and the loader, so a function cannot be declared and
// then forgotten by the loader (a null call would only show up as a crash on some driver).
#define QUILLON_GL_FUNCTIONS(X)                                                      \
  X(PFNGLCREATESHADERPROC, CreateShader)                                             \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                             \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                           \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                               \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                     \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                             \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                           \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                             \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                 \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                               \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                             \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                   \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                           \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                                 \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                 \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                                   \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                                   \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                                   \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                                   \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                                   \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                 \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                     \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                       \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                       \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                 \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                                 \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                                 \
  X(PFNGLBUFFERDATAPROC, BufferData)                                                 \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                           \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                       \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                               \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                           \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                   \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                       \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                       \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                 \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                             \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)

// OpenGL 1.x entry points, which some drivers only export and do not hand out by name.
#define QUILLON_GL_BASE_FUNCTIONS(X)                                                  \
  X(void(GLint, GLint, GLsizei, GLsizei), Viewport)                       \
  X(void(GLfloat, GLfloat, GLfloat, GLfloat), ClearColor)                 \
  X(void(GLbitfield), Clear)                                              \
  X(void(GLenum), Enable)                                                 \
  X(void(GLenum), Disable)                                                \
  X(void(GLenum), DepthFunc)                                              \
  X(void(GLboolean), DepthMask)                                           \
  X(void(GLenum), CullFace)                                               \
  X(void(GLenum, GLint, GLsizei), DrawArrays)                             \
  X(void(GLenum, GLsizei, GLenum, const void*), DrawElements)             \
  X(void(GLsizei, GLuint*), GenTextures)                                  \
  X(void(GLsizei, const GLuint*), DeleteTextures)                         \
  X(void(GLenum, GLuint), BindTexture)                                    \
  X(void(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*), TexImage2D) \
  X(void(GLenum, GLenum, GLint), TexParameteri)                           \
  X(void(GLenum, GLint), PixelStorei)                                     \
  X(void(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*), ReadPixels) \
  X(const GLubyte*(GLenum), GetString)                                    \
  X(GLenum(), GetError)                                                   \
  X(void(), Finish)                                                       \
  X(void(GLint, GLint, GLsizei, GLsizei), Scissor)

// Turns two lists of OpenGL functions into callable pointers in this namespace. Each list takes a
// macro X and applies it to its rows: here X declares a variable that starts as null, and in load
// X looks up the address and stores it. A call such as gl::Clear(mask) goes through that variable,
// so load must have succeeded, with a context current, before the first call. The pointers are
// shared by the whole program, and a later load overwrites them. The lists are separate because
// one names ready-made pointer types and the other plain signatures, which this alias turns into
// pointers.
template <class Signature>
using FunctionPointer = Signature*;

// The row for CreateShader becomes: inline PFNGLCREATESHADERPROC CreateShader = nullptr. The
// inline matters, because it gives the program one variable however many sources include this
// header, so an address stored by load is seen by all of them. With static instead, each source
// would have its own copy, and those outside the loader's source would stay null.
#define QUILLON_GL_DECLARE(type, name) inline type name = nullptr;
// A signature such as void(GLbitfield) can't simply be followed by a star and a name to declare a
// pointer, so the alias does it: the row for Clear becomes a variable of type void
// (*)(GLbitfield). The commas inside a signature stand in parentheses, so the preprocessor still
// sees two arguments for each row.
#define QUILLON_GL_DECLARE_BASE(type, name) inline FunctionPointer<type> name = nullptr;
// Names in the lists have no gl prefix, because the loader puts it in front when it builds the
// lookup string: Viewport is looked up as glViewport. A row written with the prefix would be
// looked up as glglViewport. A new function needs just one row, in the list that fits its type.
// The helper macros are undefined after use, while the two lists stay defined because load expands
// them again.
QUILLON_GL_FUNCTIONS(QUILLON_GL_DECLARE)
QUILLON_GL_BASE_FUNCTIONS(QUILLON_GL_DECLARE_BASE)
#undef QUILLON_GL_DECLARE
#undef QUILLON_GL_DECLARE_BASE

/**
 * Loads every entry point of the current context. Returns the name of the first one that is
 * missing, or nullptr when all are there.
 */
const char* load();

}  // namespace quillon::engine::gl
