/** @file The web back end's frame side: canvas size, queued browser events, redraw decision. */
#include "engine/web/WebBackend.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/Camera.hpp"
#include "engine/ContextWait.hpp"
#include "engine/DurableFile.hpp"
#include "engine/Engine.hpp"
#include "engine/FrameBudget.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "engine/Time.hpp"
#include "engine/gl/GlFunctions.hpp"
#include "engine/gl/RedrawSignature.hpp"

extern "C" {
void quillon_storage_flush();
void quillon_open_url(const char* url);
void quillon_frame_drawn();
void quillon_copy_text(const char* text);
void quillon_install_file_picker();
void quillon_offer_file_picker(int offered);
void quillon_gl_forget_objects();
int quillon_canvas_choice();
int quillon_canvas_antialias();
double quillon_context_wait();
int quillon_start_level();
int quillon_canvas_replace(const char* selector);
void quillon_show_lost_context(const char* title, const char* text, const char* button);

/// The page's file picker wrote a chosen file to the in-memory file system: the game opens it
/// as it opens a file dropped on the desktop window.
EMSCRIPTEN_KEEPALIVE void quillon_file_picked(const char* path) {
  if (path) quillon::engine::Input::dropFile(path);
}
}

namespace quillon::engine {

namespace {

using Kind = WebBackend::Event::Kind;

// Letters and digits by the character the key types (so U is U on any layout), the rest by
// the key's name.
Key keyOf(const EmscriptenKeyboardEvent& e) {
  const std::size_t len = std::strlen(e.key);
  if (len == 1) {
    const char c = e.key[0];
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    if (c == ' ') return Key::Space;
  }
  struct Named {
    const char* name;
    Key key;
  };
  static constexpr Named kNamed[] = {
      {"ArrowUp", Key::Up},          {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right},    {"Enter", Key::Return},   {"Escape", Key::Escape},
      {"Backspace", Key::Backspace}, {"Tab", Key::Tab},        {"F11", Key::F11},
  };
  for (const Named& n : kNamed)
    if (std::strcmp(e.key, n.name) == 0) return n.key;
  return Key::None;
}

int mouseButton(unsigned short b) {
  switch (b) {
    case 0:
      return 0;  // primary
    case 1:
      return 2;  // middle
    case 2:
      return 1;  // secondary
    default:
      return -1;
  }
}

WebBackend* self(void* user) { return static_cast<WebBackend*>(user); }

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  WebBackend::Event ev;
  ev.x = static_cast<double>(e->targetX);
  ev.y = static_cast<double>(e->targetY);
  ev.id = mouseButton(e->button);
  ev.leftHeld = (e->buttons & 1) != 0;
  ev.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::MouseDown
            : type == EMSCRIPTEN_EVENT_MOUSEUP ? Kind::MouseUp
                                               : Kind::MouseMove;
  self(user)->queue(ev);
  return EM_FALSE;
}

EM_BOOL onWheel(int /*type*/, const EmscriptenWheelEvent* e, void* user) {
  WebBackend::Event ev;
  ev.kind = Kind::Wheel;
  // Pixel deltas (the usual mode) to notches of about 100 pixels; line and page modes to one.
  const double scale = e->deltaMode == DOM_DELTA_PIXEL ? 1.0 / 100.0 : 1.0;
  ev.x = e->deltaX * scale;
  ev.y = -e->deltaY * scale;
  self(user)->queue(ev);
  return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  const Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Kind::FingerDown
                    : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Kind::FingerMove
                                                         : Kind::FingerUp;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    WebBackend::Event ev;
    ev.kind = kind;
    ev.id = t.identifier;
    ev.x = static_cast<double>(t.targetX);
    ev.y = static_cast<double>(t.targetY);
    self(user)->queue(ev);
  }
  // Handled here: no page scroll or zoom, and no mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  // Ctrl+R, Cmd+W and the like stay the browser's; a release always counts, so no key sticks.
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && (e->ctrlKey || e->metaKey || e->altKey)) return EM_FALSE;
  const Key k = keyOf(*e);
  if (k == Key::None) return EM_FALSE;
  if (e->repeat && type == EMSCRIPTEN_EVENT_KEYDOWN) return EM_TRUE;
  WebBackend::Event ev;
  ev.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
  ev.key = k;
  self(user)->queue(ev);
  // The game's keys do not also scroll the page or move the focus.
  return EM_TRUE;
}

