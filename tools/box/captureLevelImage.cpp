/** @file The thumbnail capture tool: its component, its scene and its runner. */
#include "tools/box/captureLevelImage.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/Animator.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Resources.hpp"
#include "game/core/LevelText.hpp"

namespace quillon::tools {

using engine::GameObject;
using engine::Vec3;

// Draws the levels of a range from above, one at a time, and saves a picture of each. The runner
// checks the range, loads the registered scene, sets the limits on its component and steps the
// engine until the routine sets its finished flag or the frames run out. For each level the
// routine clears the old board, reads the record, builds from the fields that reading filled,
// waits and captures. The counts and the flag it leaves decide the runner's exit code.
void captureLevelImage::Start() { StartRoutine(CaptureRoutine()); }

std::filesystem::path captureLevelImage::OutputPath(int level) {
  return engine::Application::persistentDataPath().string() + "/Level" + std::to_string(level) + ".png";
}

engine::Routine captureLevelImage::CaptureRoutine() {
  // The upper limit is left out, so equal limits capture nothing and the routine finishes at once.
  for (int n = startLevel; n < endLevel; ++n) {
    currentLevel = n;
    CleanObjects();
    ReadLevelData();
    StartCreateLevel();
    co_await engine::WaitSeconds(2);
    std::filesystem::path out = OutputPath(n);
    if (engine::Engine::current().backend().capture(out)) {
      ++captured;
      engine::Log::Info("Captured " + out.string());
    } else {
      // A picture that fails is counted and logged, and the loop goes on with the next level; the
      // count later turns the exit code to 1.
      ++failed;
      engine::Log::Error("The picture of level " + std::to_string(n) + " could not be written to " + out.string() +
                         ".");
    }
  }
  finished = true;
}

void captureLevelImage::CleanObjects() { BoardBuilder::destroy(gameObject().world(), "Level"); }

void captureLevelImage::ReadLevelData() {
  const std::string pack = rules::packName(currentLevel);
  bounds = {};
  // An empty pack name becomes nullopt here, so the loader is never asked for a pack without a
  // name.
  const rules::LevelBlock block = BoardBuilder::read(pack.empty() ? std::nullopt : engine::Resources::LoadText(pack),
                                                     currentLevel, leveldatabyline);
  rules::copyLevelRecord(block, *this);
  if (block.playerCell) {
    // place() takes the start position from the record fields, so the record has to be copied
    // before this call.
    CurrentLevelPlayerOriginalPosition = place().cell(block.playerCell->row, block.playerCell->column);
    BoardBuilder::standFigure(gameObject().world(), CurrentLevelPlayerOriginalPosition);
  }
}

BoardBuilder::Place captureLevelImage::place() const {
  return {currentLevel, StartPositionX, StartPositionZ, currentPosition, transform().eulerAngles()};
}

void captureLevelImage::StartCreateLevel() {
  // The pieces of the level scene itself: a box that starts on its target is lit up by the
  // target's own trigger, as in the game.
  bounds =
      BoardBuilder::build(gameObject().world(), {Wall, Box, Target, RoomTile}, currentLeveldatabyline, place()).bounds;
  // The order matters: CheckIs3DMode works on the cam that setupCamera looks up, and skips the
  // camera settings when it is null.
  setupCamera();
  CheckIs3DMode();
}

void captureLevelImage::setupCamera() {
  GameObject* camObject = gameObject().world().Find("Main Camera");
  cam = camObject ? camObject->GetComponent<engine::Camera>() : nullptr;
  if (!cam || cam->orthographic) return;
  if (const auto at = BoardBuilder::cameraPosition(DimensionZ, bounds, currentPosition)) camPosition = *at;
}

void captureLevelImage::CheckIs3DMode() {
  GameObject* lightObject = gameObject().world().Find("Directional Light");
  lit = lightObject ? lightObject->GetComponent<engine::Light>() : nullptr;
  if (cam) {
    cam->orthographic = true;
    // The larger side of the map sets the size, so a map of 6 by 9 gets 9.
    cam->orthographicSize = static_cast<float>(std::max(DimensionX, DimensionZ));
    cam->transform().setPosition({bounds.centreX(), 10, bounds.centreZ()});
    cam->transform().setEulerAngles({90, 0, 0});
  }
  if (lit) {
    lit->transform().setEulerAngles({90, 0, 0});
    lit->intensity = 0.6f;
  }
}

namespace {

// The names of the camera and the light must match the ones setupCamera and CheckIs3DMode search
// for; otherwise cam or lit stays null and its settings are skipped.
void buildScene(engine::World& world) {
  GameObject& camera = world.Create("Main Camera");
  auto& cam = camera.AddComponent<engine::Camera>();
  cam.nearClip = 0.3f;
  cam.farClip = 100;
  GameObject& light = world.Create("Directional Light");
  light.AddComponent<engine::Light>();
  GameObject& player = world.Create("Player");
  player.tag = "Player";
  auto& figure = player.AddComponent<engine::MeshRenderer>();
  figure.mesh = "figure";
  figure.pose = {engine::PoseState::Idle, 0};
  figure.contactShadow = 0.55f;
  player.AddComponent<engine::Animator>();
  GameObject& floor = world.Create("Floor");
  floor.AddComponent<engine::MeshRenderer>().mesh = "floor";
  floor.transform().setPosition({0, -1, 0});
  floor.transform().setLocalScale({80, 1, 80});

  GameObject& tool = world.Create("captureLevelImage");
  tool.AddComponent<captureLevelImage>();
}

}  // namespace

void registerCaptureLevelImageScene() { engine::World::RegisterScene("captureLevelImage", buildScene); }

bool captureRangeValid(int from, int to, std::string& error) {
  if (from >= 1 && to <= kCaptureLastLevel && from <= to) return true;
  error = "the range must lie within 1 to " + std::to_string(kCaptureLastLevel) + " with --from <= --to (got " +
          std::to_string(from) + " to " + std::to_string(to) + ")";
  return false;
}

int runCaptureLevelImage(int from, int to, std::unique_ptr<engine::Backend> backend,
                         const std::function<void(engine::World&, const CaptureSummary&)>& answer) {
  std::string error;
  if (!captureRangeValid(from, to, error)) {
    std::fprintf(stderr, "captureLevelImage: %s\n", error.c_str());
    return 2;
  }
  // The range is tested before this, so a bad range returns 2 even without a back end.
  if (!backend) return 1;
  engine::Engine eng(std::move(backend));
  registerCaptureLevelImageScene();
  if (!eng.world().LoadSceneNow("captureLevelImage")) return 1;
  auto* capture = eng.world().FindComponent<captureLevelImage>();
  capture->startLevel = from;
  // The routine stops before endLevel, so a request for 601 to 603 is stored as 601 and 604.
  capture->endLevel = to + 1;
  // 2 seconds per level at the fixed 1/60 s, and a frame to start.
  int frames = (to - from + 1) * 121 + 10;
  eng.runUntil([capture] { return capture->finished; }, frames);
  const CaptureSummary summary{from, to, capture->captured, capture->failed, capture->finished};
  if (answer)
    answer(eng.world(), summary);
  else
    std::printf("captureLevelImage: %d pictures written to %s, %d failed\n", summary.captured,
                engine::Application::persistentDataPath().c_str(), summary.failed);
  // Running out of frames leaves finished false, which gives 1 even when no picture failed.
  return summary.failed == 0 && summary.finished ? 0 : 1;
}

}  // namespace quillon::tools
