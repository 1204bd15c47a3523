/** @file Loading the OpenGL entry points through the back end's getter. */
#include "engine/gl/GlFunctions.hpp"

namespace quillon::engine::gl {

// Fills the global function pointers by expanding the function list into one lookup and null check
// per entry. The first miss returns at once, so pointers before it stay set and those after it
// keep their former values.
bool loadFunctions(ProcGetter getProc, std::string& error) {
  if (!getProc) {
    error = "no way to look up OpenGL functions";
    return false;
  }
#define QUILLON_GL_LOAD(type, name)                                    \
  name = reinterpret_cast<FunctionPointer<type>>(getProc("gl" #name)); \
  if (!name) {                                                         \
    error = "gl" #name;                                                \
    return false;                                                      \
  }
  QUILLON_GL_FUNCTIONS(QUILLON_GL_LOAD)
#undef QUILLON_GL_LOAD
  return true;
}

}  // namespace quillon::engine::gl