EM_BOOL onResize(int /*type*/, const EmscriptenUiEvent* /*e*/, void* user) {
  WebBackend::Event ev;
  ev.kind = Kind::Resize;
  self(user)->queue(ev);
  return EM_FALSE;
}

// The page lost the focus (another tab, another app): the key releases go elsewhere, so every
// held key is let go here rather than walking on by itself.
EM_BOOL onBlur(int /*type*/, const EmscriptenFocusEvent* /*e*/, void* user) {
  WebBackend::Event ev;
  ev.kind = Kind::Blur;
  self(user)->queue(ev);
  return EM_FALSE;
}

// Returning true lets the browser give the context back later (its default is to keep it lost).
EM_BOOL onContextLost(int /*type*/, const void* /*reserved*/, void* user) {
  self(user)->contextLost();
  return EM_TRUE;
}

EM_BOOL onContextRestored(int /*type*/, const void* /*reserved*/, void* user) {
  self(user)->contextRestored();
  return EM_TRUE;
}

}  // namespace

std::unique_ptr<WebBackend> WebBackend::create(const std::string& canvas, std::string& error) {
  std::unique_ptr<WebBackend> b(new WebBackend());
  b->canvas_ = canvas;
  quillon_install_file_picker();
  switch (quillon_canvas_choice()) {
    case 1:
      b->keeping_ = CanvasKeeping::Keep;
      break;
    case 2:
      b->keeping_ = CanvasKeeping::Copy;
      break;
    case 3:
      b->keeping_ = CanvasKeeping::Redraw;
      break;
    default:
      break;
  }
  b->antialias_ = quillon_canvas_antialias() != 0;
  b->wait_ = ContextWait(quillon_context_wait());
  if (!b->makeContext()) {
    error = "this browser has no WebGL2";
    return nullptr;
  }
  if (std::string missing; !gl::loadFunctions(emscripten_webgl_get_proc_address, missing)) {
    error = "WebGL2 lacks " + missing;
    return nullptr;
  }
  // WebGL2 is OpenGL ES 3.0: the renderer's shaders take their ES form.
  if (!b->renderer_.init(true, error)) return nullptr;
  b->renderer_.setScreenKeepsSamples(b->keeping_ == CanvasKeeping::Keep);

  void* user = b.get();
  b->listenOnCanvas();
  // Moves and releases are followed on the whole page, so a drag that leaves the canvas ends.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, onKey);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, onResize);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, onBlur);

  // Sliced work fills the frame up to its share, by the page's clock.
  WebBackend* const backend = b.get();
  FrameBudget::set([backend] {
    return emscripten_get_now() - backend->frameBeganMs_ < (backend->quietFrame_ ? kQuietSlicedWorkMs : kSlicedWorkMs);
  });
  // Every finished save goes on to the browser's storage.
  setDurableWriteListener([](const std::filesystem::path&) { quillon_storage_flush(); });
  b->fitCanvas();
  return b;
}

bool WebBackend::makeContext() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  // The kept copy has no multisampling, so it needs a screen without.
  attrs.antialias = keeping_ != CanvasKeeping::Copy && antialias_ ? EM_TRUE : EM_FALSE;
  attrs.preserveDrawingBuffer = keeping_ == CanvasKeeping::Keep ? EM_TRUE : EM_FALSE;
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
  if (ctx <= 0) return false;
  context_ = static_cast<std::intptr_t>(ctx);
  // The GL calls go to the current context; the functions loaded once serve every context.
  emscripten_webgl_make_context_current(ctx);
  return true;
}

