/** @file The window back end's frame loop side: pacing, events, redraw decision. */
#include "engine/sdl/SdlBackend.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>

#include <SDL.h>
#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/Application.hpp"
#include "engine/BackgroundThreads.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "engine/Time.hpp"
#include "engine/gl/RedrawSignature.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "engine/sdl/MixerAudio.hpp"
#include "engine/sdl/PngFile.hpp"

namespace quillon::engine {

namespace {
#ifdef __linux__
// The frames' thread's niceness, read where the window opens.
int framesNice = 0;

// A thread beside the frames runs five steps of niceness below them: the frames' thread, woken
// for each frame, then takes a core from it at once, while it keeps a fair share against other
// programs (SDL's own low priority, the lowest niceness, starves it on a busy desktop). On Linux
// the niceness is the calling thread's alone.
void beneathTheFrames() {
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), std::min(framesNice + 5, 19));
}

void lowerTheThreadsBesideTheFrames() {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  if (errno != 0) return;
  framesNice = nice;
  BackgroundThreads::lowerWith(&beneathTheFrames);
}
#else
void lowerTheThreadsBesideTheFrames() {}
#endif

Key keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_F11:
      return Key::F11;
    default:
      break;
  }
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  return Key::None;
}

// Probing ALSA on a machine without sound cards prints the library's own complaints to
// stderr; when nothing suggests a device (no sound card, no sound server) and no driver was
// asked for, the game goes silent at once with its one line.
bool soundDeviceLikely() {
  if (SDL_getenv("SDL_AUDIODRIVER")) return true;
  if (SDL_getenv("PULSE_SERVER")) return true;
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* run = SDL_getenv("XDG_RUNTIME_DIR")) {
    std::filesystem::path dir(run);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
      return true;
  }
  return false;
}

int mouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}
}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const WindowOptions& options, std::string& error) {
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->window_ = SdlWindow::open(options, error);
  if (!b->window_) return nullptr;
  if (!b->renderer_.init(b->window_->es(), error)) return nullptr;
  int w = 0, h = 0;
  b->window_->drawableSize(w, h);
  Input::setScreenSize(w, h);
  b->lastTicks_ = SDL_GetPerformanceCounter();
  lowerTheThreadsBesideTheFrames();
  return b;
}

SdlBackend::~SdlBackend() { audio_.close(); }

void SdlBackend::openDevices() {
  gamepads_ = std::make_unique<GamepadInput>();
  std::string audioError;
  if (!soundDeviceLikely()) {
    Log::Info("No sound device found: the game runs silent.");
    audio_.attach(std::make_unique<HeadlessAudio>());
  } else if (auto mixer = MixerAudio::open(audioError)) {
    audio_.attach(std::move(mixer));
  } else {
    Log::Info("No sound device (" + audioError + "): the game runs silent.");
    audio_.attach(std::make_unique<HeadlessAudio>());
  }
}

double SdlBackend::nextFrameDelta() {
  int fps = Application::targetFrameRate();
  if (fps <= 0) fps = 60;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  // The display's pace, or on a screen at rest the time the logic or the picture is next due.
  const double until = std::max(1.0 / fps, rest_.waitFor());
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastTicks_) / freq;
  // Sleep until the frame is due, looking for input (and work posted from another thread)
  // every few milliseconds so a tap is answered at once. Not SDL_WaitEventTimeout: where its
  // driver cannot block (the offscreen driver, or whenever a gamepad is open) it polls every
  // millisecond, and a thousand wake-ups a second cost a screen at rest more than its pictures
  // do. At rest the wake-ups were half of what the menu cost: there they come once a display
  // frame (16 ms at 60 Hz), so input is read no later than a loop at the display's pace reads it.
  const Uint32 pollMs = until > 1.0 / fps ? static_cast<Uint32>(std::clamp(1000 / fps, 4, 16)) : 4;
  while (elapsed < until) {
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || MainThread::arrived()) break;
    // Rounded up: a frame woken short of its time would find the dance or the routine not yet due.
    const auto ms = static_cast<Uint32>(std::ceil(std::min(until - elapsed, 1.0) * 1000.0));
    SDL_Delay(std::min(ms, pollMs));
    elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastTicks_) / freq;
  }
  std::uint64_t now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - lastTicks_) / freq;
  lastTicks_ = now;
  // A stall (window dragged, debugger) must not make everything jump: its step is cut.
  dt = rest_.step(dt);
  // A frame stepped by hand (no loop told when it is due) runs at the display's pace.
  rest_ = FrameRest{};
  return dt;
}

