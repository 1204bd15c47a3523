/** @file The window back end's frame side: it draws only when something changed or moves, and loses no input. */
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Animator.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/MainThread.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/PendingAudio.hpp"
#include "engine/Routine.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"
#include "engine/gl/RedrawPolicy.hpp"
#include "engine/sdl/SdlBackend.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/sdl/WindowFixture.hpp"

namespace quillon::testing {
namespace {

class WindowBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(fs::path(QUILLON_SOURCE_DIR) / "assets");
    std::string why;
    auto b = openWindow(why);
    if (!b) GTEST_SKIP() << "no window here: " << why;
    backend = b.get();
    eng = std::make_unique<engine::Engine>(std::move(b));
    engine::World& w = eng->world();
    engine::GameObject& cam = w.Create("Main Camera");
    cam.AddComponent<engine::Camera>();
    cam.transform().setPosition({0, 5, -8});
    cam.transform().setEulerAngles({30, 0, 0});
    cube = &w.Create("Cube");
    cube->AddComponent<engine::MeshRenderer>().mesh = "box";
  }

  // The figure, standing where the camera sees it, in the given pose.
  engine::MeshRenderer& figure(engine::PoseState state) {
    auto& r = eng->world().Create("Player").AddComponent<engine::MeshRenderer>();
    r.mesh = "figure";
    r.pose = {state, 0};
    return r;
  }

  engine::SdlBackend* backend = nullptr;
  std::unique_ptr<engine::Engine> eng;
  engine::GameObject* cube = nullptr;
};

TEST_F(WindowBackend, DrawsOnlyWhenThePictureWouldChange) {
  eng->step();
  EXPECT_EQ(backend->framesDrawn(), 1);
  eng->runFrames(5);
  EXPECT_EQ(backend->framesDrawn(), 1) << "an idle scene must not be redrawn";
  cube->transform().setPosition({1, 0, 0});
  eng->step();
  EXPECT_EQ(backend->framesDrawn(), 2);
  cube->GetComponent<engine::MeshRenderer>()->color = engine::Color::rgb(10, 200, 10);
  eng->step();
  EXPECT_EQ(backend->framesDrawn(), 3);
  eng->runFrames(3);
  EXPECT_EQ(backend->framesDrawn(), 3);
}

TEST_F(WindowBackend, TheSoundOpensAfterTheFirstPictureAndALoopAskedBeforeItStillPlays) {
  auto& audio = dynamic_cast<engine::PendingAudio&>(backend->audio());
  EXPECT_FALSE(audio.attached()) << "the first picture does not wait for the sound device";
  engine::AudioPlayParams music;
  music.clip = "sounds/LevelMusic";
  music.loop = true;
  const int voice = audio.play(music);
  ASSERT_GT(voice, 0);
  eng->step();
  ASSERT_EQ(backend->framesDrawn(), 1);
  EXPECT_TRUE(audio.attached());
  eng->runFrames(3);
  EXPECT_TRUE(audio.isPlaying(voice)) << "the loop asked before the device opened was lost";
  audio.stop(voice);
  EXPECT_FALSE(audio.isPlaying(voice));
}

TEST_F(WindowBackend, AWalkingFigureIsRedrawnEveryFrameUntilItStops) {
  engine::MeshRenderer& r = figure(engine::PoseState::Idle);
  eng->runFrames(2);
  auto before = backend->framesDrawn();
  r.pose = {engine::PoseState::Walk, 0};
  eng->runFrames(4);
  EXPECT_EQ(backend->framesDrawn(), before + 4);
  r.pose = {engine::PoseState::Idle, 0};
  eng->runFrames(4);
  EXPECT_LE(backend->framesDrawn(), before + 6) << "the figure at rest needs no more frames";
}

TEST_F(WindowBackend, ADanceOnAStillScreenIsDrawnAtALowRateNotEveryFrame) {
  engine::MeshRenderer& r = figure(engine::PoseState::Dance);
  eng->runFrames(2);
  auto before = backend->framesDrawn();
  // The dance's clock runs as the game's does: the pose's time grows every frame.
  double start = engine::Time::time();
  for (int f = 0; f < 60; ++f) {
    r.pose.seconds = static_cast<float>(engine::Time::time() - start);
    eng->step();
  }
  double seconds = engine::Time::time() - start;
  auto drawn = backend->framesDrawn() - before;
  EXPECT_GE(drawn, 2) << "the dance still moves";
  EXPECT_LE(static_cast<double>(drawn), seconds * engine::RedrawPolicy::kDanceRate + 2)
      << drawn << " pictures in " << seconds << " s";
}

TEST_F(WindowBackend, ADanceBehindAnOpaquePanelIsNotDrawnAtAll) {
  engine::World& w = eng->world();
  engine::MeshRenderer& r = figure(engine::PoseState::Dance);
  engine::GameObject& canvas = w.Create("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>().stretch();
  engine::GameObject& panel = w.Create("Panel", &canvas.transform());
  panel.AddComponent<engine::RectTransform>().stretch();
  panel.AddComponent<engine::Image>().color = engine::Color::rgb(30, 40, 60);
  eng->runFrames(2);
  auto before = backend->framesDrawn();
  for (int f = 0; f < 30; ++f) {
    r.pose.seconds += 1.0f / 60;
    eng->step();
  }
  EXPECT_EQ(backend->framesDrawn(), before);
  // Once the panel goes, the dance shows again.
  panel.SetActive(false);
  for (int f = 0; f < 30; ++f) {
    r.pose.seconds += 1.0f / 60;
    eng->step();
  }
  EXPECT_GE(backend->framesDrawn(), before + 2);
}

TEST_F(WindowBackend, AClickWithinOneFrameStillPressesAndClicksTheButton) {
  engine::World& w = eng->world();
  engine::GameObject& canvas = w.Create("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>().stretch();
  engine::GameObject& b = w.Create("Button", &canvas.transform());
  b.AddComponent<engine::RectTransform>().stretch();
  b.AddComponent<engine::Image>();
  auto& button = b.AddComponent<engine::Button>();
  int clicks = 0, presses = 0;
  button.AddListener([&] { ++clicks; });
  button.onPress.push_back([&] { ++presses; });
  eng->step();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 50;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  eng->step();
  EXPECT_EQ(presses, 1);
  eng->step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowBackend, KeysReachInputInTheFrameTheyGoDown) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RIGHT;
  SDL_PushEvent(&e);
  e.key.keysym.sym = SDLK_u;
  SDL_PushEvent(&e);
  eng->step();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::Right));
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::U));
  eng->step();
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::Key::Right));
  EXPECT_TRUE(engine::Input::GetKey(engine::Key::Right));
}

