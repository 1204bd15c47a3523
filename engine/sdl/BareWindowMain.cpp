/** @file A bare SDL2 + OpenGL window that only clears: the driver's own start-up and memory, measured beside the
 * game's. */
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "engine/gl/GlFunctions.hpp"
#include "engine/sdl/SdlWindow.hpp"

// The window and context the game opens (the same options, the same driver), cleared and
// shown FRAMES times at about 60 a second, then closed. What the game costs above this is ours.
int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 1;
  if (frames < 1) {
    std::fprintf(stderr, "quillon-bare-window: the frame count must be 1 or more\n");
    return 2;
  }
  std::string error;
  auto window = quillon::engine::SdlWindow::open(quillon::engine::WindowOptions{}, error);
  if (!window) {
    std::fprintf(stderr, "quillon-bare-window: %s\n", error.c_str());
    return 1;
  }
  for (int f = 0; f < frames; ++f) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return 0;
    quillon::engine::gl::ClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    quillon::engine::gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window->swap();
    // The moment of the first picture, for the benchmark that times this window's launch.
    if (f == 0) {
      std::fputs("shown\n", stdout);
      std::fflush(stdout);
    }
    if (f + 1 < frames) SDL_Delay(16);
  }
  return 0;
}
