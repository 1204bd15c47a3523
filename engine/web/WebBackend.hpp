/** @file The web back end: the browser's animation frames, canvas input, WebGL2 drawing, Web Audio sound. */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.hpp"
#include "engine/ContextWait.hpp"
#include "engine/FrameRest.hpp"
#include "engine/Input.hpp"
#include "engine/PointerFeed.hpp"
#include "engine/gl/GlRenderer.hpp"
#include "engine/gl/RedrawPolicy.hpp"
#include "engine/web/WebAudio.hpp"

namespace quillon::engine {

/**
 * The page calls frame() once per animation frame with the browser's frame time; the engine
 * steps once in it. Events arrive between frames: they are queued and given to Input in
 * pollEvents, through PointerFeed as on the desktop (mouse = finger 0, fingers = touches,
 * same-frame taps spread over two frames). Positions are canvas pixels: the canvas is kept at
 * its CSS size times the device pixel ratio, so a phone's screen is drawn sharp and hit-tests
 * right after every resize or turn.
 *
 * A frame is drawn only when the picture would change or an animation runs; a frame not
 * drawn leaves the last picture on the canvas. On a screen at rest the engine does not step
 * at all in the animation frames before the logic or the picture is due (FrameRest).
 *
 * A phone may take the GPU away from the page (another app in front, memory short) and give it
 * back later. While the context is lost the game runs on and nothing is drawn; once it is back
 * the renderer makes everything it held on the GPU again and the next frame is drawn whole, so
 * the level being played, its moves and its glide are kept. A browser may also never give it
 * back (its GPU process crashed, too many contexts, a phone's driver reset): once the loss has
 * lasted `ContextWait` (3 s of the page seen; `?contextwait=SECONDS` for a test), the back end
 * puts a fresh canvas in the old one's place, with its id and attributes, makes a context on
 * it and rebuilds the renderer as after a give-back. Should that fail, the page shows a message
 * with a button that stores the save and reloads.
 */
class Engine;

class WebBackend : public Backend {
 public:
  /**
   * What the canvas keeps between frames, which decides how a dance picture (the menu's idle
   * dance, 5 a second) reaches it. The page may ask for one by `?canvas=keep|copy|redraw`, and
   * for a canvas without multisampling by `?antialias=0` (for measuring them against each
   * other); otherwise `kCanvasKeeping`, multisampled.
   */
  enum class CanvasKeeping {
    Keep,    ///< the canvas keeps its pixels (preserveDrawingBuffer): the dancer's box is drawn over them
    Copy,    ///< a plain canvas without multisampling: the box is drawn into a kept copy, then the copy shown whole
    Redraw,  ///< a plain multisampled canvas: every dance picture is drawn whole
  };
  static constexpr CanvasKeeping kCanvasKeeping = CanvasKeeping::Keep;

  /** Makes the WebGL2 context on the canvas (a CSS selector, "#canvas"); null with `error` when the browser has none.
   */
  [[nodiscard]] static std::unique_ptr<WebBackend> create(const std::string& canvas, std::string& error);
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  /**
   * Hands the frame loop to the browser: from now on every animation frame steps `engine`
   * (whose back end is this one) once. Returns at once; the page keeps running.
   */
  static void runFrames(Engine& engine);

  /** The browser's time of this animation frame, in milliseconds. */
  void beginFrame(double timeMs);
  /**
   * Work done in slices between frames (the hint's table and answers) may go on until this
   * long after the frame's callback began, by the page's clock: about half a 60 Hz frame, the
   * rest left to the frame's logic and drawing. A slice is sized for the slowest device; a
   * faster one fills the room with more of them.
   */
  static constexpr double kSlicedWorkMs = 8.0;
  /**
   * The same in a quiet frame: no event since the last frame, which drew nothing (the screen
   * at rest, say while the player waits for a hint). Such a frame seldom draws, so the work
   * may take most of it: the level's table is then built half as fast again.
   */
  static constexpr double kQuietSlicedWorkMs = 12.0;

  double nextFrameDelta() override;
  void pollEvents() override;
  void render(World& world) override;
  void logicDueIn(double seconds) override;
  /**
   * The animation frame at `timeMs` may be skipped: the screen is at rest (FrameRest), nothing
   * is due yet, no event, posted work, canvas resize or WebGL context given back came since
   * the last frame, and no lost context is being waited for.
   */
  [[nodiscard]] bool mayRest(double timeMs);
  AudioDevice& audio() override { return audio_; }
  void openURL(const std::string& url) override;
  void setClipboardText(const std::string& text) override;
  void offerFileOpen(bool offered) override;
  [[nodiscard]] bool headless() const override { return false; }

  [[nodiscard]] std::int64_t framesDrawn() const { return framesDrawn_; }
  /** The browser took the WebGL context away: drawing waits until it is given back. */
  void contextLost();
  /**
   * The browser gave the context back (empty): the next frame rebuilds the renderer and draws.
   * Ignored while nothing is lost (the context was replaced meanwhile).
   */
  void contextRestored();
  /** The page's message when no new context can be made; English unless `lostContextWords` says otherwise. */
  struct LostContextWords {
    std::string title = "The game cannot be drawn";
    std::string text =
        "The browser took the graphics away and does not give them back. Your progress is kept; reload the page to "
        "play on.";
    std::string button = "Reload";
  };
  /** The words of that message in the player's language, asked for when it is shown. */
  std::function<LostContextWords()> lostContextWords;
  /** The level the page asks to start in (`?level=N`, 1 to 750), or 0 for the game's own start. */
  [[nodiscard]] static int askedLevel();
  /** Called at the end of every frame, saying whether it was drawn. */
  std::function<void(World&, bool drawn)> onFrame;

  /** One browser event, in CSS pixels of the canvas (origin top-left), as the callbacks queue it. */
  struct Event {
    enum class Kind {
      MouseMove,
      MouseDown,
      MouseUp,
      Wheel,
      FingerDown,
      FingerMove,
      FingerUp,
      KeyDown,
      KeyUp,
      Resize,
      Blur
    };
    Kind kind = Kind::Resize;
    std::int64_t id = 0;  ///< finger id, or mouse button
    double x = 0, y = 0;  ///< position, or wheel turns
    bool leftHeld = false;
    Key key = Key::None;
  };
  void queue(const Event& e) { events_.push_back(e); }

 private:
  WebBackend() = default;
  void fitCanvas();
  /** A WebGL2 context on the canvas, made current; false when the browser gives none. */
  [[nodiscard]] bool makeContext();
  /** The listeners that belong to the canvas element (a replaced canvas takes its own away). */
  void listenOnCanvas();
  /** The lost context was not given back: a new canvas and context, or the page's message. */
  void replaceContext();

  std::string canvas_;
  std::intptr_t context_ = 0;
  GlRenderer renderer_;
  WebAudio audio_;
  PointerFeed pointer_;
  std::vector<Event> events_;
  double frameTimeMs_ = 0;
  double frameBeganMs_ = 0;  // the page's clock when this frame's callback began
  bool lastFrameDrew_ = true;
  bool quietFrame_ = false;  // see kQuietSlicedWorkMs
  double lastFrameMs_ = -1;
  int width_ = 0, height_ = 0;
  double cssWidth_ = 0, cssHeight_ = 0;
  RedrawPolicy redraw_;
  FrameRest rest_;
  CanvasKeeping keeping_ = kCanvasKeeping;
  bool antialias_ = true;
  ContextWait wait_;
  std::int64_t framesDrawn_ = 0;
  bool restored_ = false;
};

}  // namespace quillon::engine
