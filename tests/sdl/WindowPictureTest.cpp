/** @file Pictures of the level scene drawn by the real renderer: views, board placement, boxes on targets, HUD texts,
 * the screenshot command. */
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "app/ScriptRunner.hpp"
#include "engine/Animator.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Mesh.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/FigureLook.hpp"
#include "scenes/GameScene.hpp"
#include "settings/Settings.hpp"
#include "tests/sdl/WindowFixture.hpp"

namespace quillon::testing {
namespace {

using engine::RgbaImage;
using engine::Vec3;

constexpr int kW = 640, kH = 360;

// Fixture level 1 (tests/sdl/fixtures/levels): 8 columns, 9 rows, so column c lies at
// x = 2c - 7 and row r at z = 9 - 2r on the board plane y = -100.
Vec3 cell(int row, int column, float lift) { return {2.0f * column - 7, -100 + lift, 9.0f - 2 * row}; }
constexpr float kCrateTop = 0.62f;  // just under a crate's lid (crates are 1.64 high from the floor at -1)

class LevelPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(fixtureAssets());
    // A data folder per test: CTest runs them side by side and each saves progress.
    engine::Application::SetDataPath(fs::path(QUILLON_BINARY_DIR) / "sdl-test-data" /
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string why;
    auto backend = openCapture(kW, kH, why);
    if (!backend) GTEST_SKIP() << "no OpenGL context here: " << why;
    capture = backend.get();
    eng = std::make_unique<engine::Engine>(std::move(backend));
    engine::World& world = eng->world();
    world.Create("Settings").AddComponent<Settings>().SelectedLevel = 1;
    scenes::registerGameScene();
    world.LoadSceneNow("Game");
    runner = std::make_unique<app::ScriptRunner>(*eng, [this](engine::Key k) { capture->tapKey(k); });
    ASSERT_TRUE(runner->WaitForBoard());
  }

  void play(const std::string& script) {
    std::string error;
    auto commands = app::ScriptRunner::Parse(script, error);
    ASSERT_TRUE(commands) << error;
    ASSERT_TRUE(runner->Run(*commands, error)) << error;
    runner->Settle();
    eng->step();
  }

  RgbaImage picture() { return capture->picture(eng->world()); }
  engine::Camera& camera() { return *eng->world().Find("Main Camera")->GetComponent<engine::Camera>(); }

  std::array<int, 3> colourAt(const RgbaImage& img, Vec3 world) {
    auto [x, y] = project(camera(), world, img.width, img.height);
    EXPECT_TRUE(x >= 0 && x < img.width && y >= 0 && y < img.height) << "point off the picture";
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    const auto* p = img.at(x, y);
    return {p[0], p[1], p[2]};
  }

  engine::CaptureBackend* capture = nullptr;
  std::unique_ptr<engine::Engine> eng;
  std::unique_ptr<app::ScriptRunner> runner;
};

bool looksLikeCrate(std::array<int, 3> c) { return c[0] > c[1] + 20 && c[1] > c[2] + 20; }  // warm wood
bool looksSolved(std::array<int, 3> c) { return c[1] > c[0] + 20 && c[1] > c[2] + 20; }     // the target's green

TEST_F(LevelPicture, TheThreeDimensionalViewMatchesItsReference) { expectLikeReference(picture(), "level1-3d"); }

TEST_F(LevelPicture, TheTopDownViewMatchesItsReferenceAndDiffersFromThe3DView) {
  RgbaImage view3d = picture();
  play("toggle:enable3DTog");
  ASSERT_TRUE(camera().orthographic);
  RgbaImage view2d = picture();
  expectLikeReference(view2d, "level1-2d");
  EXPECT_GT(compare(view3d, view2d).mean, 15.0) << "the two views should look clearly different";
}

// The crates stand where the camera puts their cells, a crate on a target reads differently
// from one off it, and a push moves the crate's picture with it; in both views. A mirrored
// view or a lost "on target" look fails here.
TEST_F(LevelPicture, CratesAreDrawnOnTheirCellsAndACrateOnATargetLooksSolved) {
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down view" : "3D view");
    if (topDown) play("toggle:enable3DTog");
    RgbaImage img = picture();
    EXPECT_TRUE(looksLikeCrate(colourAt(img, cell(2, 3, kCrateTop))));
    EXPECT_TRUE(looksLikeCrate(colourAt(img, cell(6, 1, kCrateTop))));
    EXPECT_TRUE(looksSolved(colourAt(img, cell(6, 3, kCrateTop))));
    EXPECT_FALSE(looksLikeCrate(colourAt(img, cell(2, 5, kCrateTop))));
  }
  // The figure steps into the crate's old cell, so that cell now shows something else.
  std::array<int, 3> before = colourAt(picture(), cell(2, 3, kCrateTop));
  play("right");
  RgbaImage moved = picture();
  EXPECT_TRUE(looksLikeCrate(colourAt(moved, cell(2, 4, kCrateTop))));
  std::array<int, 3> after = colourAt(moved, cell(2, 3, kCrateTop));
  EXPECT_GT(std::abs(after[0] - before[0]) + std::abs(after[1] - before[1]) + std::abs(after[2] - before[2]), 60);
}

