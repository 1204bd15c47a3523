/** @file The thumbnail capture tool: its component, its scene and its runner. */
#include "tools/box/captureLevelImage.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "engine/Animator.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Resources.hpp"
#include "game/core/LevelText.hpp"
#include "game/core/RoomPlan.hpp"

namespace quillon::tools {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

void captureLevelImage::Start() { StartRoutine(CaptureRoutine()); }

std::filesystem::path captureLevelImage::OutputPath(int level) {
  return engine::Application::persistentDataPath().string() + "/Level" + std::to_string(level) + ".png";
}

engine::Routine captureLevelImage::CaptureRoutine() {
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
      ++failed;
      engine::Log::Error("The picture of level " + std::to_string(n) + " could not be written to " + out.string() +
                         ".");
    }
  }
  finished = true;
}

void captureLevelImage::CleanObjects() {
  engine::World& world = gameObject().world();
  for (const char* tag : {"box", "target", "wall", "room"})
    for (GameObject* o : world.FindAllWithTag(tag))
      if (o->name.find("Level") != std::string::npos) world.Destroy(*o);
}

void captureLevelImage::ObjectReset() {
  Targets = WallCount = BoxCount = 0;
  DimensionX = DimensionZ = 0;
  maxPositionX = minPositionX = maxPositionZ = minPositionZ = 0;
  CurrentLevelData.clear();
  CurrentLevelSolution.clear();
}

void captureLevelImage::ReadLevelData() {
  const std::string pack = rules::packName(currentLevel);
  std::optional<std::string> text = pack.empty() ? std::nullopt : engine::Resources::LoadText(pack);
  leveldatabyline = text ? rules::splitLines(*text) : std::vector<std::string>{};
  ObjectReset();
  const rules::LevelBlock block = rules::readLevelBlock(leveldatabyline, currentLevel);
  for (const auto& warning : block.warnings) engine::Log::Error(warning);
  rules::copyLevelRecord(block, *this);
  if (block.playerCell) {
    Vec3 at{static_cast<float>(block.worldX(block.playerCell->column)) + currentPosition.x, currentPosition.y,
            static_cast<float>(block.worldZ(block.playerCell->row)) + currentPosition.z};
    CurrentLevelPlayerOriginalPosition = at;
    if (GameObject* player = gameObject().world().FindWithTag("Player")) {
      player->transform().setEulerAngles({0, 0, 0});
      player->transform().setPosition(at);
    }
  }
}

void captureLevelImage::StartCreateLevel() {
  engine::World& world = gameObject().world();
  const Vec3 rotation = transform().eulerAngles();
  const std::string prefix = "Level" + std::to_string(currentLevel);
  auto make = [&](const engine::Prefab& prefab, const char* suffix, std::int32_t& counter, Vec3 at) -> GameObject& {
    GameObject& piece = world.Instantiate(prefab, at, rotation);
    piece.name = prefix + suffix + std::to_string(counter);
    ++counter;
    return piece;
  };
  for (int r = 0; r < static_cast<int>(currentLeveldatabyline.size()); ++r) {
    const std::string& row = currentLeveldatabyline[static_cast<size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      const auto gx = static_cast<float>(2 * c + StartPositionX);
      const auto gz = static_cast<float>(StartPositionZ - 2 * r);
      const Vec3 at{gx + currentPosition.x, currentPosition.y, gz + currentPosition.z};
      switch (row[static_cast<size_t>(c)]) {
        case '#':
          make(Wall, "_WallObject", WallCount, at);
          maxPositionX = std::max(maxPositionX, gx);
          minPositionX = std::min(minPositionX, gx);
          maxPositionZ = std::max(maxPositionZ, gz);
          minPositionZ = std::min(minPositionZ, gz);
          break;
        case '$':
          make(Box, "_BoxObject", BoxCount, at);
          break;
        case '.':
        case '+':
          make(Target, "_TargetObject", Targets, at);
          break;
        case '*': {
          // Nothing moves here, so no trigger tells the box it stands on its target.
          const auto* target = make(Target, "_TargetObject", Targets, at).GetComponent<engine::MeshRenderer>();
          if (auto* box = make(Box, "_BoxObject", BoxCount, at).GetComponent<engine::MeshRenderer>(); box && target) {
            box->highlight = 1;
            box->highlightColor = target->color;
          }
          break;
        }
        default:
          break;
      }
    }
  }
  std::int32_t tiles = 0;
  for (const auto& [r, c] : rules::RoomPlan::cells(currentLeveldatabyline)) {
    const Vec3 at{static_cast<float>(2 * c + StartPositionX) + currentPosition.x, currentPosition.y - 1 + 0.004f,
                  static_cast<float>(StartPositionZ - 2 * r) + currentPosition.z};
    make(RoomTile, "_RoomTile", tiles, at);
  }
  setupCamera();
  CheckIs3DMode();
}

