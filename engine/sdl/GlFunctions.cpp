/** @file Loading the OpenGL entry points through SDL. */
#include "engine/sdl/GlFunctions.hpp"

#include <SDL.h>

namespace quillon::engine::gl {

// Fills the pointers in list order by asking SDL for each name, which needs a current OpenGL
// context, and stops at the first one not found, leaving the pointers after it as they were.
const char* load() {
#define QUILLON_GL_LOAD(type, name)                                               \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));              \
  if (!name) return "gl" #name;
// The base list gives plain signatures, so the cast adds the pointer through FunctionPointer.
#define QUILLON_GL_LOAD_BASE(type, name)                                          \
  name = reinterpret_cast<FunctionPointer<type>>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name) return "gl" #name;
  QUILLON_GL_FUNCTIONS(QUILLON_GL_LOAD)
  QUILLON_GL_BASE_FUNCTIONS(QUILLON_GL_LOAD_BASE)
#undef QUILLON_GL_LOAD
#undef QUILLON_GL_LOAD_BASE
  return nullptr;
}

}  // namespace quillon::engine::gl