TEST_F(LevelPicture, HudTextsAreDrawnInEveryLanguage) {
  RgbaImage img = picture();
  EXPECT_EQ(capture->lastFrame().ui.missingGlyphTexts, 0);
  EXPECT_GT(capture->lastFrame().ui.texts, 5);
  // The title "L1" puts light pixels into its rectangle; an empty title leaves it dark.
  auto* title = eng->world().Find("Title");
  ASSERT_NE(title, nullptr);
  auto lightPixels = [&](const RgbaImage& pic) {
    auto* rt = title->GetComponent<engine::RectTransform>();
    auto* canvas = eng->world().FindComponent<engine::Canvas>();
    float s = canvas->scaleFactor();
    engine::Rect r = rt->rect();
    int n = 0;
    for (int y = static_cast<int>(r.y * s); y < static_cast<int>((r.y + r.height) * s); ++y)
      for (int x = static_cast<int>(r.x * s); x < static_cast<int>((r.x + r.width) * s); ++x) {
        const auto* p = pic.at(x, pic.height - 1 - y);
        if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++n;
      }
    return n;
  };
  EXPECT_GT(lightPixels(img), 40);
  auto* text = title->GetComponent<engine::Text>();
  for (const char* words : {"レベル完了", "레벨 완료", "关卡完成", "關卡完成", "Уровень", "Niveau terminé"}) {
    text->text = words;
    RgbaImage pic = picture();
    EXPECT_EQ(capture->lastFrame().ui.missingGlyphTexts, 0) << words;
    EXPECT_GT(lightPixels(pic), 40) << words;
  }
  text->text.clear();
  EXPECT_LT(lightPixels(picture()), 5);
}