void captureLevelImage::setupCamera() {
  // The same 3D position the level controller works out; this tool never shows it, since its
  // view is always top-down, but the camera's state matches the game's after a build.
  GameObject* camObject = gameObject().world().Find("Main Camera");
  cam = camObject ? camObject->GetComponent<engine::Camera>() : nullptr;
  if (!cam || cam->orthographic) return;
  static constexpr float kHeight[] = {9.8f,  9.8f,  9.8f,  9.8f,  9.8f,  9.8f,  11.0f, 12.6f,
                                      13.8f, 15.4f, 16.8f, 18.4f, 19.6f, 21.2f, 22.8f};
  static constexpr float kDepth[] = {-3.4f, -3.4f, -3.4f, -3.4f, -3.4f, -3.4f, -3.0f, -4.7f,
                                     -4.3f, -6.0f, -5.8f, -7.5f, -7.1f, -9.0f, -8.6f};
  if (DimensionZ < 0 || DimensionZ > 14) return;
  auto i = static_cast<size_t>(DimensionZ);
  camPosition = {currentPosition.x + (minPositionX + maxPositionX) * 0.5f, currentPosition.y + kHeight[i],
                 currentPosition.z + kDepth[i]};
}

void captureLevelImage::CheckIs3DMode() {
  GameObject* lightObject = gameObject().world().Find("Directional Light");
  lit = lightObject ? lightObject->GetComponent<engine::Light>() : nullptr;
  if (cam) {
    cam->orthographic = true;
    cam->orthographicSize = static_cast<float>(std::max(DimensionX, DimensionZ));
    cam->transform().setPosition({(minPositionX + maxPositionX) * 0.5f, 10, (minPositionZ + maxPositionZ) * 0.5f});
    cam->transform().setEulerAngles({90, 0, 0});
  }
  if (lit) {
    lit->transform().setEulerAngles({90, 0, 0});
    lit->intensity = 0.6f;
  }
}

namespace {

// The pieces look as they do in the level scene, so a thumbnail shows the board the player
// will find; the tool scene needs no colliders, nothing moves.
engine::Prefab piece(const char* name, const char* tag, const char* mesh, Color color,
                     std::function<void(engine::MeshRenderer&)> look = {}) {
  return {name, [=](GameObject& o) {
            o.tag = tag;
            auto& r = o.AddComponent<engine::MeshRenderer>();
            r.mesh = mesh;
            r.color = color;
            if (look) look(r);
          }};
}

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
  auto& capture = tool.AddComponent<captureLevelImage>();
  capture.Wall =
      piece("Wall", "wall", "wall", Color::rgb(120, 110, 130), [](engine::MeshRenderer& r) { r.batched = true; });
  capture.Box =
      piece("Box", "box", "box", Color::rgb(205, 150, 80), [](engine::MeshRenderer& r) { r.contactShadow = 1.15f; });
  capture.Target = piece("Target", "target", "target", Color::rgb(90, 200, 120), [](engine::MeshRenderer& r) {
    r.batched = true;
    r.blended = true;
  });
  capture.RoomTile = piece("RoomTile", "room", "floor", Color::rgb(228, 222, 208), [](engine::MeshRenderer& r) {
    r.batched = true;
    r.transform().setLocalScale({2, 1, 2});
  });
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
  if (!backend) return 1;
  engine::Engine eng(std::move(backend));
  registerCaptureLevelImageScene();
  if (!eng.world().LoadSceneNow("captureLevelImage")) return 1;
  auto* capture = eng.world().FindComponent<captureLevelImage>();
  capture->startLevel = from;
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
  return summary.failed == 0 && summary.finished ? 0 : 1;
}

}  // namespace quillon::tools