void SdlBackend::pollEvents() {
  pointer_.beginFrame();
  for (Key k : releaseNextFrame_) Input::releaseKey(k);
  releaseNextFrame_.clear();
  int dw = 0, dh = 0;
  window_->drawableSize(dw, dh);
  Input::setScreenSize(dw, dh);
  const float ratio = window_->pixelRatio();
  auto toScreen = [&](int x, int y) {
    return Vec2{static_cast<float>(x) * ratio, static_cast<float>(dh) - static_cast<float>(y) * ratio};
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (gamepads_ && gamepads_->handle(e)) continue;
    switch (e.type) {
      case SDL_DROPFILE:
        if (e.drop.file) {
          Input::dropFile(e.drop.file);
          SDL_free(e.drop.file);
        }
        break;
      case SDL_DROPTEXT:
        SDL_free(e.drop.file);  // text dragged from another program: nothing to open
        break;
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        redraw_.invalidate();
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        Key k = keyOf(e.key.keysym.sym);
        if (k == Key::F11) window_->toggleFullscreen();
        if (k != Key::None) Input::pressKey(k);
        break;
      }
      case SDL_KEYUP: {
        Key k = keyOf(e.key.keysym.sym);
        // A key that went down in this same frame (a quick tap, or a frame that stalled) is
        // let up in the next, so the logic sees the press at all.
        if (k != Key::None && Input::GetKeyDown(k))
          releaseNextFrame_.push_back(k);
        else if (k != Key::None)
          Input::releaseKey(k);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer_.mouseMove(toScreen(e.motion.x, e.motion.y), (e.motion.state & SDL_BUTTON_LMASK) != 0);
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::scrollWheel({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        pointer_.mouseDown(mouseButton(e.button.button), toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        pointer_.mouseUp(mouseButton(e.button.button), toScreen(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const auto fid = static_cast<std::int64_t>(e.tfinger.fingerId);
        const Vec2 p{e.tfinger.x * static_cast<float>(dw), (1.0f - e.tfinger.y) * static_cast<float>(dh)};
        if (e.type == SDL_FINGERDOWN)
          pointer_.fingerDown(fid, p);
        else if (e.type == SDL_FINGERMOTION)
          pointer_.fingerMove(fid, p);
        else
          pointer_.fingerUp(fid, p);
        break;
      }
      default:
        break;
    }
  }
}

void SdlBackend::render(World& world) {
  // Positioned sounds are heard from where the scene is seen.
  if (Camera* cam = SceneRenderer::sceneCamera(world)) audio_.setListener(cam->transform().position());
  int w = 0, h = 0;
  window_->drawableSize(w, h);
  std::uint64_t sig = RedrawSignature::compute(world, w, h);
  if (!redraw_.due(sig, Time::deltaTime())) {
    if (onFrame) onFrame(world, false);
    return;
  }
  // Only a frame that could be drawn in part needs to know what the screen still holds: the
  // last frame, when the back buffer is as old as one swap (a pbuffer's always is), or when
  // a rectangle can be shown in place of a swap, which leaves the rest of the window as it was.
  const bool danceOnly = redraw_.danceOnly();
  const bool kept = danceOnly && window_->backBufferAge() == 1;
  const bool showPart = danceOnly && !kept && window_->canShowPart();
  lastStats_ = renderer_.draw(world, w, h, danceOnly, kept || showPart);
  if (showPart && lastStats_.route == FrameCache::Route::OnScreen) {
    // An empty box: all of the dance was under the UI, and the window already shows the frame.
    const PixelBox& box = lastStats_.redrawn;
    if (!box.empty()) window_->showPart(box.x0, box.y0, box.width(), box.height());
  } else {
    window_->swap();
  }
  redraw_.drawn(sig, lastStats_);
  ++framesDrawn_;
  if (onFrame) onFrame(world, true);
  // After the first picture; a game that ends with it (a launch measured) never opens them.
  if (!audio_.attached() && !quit_ && !Application::quitRequested()) openDevices();
}

void SdlBackend::logicDueIn(double seconds) {
  rest_.afterFrame(seconds, redraw_.pictureDueIn(), pointer_.holdsBack() || !releaseNextFrame_.empty());
}

const FrameStats& SdlBackend::drawNow(World& world) {
  redraw_.invalidate();
  render(world);
  return lastStats_;
}

bool SdlBackend::capture(const std::filesystem::path& png) {
  int w = 0, h = 0;
  window_->drawableSize(w, h);
  if (!Engine::hasCurrent()) return false;
  RgbaImage img = renderer_.renderToImage(Engine::current().world(), w, h, 1);
  std::string error;
  if (img.empty() || !PngFile::write(png, img, error)) {
    Log::Error(error.empty() ? "The screen could not be captured." : error);
    return false;
  }
  redraw_.invalidate();
  return true;
}

void SdlBackend::openURL(const std::string& url) {
  if (!openableLink(url)) {
    Log::Error("Refused to open the link " + url);
    return;
  }
  Log::Info("Open URL: " + url);
  if (SDL_OpenURL(url.c_str()) != 0) Log::Error(std::string("The link could not be opened: ") + SDL_GetError());
}

void SdlBackend::setClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0)
    Log::Error(std::string("The text could not be put on the clipboard: ") + SDL_GetError());
  else
    Log::Info("Copied to the clipboard: " + std::to_string(text.size()) + " characters");
}

}  // namespace quillon::engine