// Each animator state is a different pose on screen, around the figure's own cell.
TEST_F(LevelPicture, TheFigureShowsItsWalkPushAndDancePoses) {
  auto* anim = eng->world().Find("Player")->GetComponent<engine::Animator>();
  auto* look = eng->world().Find("Player")->GetComponent<FigureLook>();
  ASSERT_TRUE(look);
  const auto centre = project(camera(), cell(2, 2, 0), kW, kH);
  const int cx = centre.first, cy = centre.second;
  auto around = [&](const RgbaImage& a, const RgbaImage& b) {
    int n = 0;
    for (int y = std::max(0, cy - 40); y < std::min(kH, cy + 20); ++y)
      for (int x = std::max(0, cx - 30); x < std::min(kW, cx + 30); ++x) {
        const auto *p = a.at(x, y), *q = b.at(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
      }
    return n;
  };
  RgbaImage idle = picture();
  std::vector<RgbaImage> poses;
  for (const char* flag : {"walk", "push", "dance"}) {
    anim->SetBool(flag, true);
    anim->stateTime = 0.2f;  // a moment into the movement, not its neutral start
    look->LateUpdate();      // the figure's look takes the flags, as at the end of a frame
    poses.push_back(picture());
    anim->SetBool(flag, false);
    EXPECT_GT(around(idle, poses.back()), 15) << flag << " looks like standing still";
  }
  EXPECT_GT(around(poses[0], poses[2]), 15) << "dancing looks like walking";
  EXPECT_GT(around(poses[1], poses[2]), 15) << "dancing looks like pushing";
}

TEST(ParticlePicture, LiveParticlesAreDrawnAsSpotsWhereTheyAre) {
  std::string why;
  auto owned = openCapture(160, 90, why);
  if (!owned) GTEST_SKIP() << why;
  engine::CaptureBackend* capture = owned.get();
  engine::Engine eng(std::move(owned));
  engine::GameObject& cam = eng.world().Create("Main Camera");
  cam.AddComponent<engine::Camera>().background = engine::Color::rgb(0, 0, 0);
  cam.transform().setPosition({0, 0, -10});
  engine::GameObject& emitter = eng.world().Create("Sparks");
  auto& ps = emitter.AddComponent<engine::ParticleSystem>();
  ps.playOnAwake = false;
  eng.step();
  RgbaImage none = capture->picture(eng.world());
  for (int i = 0; i < 20; ++i) {
    engine::Particle p;
    p.position = {-3 + 0.3f * static_cast<float>(i), 0, 0};
    p.color = p.startColor = engine::Color::rgb(255, 40, 40);
    p.size = p.startSize = 0.6f;
    p.remainingLifetime = p.startLifetime = 10;
    ps.Emit(p);
  }
  eng.step();
  RgbaImage sparks = capture->picture(eng.world());
  EXPECT_EQ(capture->lastFrame().scene.particles, 20);
  const auto* centre = sparks.at(80, 45);
  EXPECT_GT(centre[0], 120);
  EXPECT_LT(centre[1], 100);
  EXPECT_LT(none.at(80, 45)[0], 60);
  EXPECT_LT(sparks.at(80, 10)[0], 60) << "nothing drawn above the row of sparks";
}

// A mesh the logic registered is drawn from its own vertices, with its picture placed by the
// renderer's texture offset and scale (v up the picture).
TEST(LogicMeshPicture, ARegisteredMeshShowsThePictureCellItsOffsetPicks) {
  std::string why;
  auto owned = openCapture(120, 120, why);
  if (!owned) GTEST_SKIP() << why;
  engine::Resources::SetRoot(fixtureAssets());
  // A 2 x 1 picture: red on the left, blue on the right.
  engine::RgbaImage cells{2, 1, {230, 20, 20, 255, 20, 20, 230, 255}};
  std::string error;
  ASSERT_TRUE(engine::PngFile::write(fs::path(QUILLON_BINARY_DIR) / "sdl-test-assets" / "TwoCells.png", cells, error))
      << error;
  engine::CaptureBackend* capture = owned.get();
  engine::Engine eng(std::move(owned));
  engine::GameObject& cam = eng.world().Create("Main Camera");
  cam.AddComponent<engine::Camera>().background = engine::Color::rgb(0, 0, 0);
  cam.transform().setPosition({0, 0, -3});
  engine::Mesh::Register("testQuad", [] {
    engine::Mesh m;
    m.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    m.normals.assign(4, engine::Vec3{0, 0, -1});
    m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.triangles = {0, 2, 1, 0, 3, 2};
    return m;
  }());
  engine::GameObject& quad = eng.world().Create("Quad");
  auto& r = quad.AddComponent<engine::MeshRenderer>();
  r.mesh = "testQuad";
  r.picture = "TwoCells";
  r.textureScale = {0.5f, 1};
  eng.step();
  const engine::RgbaImage first = capture->picture(eng.world());
  const auto* left = first.at(60, 60);
  EXPECT_GT(left[0], 100);
  EXPECT_LT(left[2], 60);
  r.textureOffset = {0.5f, 0};
  eng.step();
  const engine::RgbaImage right = capture->picture(eng.world());
  EXPECT_GT(right.at(60, 60)[2], 100);
  EXPECT_LT(right.at(60, 60)[0], 60);
  // Unlit, the cell shows the picture's own colour; lit, the light changes it.
  EXPECT_GT(std::abs(right.at(60, 60)[2] - 230) + std::abs(right.at(60, 60)[0] - 20), 12);
  r.shader = "Unlit/Texture";
  eng.step();
  const engine::RgbaImage unlit = capture->picture(eng.world());
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(unlit.at(60, 60)[c], cells.pixels[4 + static_cast<std::size_t>(c)], 4) << c;
}

TEST_F(LevelPicture, AnOpenGlEsContextDrawsTheSamePicture) {
  RgbaImage desktop = picture();
  eng.reset();  // one engine (and context) at a time
  std::string why;
  auto es = openCapture(kW, kH, why, true);
  if (!es) GTEST_SKIP() << "no OpenGL ES context here: " << why;
  EXPECT_TRUE(es->window().es());
  engine::CaptureBackend* esCapture = es.get();
  engine::Engine esEngine(std::move(es));
  esEngine.world().Create("Settings").AddComponent<Settings>().SelectedLevel = 1;
  esEngine.world().LoadSceneNow("Game");
  app::ScriptRunner esRunner(esEngine, [esCapture](engine::Key k) { esCapture->tapKey(k); });
  ASSERT_TRUE(esRunner.WaitForBoard());
  esEngine.step();
  EXPECT_LT(compare(esCapture->picture(esEngine.world()), desktop).mean, 3.0);
}

// ---- The quillon command --------------------------------------------------------------------

int runGame(const std::string& args, std::string& output, const std::string& envPrefix = "") {
  std::string cmd = envPrefix + QUILLON_GAME_BINARY + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) output += buf;
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameCommand, ScreenshotPlaysTheScriptAndWritesThePicture) {
  preferOffscreenWithoutDisplay();
  fs::path out = fs::path(QUILLON_BINARY_DIR) / "sdl-screenshot.png";
  fs::remove(out);
  std::string output;
  int code = runGame("--assets " + fixtureAssets().string() + " --data-dir " + QUILLON_BINARY_DIR +
                         "/sdl-test-data/screenshot-command --level 1 --play \"right\" --screenshot " + out.string(),
                     output);
  if (code == 1 && output.find("cannot draw") != std::string::npos) GTEST_SKIP() << output;
  ASSERT_EQ(code, 0) << output;
  std::string error;
  RgbaImage img = engine::PictureFile::read(out, error);
  ASSERT_FALSE(img.empty()) << error;
  EXPECT_EQ(img.width, 1280);
  EXPECT_EQ(img.height, 720);
  expectLikeReference(img, "level1-right-screenshot");
}