void WebBackend::listenOnCanvas() {
  void* user = this;
  const char* target = canvas_.c_str();
  emscripten_set_mousedown_callback(target, user, EM_TRUE, onMouse);
  emscripten_set_wheel_callback(target, user, EM_TRUE, onWheel);
  emscripten_set_touchstart_callback(target, user, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(target, user, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(target, user, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(target, user, EM_TRUE, onTouch);
  emscripten_set_webglcontextlost_callback(target, user, EM_TRUE, onContextLost);
  emscripten_set_webglcontextrestored_callback(target, user, EM_TRUE, onContextRestored);
}

WebBackend::~WebBackend() {
  setDurableWriteListener({});
  FrameBudget::set({});
  emscripten_html5_remove_all_event_listeners();
  if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void WebBackend::fitCanvas() {
  double cw = 0, ch = 0;
  emscripten_get_element_css_size(canvas_.c_str(), &cw, &ch);
  const double dpr = std::max(1.0, emscripten_get_device_pixel_ratio());
  const int w = std::max(1, static_cast<int>(std::lround(cw * dpr)));
  const int h = std::max(1, static_cast<int>(std::lround(ch * dpr)));
  cssWidth_ = cw;
  cssHeight_ = ch;
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
    redraw_.invalidate();
  }
  Input::setScreenSize(width_, height_);
}

void WebBackend::runFrames(Engine& engine) {
  emscripten_request_animation_frame_loop(
      [](double timeMs, void* user) -> EM_BOOL {
        auto& eng = *static_cast<Engine*>(user);
        auto& backend = static_cast<WebBackend&>(eng.backend());
        if (backend.mayRest(timeMs)) return EM_TRUE;
        backend.beginFrame(timeMs);
        eng.loopStep();
        return EM_TRUE;
      },
      &engine);
}

void WebBackend::beginFrame(double timeMs) {
  frameTimeMs_ = timeMs;
  frameBeganMs_ = emscripten_get_now();
  quietFrame_ = events_.empty() && !lastFrameDrew_;
}

double WebBackend::nextFrameDelta() {
  const double dt = lastFrameMs_ < 0 ? 1.0 / 60.0 : (frameTimeMs_ - lastFrameMs_) / 1000.0;
  lastFrameMs_ = frameTimeMs_;
  // A tab in the background gets no frames: coming back must not make everything jump.
  return rest_.step(dt);
}

void WebBackend::logicDueIn(double seconds) { rest_.afterFrame(seconds, redraw_.pictureDueIn(), pointer_.holdsBack()); }

bool WebBackend::mayRest(double timeMs) {
  // A context given back is set up again in the next frame, whatever else is due, and the wait
  // for one not given back is counted in frames.
  if (lastFrameMs_ < 0 || restored_ || wait_.waiting() || !events_.empty() || MainThread::arrived()) return false;
  if ((timeMs - lastFrameMs_) / 1000.0 >= rest_.waitFor()) return false;
  const int w = width_, h = height_;
  fitCanvas();
  return w == width_ && h == height_;
}

void WebBackend::pollEvents() {
  pointer_.beginFrame();
  fitCanvas();
  const float rx = cssWidth_ > 0 ? static_cast<float>(width_ / cssWidth_) : 1.0f;
  const float ry = cssHeight_ > 0 ? static_cast<float>(height_ / cssHeight_) : 1.0f;
  auto toScreen = [&](const Event& e) {
    return Vec2{static_cast<float>(e.x) * rx, static_cast<float>(height_) - static_cast<float>(e.y) * ry};
  };
  auto events = std::move(events_);
  events_.clear();
  for (const Event& e : events) {
    switch (e.kind) {
      case Kind::MouseMove:
        pointer_.mouseMove(toScreen(e), e.leftHeld);
        break;
      case Kind::MouseDown:
        pointer_.mouseDown(static_cast<int>(e.id), toScreen(e));
        break;
      case Kind::MouseUp:
        pointer_.mouseUp(static_cast<int>(e.id), toScreen(e));
        break;
      case Kind::Wheel:
        Input::scrollWheel({static_cast<float>(e.x), static_cast<float>(e.y)});
        break;
      case Kind::FingerDown:
        pointer_.fingerDown(e.id, toScreen(e));
        break;
      case Kind::FingerMove:
        pointer_.fingerMove(e.id, toScreen(e));
        break;
      case Kind::FingerUp:
        pointer_.fingerUp(e.id, toScreen(e));
        break;
      case Kind::KeyDown:
        Input::pressKey(e.key);
        break;
      case Kind::KeyUp:
        Input::releaseKey(e.key);
        break;
      case Kind::Resize:
        redraw_.invalidate();
        break;
      case Kind::Blur:
        for (int k = static_cast<int>(Key::None) + 1; k < static_cast<int>(Key::Count); ++k)
          Input::releaseKey(static_cast<Key>(k));
        break;
    }
  }
}

void WebBackend::contextLost() {
  Log::Info("The browser took the WebGL context away; the game goes on undrawn until it is back.");
  renderer_.contextLost();
  restored_ = false;
  wait_.lost();
}

void WebBackend::contextRestored() {
  // A context that was never taken (or is already drawn on again) has nothing to rebuild.
  if (renderer_.lost()) restored_ = true;
}

void WebBackend::replaceContext() {
  Log::Info("The browser has not given the WebGL context back; the game makes a new one.");
  // The names of the lost context are void, as after a give-back.
  quillon_gl_forget_objects();
  // Its canvas's listeners go with it, so a late give-back of the old context reaches nothing.
  if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
  context_ = 0;
  std::string error;
  if (!quillon_canvas_replace(canvas_.c_str())) {
    error = "the page has no canvas " + canvas_;
  } else if (!makeContext()) {
    error = "the browser made no new WebGL2 context";
  } else {
    listenOnCanvas();
    // Sized to the page afresh, whatever size the attributes carried over.
    width_ = height_ = 0;
    fitCanvas();
    if (!renderer_.contextRestored(error)) error = "the new context could not be set up: " + error;
  }
  if (error.empty()) {
    Log::Info("A new WebGL context is up; everything is drawn again.");
    redraw_.invalidate();
    return;
  }
  Log::Error("No new WebGL context: " + error + "; the page offers a reload.");
  const LostContextWords words = lostContextWords ? lostContextWords() : LostContextWords{};
  quillon_show_lost_context(words.title.c_str(), words.text.c_str(), words.button.c_str());
}

void WebBackend::render(World& world) {
  // Positioned sounds are heard from where the scene is seen.
  if (Camera* cam = SceneRenderer::sceneCamera(world)) audio_.setListener(cam->transform().position());
  if (renderer_.lost()) {
    std::string error;
    if (restored_) {
      restored_ = false;
      wait_.ended();
      // The names of the lost context are void: deleting them must not reach the new one.
      quillon_gl_forget_objects();
      if (renderer_.contextRestored(error)) {
        Log::Info("The WebGL context is back; everything is drawn again.");
        redraw_.invalidate();
      } else {
        Log::Error("The WebGL context came back but could not be set up again: " + error);
        // A context of a new canvas may still be had.
        wait_.lost();
      }
    } else if (wait_.frame(Time::deltaTime())) {
      // Not given back in time: the browser may never give it back.
      replaceContext();
    }
    if (renderer_.lost()) {
      if (onFrame) onFrame(world, false);
      return;
    }
  }
  // The same rule as the desktop window's: a changed picture or motion, the idle dance at a
  // low rate, nothing behind an opaque panel.
  const std::uint64_t sig = RedrawSignature::compute(world, width_, height_);
  const bool draw = redraw_.due(sig, Time::deltaTime());
  lastFrameDrew_ = draw;
  if (draw) {
    const FrameStats stats =
        renderer_.draw(world, width_, height_, redraw_.danceOnly(), keeping_ == CanvasKeeping::Keep);
    redraw_.drawn(sig, stats);
    ++framesDrawn_;
    quillon_frame_drawn();
  }
  if (onFrame) onFrame(world, draw);
}

int WebBackend::askedLevel() { return quillon_start_level(); }

void WebBackend::setClipboardText(const std::string& text) {
  Log::Info("Copied to the clipboard: " + std::to_string(text.size()) + " characters");
  quillon_copy_text(text.c_str());
}

void WebBackend::offerFileOpen(bool offered) { quillon_offer_file_picker(offered ? 1 : 0); }

void WebBackend::openURL(const std::string& url) {
  if (!openableLink(url)) {
    Log::Error("Refused to open the link " + url);
    return;
  }
  Log::Info("Open URL: " + url);
  quillon_open_url(url.c_str());
}

}  // namespace quillon::engine
