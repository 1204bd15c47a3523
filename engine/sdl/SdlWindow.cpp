/** @file Window and context creation. */
#include "engine/sdl/SdlWindow.hpp"

#include <cstring>
#include <string>

#include <SDL.h>
#include <dlfcn.h>

#include "engine/gl/GlFunctions.hpp"

namespace quillon::engine {

namespace {
int videoUsers = 0;  // windows alive; the video subsystem goes with the last one

bool wantContext(bool es, int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  return true;
}
// SDL falls back to its offscreen driver when no display answers; a shown window would then
// run unseen until killed. It is taken only when it was named (SDL_VIDEODRIVER=offscreen, or
// a list holding it) or for a hidden window, whose picture is written to a file.
bool offscreenUnasked(bool hidden) {
  const char* current = SDL_GetCurrentVideoDriver();
  if (hidden || !current || SDL_strcasecmp(current, "offscreen") != 0) return false;
  const char* asked = SDL_GetHint("SDL_VIDEODRIVER");
  if (!asked) return true;
  std::string names(asked);
  for (char& c : names) c = static_cast<char>(SDL_tolower(static_cast<unsigned char>(c)));
  return names.find("offscreen") == std::string::npos;
}
bool softwareRasteriser() {
  auto getString = reinterpret_cast<gl::FunctionPointer<const GLubyte*(GLenum)>>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
  std::string r = name ? name : "";
  return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
         r.find("SWR") != std::string::npos;
}
// The back buffer's age is asked of whichever of EGL and GLX holds the current context. SDL
// loads those libraries itself; they are looked up only if already loaded, never loaded here,
// and through the library itself (GLX hands out a stub for any name it is asked for).
template <class Signature>
Signature* loadedSymbol(const char* library, const char* name) {
  void* lib = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return nullptr;
  void* sym = dlsym(lib, name);
  dlclose(lib);  // SDL still holds it
  return reinterpret_cast<Signature*>(sym);
}

bool hasWord(const char* list, const char* word) {
  if (!list) return false;
  const size_t n = std::strlen(word);
  for (const char* p = std::strstr(list, word); p; p = std::strstr(p + 1, word))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

int eglBufferAge() {
  constexpr int kDraw = 0x3059, kExtensions = 0x3055, kBufferAge = 0x313D, kLargestPbuffer = 0x3058;
  auto display = loadedSymbol<void*()>("libEGL.so.1", "eglGetCurrentDisplay");
  auto surface = loadedSymbol<void*(int)>("libEGL.so.1", "eglGetCurrentSurface");
  auto query = loadedSymbol<unsigned(void*, void*, int, int*)>("libEGL.so.1", "eglQuerySurface");
  auto extensions = loadedSymbol<const char*(void*, int)>("libEGL.so.1", "eglQueryString");
  if (!display || !surface || !query || !extensions) return -1;
  void* d = display();
  void* s = d ? surface(kDraw) : nullptr;
  if (!s) return -1;  // the context is not EGL's
  // A pbuffer (the offscreen driver's surface) has one buffer, which a swap leaves alone. Only
  // a pbuffer answers this question; a window surface leaves the value as it was.
  int largest = -1;
  if (query(d, s, kLargestPbuffer, &largest) && largest != -1) return 1;
  int age = 0;
  if (!hasWord(extensions(d, kExtensions), "EGL_EXT_buffer_age") || !query(d, s, kBufferAge, &age)) return 0;
  return age;
}

using CopySubBuffer = void(void*, unsigned long, int, int, int, int);

// Null unless the current context is GLX's and offers the copy of a rectangle.
CopySubBuffer* glxCopySubBuffer() {
  auto display = loadedSymbol<void*()>("libGL.so.1", "glXGetCurrentDisplay");
  auto extensions = loadedSymbol<const char*(void*, int)>("libGL.so.1", "glXQueryExtensionsString");
  void* d = display ? display() : nullptr;
  if (!d || !extensions || !hasWord(extensions(d, 0), "GLX_MESA_copy_sub_buffer")) return nullptr;
  return loadedSymbol<CopySubBuffer>("libGL.so.1", "glXCopySubBufferMESA");
}

int glxBufferAge() {
  constexpr int kBackBufferAge = 0x20F4;
  auto display = loadedSymbol<void*()>("libGL.so.1", "glXGetCurrentDisplay");
  auto drawable = loadedSymbol<unsigned long()>("libGL.so.1", "glXGetCurrentDrawable");
  auto query = loadedSymbol<void(void*, unsigned long, int, unsigned*)>("libGL.so.1", "glXQueryDrawable");
  auto extensions = loadedSymbol<const char*(void*, int)>("libGL.so.1", "glXQueryExtensionsString");
  if (!display || !drawable || !query || !extensions) return 0;
  void* d = display();
  unsigned long w = d ? drawable() : 0;
  if (!w || !hasWord(extensions(d, 0), "GLX_EXT_buffer_age")) return 0;
  unsigned age = 0;
  query(d, w, kBackBufferAge, &age);
  return static_cast<int>(age);
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& opt, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (offscreenUnasked(opt.hidden)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display (no X11 or Wayland display answered)";
    return nullptr;
  }
  ++videoUsers;
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= opt.hidden ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (opt.fullscreen && !opt.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Desktop core first, then ES (or the other way round when asked).
  std::string lastError;
  const bool order[2] = {opt.preferEs, !opt.preferEs};
  auto tryCreate = [&](bool es, int samples) {
    wantContext(es, samples);
    w->window_ = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width,
                                  opt.height, flags);
    if (!w->window_) {
      lastError = SDL_GetError();
      return false;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) return true;
    lastError = SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    return false;
  };
  auto destroy = [&] {
    SDL_GL_DeleteContext(w->context_);
    w->context_ = nullptr;
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  };
  for (bool es : order) {
    if (!tryCreate(es, 0)) continue;
    // Smooth edges where the driver draws them in hardware. Multisampling doubles a software
    // rasteriser's frame time, which is not worth dropping below 60 frames a second for (and
    // a second context costs it start-up time); captures are supersampled anyway.
    if (!opt.hidden && !softwareRasteriser()) {
      destroy();
      if (!tryCreate(es, 4) && !tryCreate(es, 0)) continue;
    }
    w->es_ = es;
    break;
  }
  if (!w->context_) {
    error = "no OpenGL 3.3 or OpenGL ES 3.0 (" + lastError + ")";
    return nullptr;
  }
  if (std::string missing; !gl::loadFunctions(SDL_GL_GetProcAddress, missing)) {
    error = "the OpenGL driver lacks " + missing;
    return nullptr;
  }
  SDL_GL_SetSwapInterval(opt.vsync ? 1 : 0);
  w->fullscreen_ = opt.fullscreen && !opt.hidden;
  const auto* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  w->description_ =
      std::string(w->es_ ? "OpenGL ES " : "OpenGL ") + (version ? version : "?") + ", " + (renderer ? renderer : "?");
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (--videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

float SdlWindow::pixelRatio() const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

void SdlWindow::swap() {
  // Wait for the frame to be finished before showing it. Without this, a surface whose swap
  // does not flush (EGL pbuffers of the offscreen driver) lets frames pile up in the driver,
  // growing its memory by hundreds of megabytes and stalling for a second at a time.
  gl::Finish();
  SDL_GL_SwapWindow(window_);
}

int SdlWindow::backBufferAge() const {
  const int egl = eglBufferAge();
  return egl >= 0 ? egl : glxBufferAge();
}

bool SdlWindow::canShowPart() const {
  // Only when EGL does not hold the context (an EGL window on X11 has no such copy).
  return eglBufferAge() < 0 && glxCopySubBuffer() != nullptr;
}

void SdlWindow::showPart(int x, int y, int width, int height) {
  auto copy = glxCopySubBuffer();
  auto display = loadedSymbol<void*()>("libGL.so.1", "glXGetCurrentDisplay");
  auto drawable = loadedSymbol<unsigned long()>("libGL.so.1", "glXGetCurrentDrawable");
  if (!copy || !display || !drawable) {
    swap();
    return;
  }
  gl::Finish();
  copy(display(), drawable(), x, y, width, height);
}

void SdlWindow::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace quillon::engine
