/** @file The window entry point of a build without the window back end: it says how to run headless. */
#include "app/WindowMain.hpp"

#include <cstdio>

namespace quillon::app {

int runWindow(const GameOptions& /*options*/) {
  std::fprintf(stderr,
               "quillon: this build has no game window; run the headless driver instead: "
               "quillon --headless --level N [--play \"SCRIPT\"]\n");
  return 2;
}

}  // namespace quillon::app