// Wakes a loop at rest from another thread after `after`, as the player or a platform callback
// would. Should the loop not wake for it, a user event five seconds later ends the wait, so a
// fault fails the test rather than hanging it.
class Waker {
 public:
  Waker(std::chrono::milliseconds after, std::function<void()> wake)
      : thread_([this, after, wake = std::move(wake)] {
          std::unique_lock lock(mutex_);
          if (done_.wait_for(lock, after, [this] { return stop_; })) return;
          wake();
          if (done_.wait_for(lock, std::chrono::seconds(5), [this] { return stop_; })) return;
          SDL_Event e{};
          e.type = SDL_USEREVENT;
          SDL_PushEvent(&e);
        }) {}
  Waker(const Waker&) = delete;
  Waker& operator=(const Waker&) = delete;
  ~Waker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    done_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool stop_ = false;
  std::thread thread_;
};

void push(Uint32 type, SDL_Keycode key = SDLK_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_KEYDOWN) e.key.keysym.sym = key;
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 30;
  }
  if (type == SDL_WINDOWEVENT) e.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&e);
}

TEST_F(WindowBackend, AScreenAtRestRunsOnlyTheFramesOfItsDanceEachDrawn) {
  figure(engine::PoseState::Dance);
  eng->runFrames(3);
  eng->loopStep();  // at the display's pace: the frames stepped by hand plan nothing
  const auto before = backend->framesDrawn();
  const int frames = loopFramesInOneSecond(*eng);
  // A window event (an X server's late exposure) may end one wait early: it is drawn too.
  EXPECT_LE(frames, engine::RedrawPolicy::kDanceRate + 3) << "the dance's frames, not the display's 60";
  EXPECT_EQ(backend->framesDrawn() - before, frames) << "and each frame that ran drew";
}

TEST_F(WindowBackend, AScreenAtRestWaitsUntilAKeyATapAnExposureOrPostedWorkWakesIt) {
  struct Case {
    std::string what;
    std::function<void()> wake;
    std::function<bool()> seen;  // in the frame that woke
  };
  bool posted = false;
  std::int64_t drawnBefore = 0;
  const Case cases[] = {
      {"a key", [] { push(SDL_KEYDOWN, SDLK_RIGHT); }, [] { return engine::Input::GetKeyDown(engine::Key::Right); }},
      {"a tap", [] { push(SDL_MOUSEBUTTONDOWN); }, [] { return engine::Input::GetMouseButtonDown(0); }},
      {"an exposed window", [] { push(SDL_WINDOWEVENT); }, [&] { return backend->framesDrawn() > drawnBefore; }},
      {"work posted from another thread", [&] { engine::MainThread::Post([&] { posted = true; }); },
       [&] { return posted; }},
  };
  for (const Case& c : cases) {
    // Let go of what the case before pressed, then nothing moves and nothing is due.
    for (engine::Key k : {engine::Key::Right}) engine::Input::releaseKey(k);
    push(SDL_MOUSEBUTTONUP);
    eng->runFrames(3);
    drawnBefore = backend->framesDrawn();
    Waker waker(std::chrono::milliseconds(150), c.wake);
    eng->loopStep();  // at the display's pace
    eng->loopStep();  // waits for the waker
    EXPECT_GE(engine::Time::deltaTime(), 0.1) << c.what << ": the loop waited";
    EXPECT_LT(engine::Time::deltaTime(), 4.0) << c.what << ": and woke for it";
    EXPECT_TRUE(c.seen()) << c.what;
  }
}

// A routine started inside a frame waits 0.3 s; the loop sleeps until then and runs the frame it ends in.
struct Delayed : engine::Component {
  void Start() override { StartRoutine(wait()); }
  engine::Routine wait() {
    due = engine::Time::time() + 0.3;
    co_await engine::WaitSeconds{0.3};
    ended = engine::Time::time();
  }
  double due = 0;
  double ended = -1;
};

TEST_F(WindowBackend, AScreenAtRestWakesWhenARoutineIsDue) {
  eng->runFrames(3);
  Delayed& delayed = eng->world().Create("Delayed").AddComponent<Delayed>();
  Waker net(std::chrono::seconds(1), [] {});
  eng->loopStep();  // at the display's pace: the object joins and starts its routine
  ASSERT_GT(delayed.due, 0);
  // A frame that changed the picture (a new object) is followed by one at the pace; then it waits.
  int frames = 0;
  while (delayed.ended < 0 && frames < 10) {
    eng->loopStep();
    ++frames;
  }
  EXPECT_LE(frames, 2) << "it slept until the routine was due";
  EXPECT_GE(delayed.ended, delayed.due - 1e-6);
  EXPECT_LT(delayed.ended, delayed.due + 0.25) << "woken on time, not by the safety net";
}

}  // namespace
}  // namespace quillon::testing
