/** @file The menu at rest in a real window: its dancing figure drawn at a low rate, and not at all behind the level
 * list. */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"
#include "engine/ads/AdSwitches.hpp"
#include "engine/gl/GlFunctions.hpp"
#include "engine/gl/RedrawPolicy.hpp"
#include "engine/sdl/SdlBackend.hpp"
#include "scenes/StartScene.hpp"
#include "screens/StartControl.hpp"
#include "tests/sdl/WindowFixture.hpp"

namespace quillon::testing {
namespace {

/// Lone pixels a redraw under a clip may cover differently (see below).
constexpr double kLonePixels = 4;

class MenuRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = fs::temp_directory_path() /
              ("quillon-menu-redraw-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    engine::Application::SetDataPath(scratch);
    engine::Resources::SetRoot(fixtureAssets());
    engine::Resources::ClearCache();
    engine::ads::AdSwitches::current() = engine::ads::AdSwitches{};
    engine::ads::AdSwitches::current().consent = engine::ads::ConsentMode::NotRequired;
    preferOffscreenWithoutDisplay();
    engine::WindowOptions opt;
    opt.width = 640;
    opt.height = 360;
    opt.vsync = false;
    std::string why;
    auto b = engine::SdlBackend::create(opt, why);
    if (!b) GTEST_SKIP() << "no window here: " << why;
    backend = b.get();
    eng = std::make_unique<engine::Engine>(std::move(b));
    scenes::enterMenu(eng->world());
    // Past the menu's own opening: the panels, the consent step, the first pictures.
    eng->runFrames(90);
  }
  void TearDown() override {
    eng.reset();
    engine::World::UnregisterScene("Start");
    engine::ads::AdSwitches::current() = engine::ads::AdSwitches{};
    engine::Resources::ClearCache();
    fs::remove_all(scratch);
  }

  // Pictures drawn over `frames` frames, and the frame time they took.
  std::int64_t drawnOver(int frames, double& seconds) {
    auto before = backend->framesDrawn();
    double start = engine::Time::time();
    eng->runFrames(frames);
    seconds = engine::Time::time() - start;
    return backend->framesDrawn() - before;
  }

  // The pack screen, settled: its panel slid in.
  void showPacks() {
    ASSERT_NE(StartControl::control.get(), nullptr);
    StartControl::control->ShowSelectPackUI();
    eng->runFrames(120);
  }
  void partOnScreenIsWhole();
  void partThroughCopyIsWhole();

