/** @file Developer tool component: builds box-puzzle boards one after another in a top-down view and saves a picture of
 * each. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.hpp"
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/World.hpp"
#include "game/BoardBuilder.hpp"

namespace quillon::engine {
class Backend;
}

namespace quillon::tools {

/**
 * When it starts, runs the capture routine: for each level of [startLevel, endLevel) it
 * removes the last board, reads the level from its pack, builds its pieces at once through the
 * level scene's board builder, frames them from straight above, waits 2 seconds and captures
 * the screen into the data folder as "/Level" + number + ".png". Its per-frame step does
 * nothing. The board of the last level stays standing.
 *
 * The tool scene has no level controller, so it keeps the level record itself, under the
 * controller's names. Its `currentPosition` is whatever the scene sets.
 */
class captureLevelImage : public engine::Component {
 public:
  // The range the tool covers unless its runner sets another: level 138 alone.
  std::int32_t startLevel = 138;
  std::int32_t endLevel = 139;  ///< first level not captured

  std::int32_t currentLevel = 0;
  engine::Vec3 currentPosition{};
  // The level scene's own templates, so a thumbnail shows the board the player will find.
  engine::Prefab Box = BoardBuilder::boxTemplate();
  engine::Prefab Wall = BoardBuilder::wallTemplate();
  engine::Prefab Target = BoardBuilder::targetTemplate();
  engine::Prefab RoomTile = BoardBuilder::roomTileTemplate();
  BoardBuilder::Bounds bounds;  ///< of the board that stands

  // The level record.
  std::vector<std::string> leveldatabyline;
  std::string CurrentLevelData;
  std::vector<std::string> currentLeveldatabyline;
  std::string CurrentLevelAuthor;
  std::string CurrentLevelSolution;
  std::int32_t CurrentLevelBestMove = 0;
  std::int32_t DimensionX = 0, DimensionZ = 0;
  std::int32_t StartPositionX = 0, StartPositionZ = 0;
  engine::Vec3 CurrentLevelPlayerOriginalPosition{};

  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Light> lit;
  engine::Vec3 camPosition{};

  /// Levels captured and pictures that could not be written, for the runner's summary.
  int captured = 0;
  int failed = 0;
  bool finished = false;

  void Start() override;

  engine::Routine CaptureRoutine();
  void CleanObjects();
  void ReadLevelData();
  /// Builds the pieces at once, then setupCamera and CheckIs3DMode (no wait, no input lock).
  void StartCreateLevel();
  /// The 3D camera position the level scene works out; the tool never shows it (its view is
  /// always top-down), but the camera's state after a build matches the game's.
  void setupCamera();
  /// Always the top-down view: orthographic, size = the larger of the map's width and height.
  void CheckIs3DMode();
  /// Where the current board stands, for its builder.
  [[nodiscard]] BoardBuilder::Place place() const;

  /// Where the picture of level `n` goes: the data folder + "/Level" + n + ".png".
  [[nodiscard]] static std::filesystem::path OutputPath(int level);
};

/// Registers the tool's scene "captureLevelImage": camera, light, figure, floor, the component.
void registerCaptureLevelImageScene();

/// The last level a capture can draw: the packs hold levels 1 to 750.
constexpr int kCaptureLastLevel = 750;

/// Whether `from` to `to` (both included) is a range of levels to capture; else says why.
[[nodiscard]] bool captureRangeValid(int from, int to, std::string& error);

/// What a capture run did, for its caller's answer.
struct CaptureSummary {
  int from = 0, to = 0;   ///< the levels asked for, both included
  int captured = 0;       ///< pictures written
  int failed = 0;         ///< pictures that could not be written
  bool finished = false;  ///< the routine reached the last level
};

/**
 * Runs the capture of levels `from` to `to` (both included) on `backend`, which must be able
 * to capture (the window back end's offscreen one). Prints one line per failed picture; then
 * `answer`, when given, reports the run while its world still stands, else a summary line
 * is printed. Returns 0 when every picture was written, 1 otherwise, 2 for a bad range.
 */
int runCaptureLevelImage(int from, int to, std::unique_ptr<engine::Backend> backend,
                         const std::function<void(engine::World&, const CaptureSummary&)>& answer = {});

}  // namespace quillon::tools