// From the menu the script's first click comes once the menu stands, as in the headless
// driver: it used to find the consent form not yet open and the level list not yet hidden.
TEST(GameCommand, AScreenshotFromTheMenuClicksThroughItAtOnce) {
  preferOffscreenWithoutDisplay();
  const fs::path data = fs::path(QUILLON_BINARY_DIR) / "sdl-test-data/screenshot-menu";
  fs::remove_all(data);
  const fs::path out = fs::path(QUILLON_BINARY_DIR) / "sdl-screenshot-menu.png";
  std::string output;
  const int code = runGame("--data-dir " + data.string() +
                               " --scene Start --play \"click:ConsentAccept click:StartButton click:PackButton1\""
                               " --screenshot " +
                               out.string(),
                           output);
  if (code == 1 && output.find("cannot draw") != std::string::npos) GTEST_SKIP() << output;
  EXPECT_EQ(code, 0) << output;
  EXPECT_TRUE(fs::exists(out)) << output;
}

TEST(GameCommand, ABadScriptTokenIsRefusedBeforeAnythingIsDrawn) {
  std::string output;
  EXPECT_EQ(runGame("--level 1 --play \"sideways\" --screenshot /nonexistent/x.png", output), 2);
  EXPECT_NE(output.find("sideways"), std::string::npos) << output;
}

// With no display and no driver named, SDL would fall back to drawing offscreen and the game
// would run unseen until killed; `timeout` turns such a hang into exit code 124.
TEST(GameCommand, WithNoDisplayAndNoDriverNamedItExitsAtOnceWithOneLine) {
  for (const char* args : {"--level 1", "--level 3"}) {
    SCOPED_TRACE(args);
    std::string output;
    const int code = runGame(std::string(args) + " --data-dir " + QUILLON_BINARY_DIR + "/sdl-test-data/no-display",
                             output, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 ");
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    // Libraries probing for a display may add lines of their own (Wayland without
    // XDG_RUNTIME_DIR); the game's part is one line.
    std::size_t ours = 0;
    for (std::size_t at = output.find("quillon:"); at != std::string::npos; at = output.find("quillon:", at + 1))
      ++ours;
    EXPECT_EQ(ours, 1U) << "one clear line: " << output;
  }
}

TEST(GameCommand, WithoutOpenGlItSaysHowToRunInsteadAndDoesNotCrash) {
  std::string output;
  // SDL's "dummy" video driver has no OpenGL at all.
  int code = runGame("--level 1 --data-dir " + std::string(QUILLON_BINARY_DIR) + "/sdl-test-data/no-opengl", output,
                     "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy ");
  ASSERT_NE(code, -1) << "the game crashed: " << output;
  EXPECT_EQ(code, 1);
  EXPECT_NE(output.find("--headless"), std::string::npos) << output;
  EXPECT_NE(output.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << "one clear line: " << output;
}

}  // namespace
}  // namespace quillon::testing