  fs::path scratch;
  engine::SdlBackend* backend = nullptr;
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(MenuRedraw, TheStartScreenAtRestDrawsItsDanceAtTheLowRate) {
  double seconds = 0;
  auto drawn = drawnOver(60, seconds);
  EXPECT_GE(drawn, 2) << "the figure still dances";
  EXPECT_LE(static_cast<double>(drawn), seconds * engine::RedrawPolicy::kDanceRate + 2)
      << drawn << " pictures in " << seconds << " s";
}

// Every object of the real menu is at rest while nothing is pressed: the loop runs the frames
// of the dance's pictures and no others, each one drawn.
TEST_F(MenuRedraw, TheStartScreenAtRestRunsOnlyTheFramesOfItsDance) {
  eng->loopStep();  // at the display's pace: the frames stepped by hand plan nothing
  EXPECT_GT(eng->logicDueIn(), 1.0) << "nothing of the menu's logic is due";
  const auto before = backend->framesDrawn();
  const int frames = loopFramesInOneSecond(*eng);
  EXPECT_LE(frames, engine::RedrawPolicy::kDanceRate + 2) << "the dance's frames, not the display's 60";
  EXPECT_EQ(backend->framesDrawn() - before, frames) << "and each frame that ran drew it";
}

// The part redrawn over the last frame must be the whole picture's: a box too small would leave
// a trail of old arms, a wrong clip a seam. Compared inside the redrawn box (all a window that
// shows only that rectangle holds of the new frame), and over the whole screen where the back
// buffer keeps the frame before. llvmpipe now and then covers one edge pixel of a triangle
// differently under a clip (seen: 1 pixel of a 99 x 120 box in about one run of forty on a
// loaded machine), so a handful of lone pixels is allowed; a trail or a seam is hundreds.
void MenuRedraw::partOnScreenIsWhole() {
  using Route = engine::FrameCache::Route;
  int w = 0, h = 0;
  backend->window().drawableSize(w, h);
  bool checked = false;
  for (int tries = 0; tries < 6; ++tries) {
    // The frame just run drew in part (the last picture's route stays while frames are skipped).
    std::int64_t seen = backend->framesDrawn();
    ASSERT_TRUE(eng->runUntil(
        [&] {
          const bool drew = backend->framesDrawn() != seen;
          seen = backend->framesDrawn();
          const Route r = backend->lastFrame().route;
          return drew && (r == Route::Part || r == Route::OnScreen);
        },
        120))
        << "a dance frame at rest is drawn in part";
    const engine::PixelBox box = backend->lastFrame().redrawn;
    if (box.empty()) continue;
    const engine::RgbaImage part = backend->renderer().readPixels(w, h);
    const Route again = backend->drawNow(eng->world()).route;
    ASSERT_TRUE(again == Route::Direct || again == Route::Whole) << "a frame asked for is drawn whole";
    const engine::RgbaImage whole = backend->renderer().readPixels(w, h);
    // Rows from the top in the pictures, from the bottom in the box.
    engine::RgbaImage a, b;
    for (engine::RgbaImage* img : {&a, &b}) {
      img->width = box.width();
      img->height = box.height();
      img->pixels.clear();
    }
    for (int y = h - box.y1; y < h - box.y0; ++y)
      for (int x = box.x0; x < box.x1; ++x)
        for (int c = 0; c < 4; ++c) {
          a.pixels.push_back(part.at(x, y)[c]);
          b.pixels.push_back(whole.at(x, y)[c]);
        }
    const PictureDifference inBox = compare(a, b);
    EXPECT_LT(inBox.mean, 0.5) << "box " << box.x0 << "," << box.y0 << " to " << box.x1 << "," << box.y1;
    EXPECT_LE(inBox.farPixels * a.width * a.height, kLonePixels);
    if (backend->window().backBufferAge() == 1) {
      const PictureDifference all = compare(part, whole);
      EXPECT_LT(all.mean, 0.5);
      EXPECT_LE(all.farPixels * w * h, kLonePixels);
    }
    checked = true;
    break;
  }
  EXPECT_TRUE(checked) << "the dancer never showed";
}

// Where the screen keeps nothing (a browser's canvas, a driver that does not say), the dance is
// drawn in part into the kept copy, which is then shown whole.
void MenuRedraw::partThroughCopyIsWhole() {
  using Route = engine::FrameCache::Route;
  int w = 0, h = 0;
  backend->window().drawableSize(w, h);
  engine::GlRenderer& renderer = backend->renderer();
  auto* figure = eng->world().Find("Player")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(figure, nullptr);
  ASSERT_EQ(figure->pose.state, engine::PoseState::Dance);
  // Nothing changed but the dance: once the copy holds a picture, frames are drawn in part.
  const Route first = renderer.draw(eng->world(), w, h, true, false).route;
  EXPECT_TRUE(first == Route::Whole || first == Route::Part);
  for (int f = 0; f < 4; ++f) {
    figure->pose.seconds += 0.13f;
    ASSERT_EQ(renderer.draw(eng->world(), w, h, true, false).route, Route::Part) << f;
  }
  const engine::PixelBox box = renderer.lastStats().redrawn;
  EXPECT_FALSE(box.empty());
  EXPECT_LT(box.width() * box.height(), w * h / 4) << "the dancer's box, not the screen";
  const engine::RgbaImage part = renderer.readPixels(w, h);
  const Route again = renderer.draw(eng->world(), w, h, false, false).route;
  ASSERT_TRUE(again == Route::Direct || again == Route::Whole);
  const PictureDifference d = compare(part, renderer.readPixels(w, h));
  EXPECT_LT(d.mean, 0.5);
  EXPECT_EQ(d.farPixels, 0.0);
}

TEST_F(MenuRedraw, ADanceFrameDrawnInPartIsTheWholePicture) { partOnScreenIsWhole(); }

TEST_F(MenuRedraw, ADanceFrameDrawnInPartThroughTheKeptCopyIsTheWholePicture) { partThroughCopyIsWhole(); }

// On the pack screen the dancer stands behind two opaque cards: only the gap between them is
// redrawn, and the pixels left under the cards must be the whole picture's all the same.
TEST_F(MenuRedraw, ADanceBehindThePackCardsDrawnInPartIsTheWholePicture) {
  showPacks();
  partOnScreenIsWhole();
}

TEST_F(MenuRedraw, ADanceBehindThePackCardsDrawnThroughTheKeptCopyIsTheWholePicture) {
  showPacks();
  partThroughCopyIsWhole();
}

// A browser that takes the GPU away and gives it back leaves the renderer nothing of its own:
// once rebuilt, the next picture must be the one before, texts, pictures, meshes and the dancer
// included. The rebuild deletes every object before it makes them again, so here, where the
// context lives on, anything it forgot to make again is drawn from a deleted name and shows.
TEST_F(MenuRedraw, AfterALostContextTheRebuiltRendererDrawsTheSamePicture) {
  using Route = engine::FrameCache::Route;
  int w = 0, h = 0;
  backend->window().drawableSize(w, h);
  engine::GlRenderer& renderer = backend->renderer();
  // Through the kept copy, so the copy is in use when the context goes.
  renderer.draw(eng->world(), w, h, true, false);
  ASSERT_EQ(renderer.draw(eng->world(), w, h, true, false).route, Route::Part);
  const engine::RgbaImage before = renderer.readPixels(w, h);

  renderer.contextLost();
  ASSERT_TRUE(renderer.lost());
  // Nothing is drawn while the context is gone.
  engine::gl::ClearColor(0, 0, 0, 1);
  engine::gl::Clear(GL_COLOR_BUFFER_BIT);
  renderer.draw(eng->world(), w, h, false, false);
  const engine::RgbaImage blank = renderer.readPixels(w, h);
  EXPECT_TRUE(std::all_of(blank.pixels.begin(), blank.pixels.end(), [](std::uint8_t v) { return v == 0 || v == 255; }))
      << "drawn on a lost context";
  EXPECT_TRUE(renderer.renderToImage(eng->world(), w, h, 1).empty());

  std::string error;
  ASSERT_TRUE(renderer.contextRestored(error)) << error;
  EXPECT_FALSE(renderer.lost());
  const Route first = renderer.draw(eng->world(), w, h, true, false).route;
  EXPECT_EQ(first, Route::Whole) << "nothing kept from before the loss is drawn over";
  const PictureDifference d = compare(before, renderer.readPixels(w, h));
  EXPECT_LT(d.mean, 0.5);
  EXPECT_EQ(d.farPixels, 0.0);
  EXPECT_GT(renderer.lastStats().ui.texts, 0) << "the menu's texts are drawn again";
  EXPECT_EQ(renderer.draw(eng->world(), w, h, true, false).route, Route::Part) << "and the copy is kept again";
}

TEST_F(MenuRedraw, TheLevelListHidesTheDanceAndDrawsNothingAtRest) {
  ASSERT_NE(StartControl::control.get(), nullptr);
  StartControl::control->GoToSelectLevel(1);
  // The list fills one item a frame.
  eng->runFrames(160);
  double seconds = 0;
  EXPECT_EQ(drawnOver(60, seconds), 0);
}

}  // namespace
}  // namespace quillon::testing
