/** @file Level start, pack reading, board pieces, restart, the per-frame checks, music and sound switches, view,
 * HUD title and progress of LevelControl. */
#include "game/LevelControl.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/Application.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/ScreenQuery.hpp"
#include "game/LevelMove.hpp"
#include "game/core/LevelText.hpp"
#include "progress/OriginalLevelBestMove2.hpp"
#include "progress/ProgressStore.hpp"
#include "screens/UI_Level.hpp"
#include "settings/Settings.hpp"

namespace quillon {

using engine::Vec3;

engine::Ref<LevelControl> LevelControl::control;

namespace {

Settings* settings() { return Settings::control.get(); }

// Seen from above the figure's body is about 0.76 units across, under half of a 2-unit cell:
// the top-down view widens it (not its height, which that view does not see) to more than
// half a cell.
constexpr float kTopDownFigureWidening = 1.4f;

}  // namespace

// ---- Lifecycle --------------------------------------------------------------------------------

void LevelControl::Awake() {
  if (!control) {
    control = this;
  } else if (&control->gameObject() != &gameObject()) {
    gameObject().world().Destroy(gameObject());
  }
  std::copy(kOriginalLevelBestMove2.begin(), kOriginalLevelBestMove2.end(), OriginalLevelBestMove2.begin());
}

void LevelControl::Start() {
  HideBannerAd();
  StartSelectLevel();
  RequestInterstitialAd();
}

// ---- Level start ------------------------------------------------------------------------------

void LevelControl::StartSelectLevel() {
  Settings* s = settings();
  if (s) s->IsFromLevel = true;
  ResetHud();
  LevelMove* figure = LevelMove::Instance.get();
  if (figure) figure->Reset();
  currentPosition = {0, -100, 0};
  lockControlPad = true;
  IsGetBonusDiamond = false;
  IsAutoSolving = false;
  currentLevel = s ? s->SelectedLevel : 1;
  chooseSource();
  Load();
  LevelSource& source = levelSource();
  currentLevel = source.levelToStart(currentLevel);
  if (s) s->SelectedLevel = currentLevel;
  source.levelStarted(currentLevel);
  SetHudTitle(source.title(currentLevel));
  if (auto* mark = LevelCompletedCheck.get()) mark->SetActive(source.playerBestSteps(currentLevel) > 0);
  // A level the player brought has no stored solution to sell.
  if (engine::GameObject* solve = gameObject().world().Find("AutoSolveButton"))
    solve->SetActive(source.offersAutoSolve());
  // Without a settings object (a level scene started on its own) the switches read as on,
  // as every run begins. No notification: CheckMusicEnable and CheckSoundEnable run below.
  if (auto* t = enableMusicTog.get()) t->SetIsOnWithoutNotify(s ? s->IsMusicEnable : true);
  if (auto* t = enableSoundTog.get()) t->SetIsOnWithoutNotify(s ? s->IsSoundEnable : true);
  if (auto* t = enable3DTog.get()) t->SetIsOnWithoutNotify(s ? s->Is3DView : true);
  CheckAutoSolvingNeedCoins();
  CreateLevel();
  CheckMusicEnable();
  CheckSoundEnable();
  IsGameMode = true;
}

void LevelControl::CreateLevel() {
  Settings* s = settings();
  LevelMove* figure = LevelMove::Instance.get();
  if (s && s->IsSoundEnable && figure)
    if (auto* sound = figure->SoundEnterLevel.get()) sound->Play();
  CleanObjects();
  ReadLevelData();
  // Only the newest build may run: two waiting builds would both create a full set of pieces.
  if (buildRoutine_) StopRoutine(buildRoutine_);
  boardBuilt_ = false;
  // The scene's first board stands at once, so a launch straight into a level shows it in its
  // first picture; later ones wait for the old pieces to go.
  buildRoutine_ = StartRoutine(StartCreateLevel(std::exchange(firstBoard_, false) ? 0 : kBuildFrames));
}

void LevelControl::CleanObjects() {
  if (LevelMove* figure = LevelMove::Instance.get()) {
    figure->boxmove = false;
    figure->ClearBoard();
  }
  BoardBuilder::destroy(gameObject().world(), "Level");
}

void LevelControl::ObjectReset() {
  Targets = Completed = Steps = 0;
  WallCount = BoxCount = 0;
  DimensionX = DimensionZ = 0;
  maxPositionX = minPositionX = maxPositionZ = minPositionZ = 0;
  CurrentLevelData.clear();
  CurrentLevelSolution.clear();
  StepsHistory.clear();
}

void LevelControl::ReadLevelData() {
  const rules::LevelBlock block =
      BoardBuilder::read(levelSource().packText(currentLevel), currentLevel, leveldatabyline);
  ObjectReset();
  rules::copyLevelRecord(block, *this);
  // The last row's figure places it, as the board's rules expect.
  if (block.playerCell) {
    const Vec3 at = cellPosition(block.playerCell->row, block.playerCell->column);
    BoardBuilder::standFigure(gameObject().world(), at);
    engine::Log::Info("Player Position:" + at.toString());
    CurrentLevelPlayerOriginalPosition = at;
    if (LevelMove* figure = LevelMove::Instance.get()) figure->pos = at;
  }
}

Vec3 LevelControl::cellPosition(int row, int column) const { return boardPlace().cell(row, column); }

BoardBuilder::Place LevelControl::boardPlace() const {
  return {currentLevel, StartPositionX, StartPositionZ, currentPosition, transform().eulerAngles()};
}

std::pair<int, int> LevelControl::cellAt(Vec3 world) const {
  const float col = (world.x - currentPosition.x - static_cast<float>(StartPositionX)) / 2.0f;
  const float row = (static_cast<float>(StartPositionZ) - (world.z - currentPosition.z)) / 2.0f;
  return {static_cast<int>(std::lround(row)), static_cast<int>(std::lround(col))};
}

engine::Routine LevelControl::StartCreateLevel(int waitFrames) {
  // Frames, not a span of time: a slow frame (the driver compiling its shaders at launch)
  // adds no further wait. The first board still waits for its frame's routines, so that
  // frame's input is read under the lock: a key that went down while the window opened
  // moves nothing.
  if (waitFrames == 0) co_await engine::WaitSeconds(0);
  for (int frame = 0; frame < waitFrames; ++frame) co_await engine::NextFrame();
  buildPieces(true);
  setupCamera();
  CheckIs3DMode();
  lockControlPad = false;
  if (LevelMove* figure = LevelMove::Instance.get()) figure->RunCompleted = true;
  boardBuilt_ = true;
  buildRoutine_ = 0;
  restoreLevelInPlay();
}

void LevelControl::buildPieces(bool widenBounds) {
  BoardBuilder::Built built =
      BoardBuilder::build(gameObject().world(), {Wall, Box, Target, RoomTile}, currentLeveldatabyline, boardPlace());
  WallCount = built.walls;
  BoxCount = built.boxCount;
  Targets = built.targets;
  if (widenBounds) {
    maxPositionX = built.bounds.maxX;
    minPositionX = built.bounds.minX;
    maxPositionZ = built.bounds.maxZ;
    minPositionZ = built.bounds.minZ;
  }
  if (LevelMove* figure = LevelMove::Instance.get()) {
    figure->SetBoard(currentLeveldatabyline, std::move(built.boxes));
    if (widenBounds) {
      warning_.start(figure->board());
      // The hint's lost-position proofs need the same tables and reach the same verdicts:
      // built and proved once, for both.
      hint_.useLostProof(warning_.sharedProof());
      startHintTable();
    }
  }
  selectedBox.reset();
  glowHeld_.clear();  // the old pieces are gone
  BoardChanged();
}

void LevelControl::RestartLevel() {
  // A solved board is not kept: its undo would solve the level a second time.
  const LevelMove* solvedCheck = LevelMove::Instance.get();
  const std::string before = solvedCheck && solvedCheck->RunCompleted ? StepsHistory : std::string{};
  lockControlPad = false;
  Targets = Completed = Steps = 0;
  StepsHistory.clear();
  LevelMove* figure = LevelMove::Instance.get();
  if (figure) {
    figure->boxmove = false;
    figure->RunCompleted = true;
    figure->ClearBoard();
  }
  WallCount = BoxCount = 0;
  // The underscore keeps level 1 from matching the pieces of level 12.
  BoardBuilder::destroy(gameObject().world(), "Level" + std::to_string(currentLevel) + "_");
  if (figure) {
    figure->transform().setPosition(CurrentLevelPlayerOriginalPosition);
    figure->pos = CurrentLevelPlayerOriginalPosition;
  }
  buildPieces(false);
  // One undo brings the board back as the restart found it.
  if (figure) figure->RememberRestart(before);
  setupCamera();
  CheckIs3DMode();
}

void LevelControl::RestartLevelCheck() {
  if (inputLocked()) return;
  RestartLevel();
}

void LevelControl::menu() {
  // The menu offers the 750 levels; a collection is opened anew when wanted.
  if (Settings* s = settings()) {
    if (openCollection) {
      // Its levels stand in none of the packs' lists: the menu opens on its start.
      s->IsFromLevel = false;
    } else if (const int pack = rules::packNumber(currentLevel); pack != 0) {
      // The list opens on the pack of the level left, which is not always the one chosen last:
      // a level taken back at launch was chosen in an earlier run, "next" goes on to the pack after.
      s->SelectedPack = pack;
    }
  }
  forgetLevelInPlay();
  openCollection.reset();
  gameObject().world().LoadScene("Start");
}

void LevelControl::CheckMusicEnable() {
  Settings* s = settings();
  const engine::Toggle* toggle = enableMusicTog.get();
  if (toggle && toggle->isOn()) {
    if (s) s->IsMusicEnable = true;
    StartRoutine(PlayLevelMusic());
  } else {
    if (s) s->IsMusicEnable = false;
    if (LevelMove* figure = LevelMove::Instance.get())
      if (auto* music = figure->LevelMusic.get()) music->Stop();
  }
}

void LevelControl::CheckSoundEnable() {
  Settings* s = settings();
  const engine::Toggle* toggle = enableSoundTog.get();
  if (s && toggle) s->IsSoundEnable = toggle->isOn();
}

engine::Routine LevelControl::PlayLevelMusic() {
  co_await engine::WaitSeconds(1);
  if (LevelMove* figure = LevelMove::Instance.get())
    if (auto* music = figure->LevelMusic.get()) music->Play();
}

// ---- Progress record --------------------------------------------------------------------------

void LevelControl::Load() {
  const ChallengeData record = ProgressStore().loadForPlay();
  levelBestSteps2 = record.levelBestSteps2;
  levelStars2 = record.levelStars2;
  coins = record.coins;
  israte = record.israte;
  levelSource().loadRecord(engine::Application::persistentDataPath());
}

void LevelControl::Save() {
  ChallengeData record;
  record.levelBestSteps2 = levelBestSteps2;
  record.levelStars2 = levelStars2;
  record.coins = coins;
  record.israte = israte;
  ProgressStore().save(record);  // a failed write logs its own error line
  levelSource().saveRecord(engine::Application::persistentDataPath());
}

// ---- Camera, light and view -------------------------------------------------------------------

void LevelControl::setupCamera() {
  engine::GameObject* camObject = gameObject().world().Find("Main Camera");
  cam = camObject ? camObject->GetComponent<engine::Camera>() : nullptr;
  if (!cam || cam->orthographic) return;
  if (const auto at = BoardBuilder::cameraPosition(DimensionZ, {minPositionX, maxPositionX, minPositionZ, maxPositionZ},
                                                   currentPosition))
    camPosition = *at;
}

void LevelControl::CheckIs3DMode() {
  engine::GameObject* lightObject = gameObject().world().Find("Directional light");
  lit = lightObject ? lightObject->GetComponent<engine::Light>() : nullptr;
  const LevelControl* live = control.get();
  const engine::Toggle* toggle = live ? live->enable3DTog.get() : nullptr;
  applyView(toggle && toggle->isOn());
}

void LevelControl::SwitchTo3D() { applyView(true); }

void LevelControl::applyView(bool threeD) {
  if (engine::Camera* c = cam.get()) {
    c->orthographic = !threeD;
    engine::Transform& t = c->transform();
    if (threeD) {
      t.setPosition(camPosition);
      t.setEulerAngles({70, 0, 0});
    } else {
      c->orthographicSize = static_cast<float>(DimensionZ);
      t.setPosition({(minPositionX + maxPositionX) * 0.5f, -87.4f, (minPositionZ + maxPositionZ) * 0.5f});
      t.setEulerAngles({90, 0, 0});
    }
    fitBoardIntoArea(*c);
    fittedScreen_ = {engine::Input::screenWidth(), engine::Input::screenHeight()};
    if (threeD) camPosition = c->transform().position();
  }
  if (LevelMove* figure = LevelMove::Instance.get())
    figure->transform().setLocalScale(threeD ? Vec3{1, 1, 1} : Vec3{kTopDownFigureWidening, 1, kTopDownFigureWidening});
  if (engine::Light* l = lit.get()) {
    l->transform().setEulerAngles(threeD ? Vec3{50, -30, 0} : Vec3{90, 0, 0});
    l->intensity = threeD ? 1.0f : 0.6f;
  }
}

void LevelControl::refitOnResize() {
  if (!boardBuilt_ || std::pair{engine::Input::screenWidth(), engine::Input::screenHeight()} == fittedScreen_) return;
  if (const LevelMove* figure = LevelMove::Instance.get(); figure && (!figure->RunCompleted || figure->celebrating()))
    return;
  // From the view's own start place, as at a restart: a fit only ever backs away and slides,
  // so a screen that grew would otherwise keep the smaller board of the old shape.
  setupCamera();
  CheckIs3DMode();
}

void LevelControl::fitBoardIntoArea(engine::Camera& camera) {
  const engine::RectTransform* area = BoardArea.get();
  if (!area) return;
  const engine::Rect free = area->screenRect();
  if (free.width <= 0 || free.height <= 0) return;
  // The board's box from the floor's underside to the walls' tops, one cell beyond the wall
  // centres on every side.
  const float x0 = currentPosition.x + minPositionX - 1, x1 = currentPosition.x + maxPositionX + 1;
  const float z0 = currentPosition.z + minPositionZ - 1, z1 = currentPosition.z + maxPositionZ + 1;
  const float y0 = currentPosition.y - 1, y1 = currentPosition.y + 1;
  const Vec3 centre{(x0 + x1) / 2, currentPosition.y, (z0 + z1) / 2};
  const auto boardBox = [&] {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (float x : {x0, x1})
      for (float y : {y0, y1})
        for (float z : {z0, z1}) {
          const engine::Vec2 p = engine::ScreenQuery::WorldToScreenPoint(camera, {x, y, z});
          minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
          minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    return engine::Rect{minX, minY, maxX - minX, maxY - minY};
  };
  // Half a pixel of slack: a board that fills the view exactly is not refitted for rounding.
  constexpr float kSlack = 0.5f;
  const auto inside = [&](const engine::Rect& b) {
    return b.x >= free.x - kSlack && b.y >= free.y - kSlack && b.x + b.width <= free.x + free.width + kSlack &&
           b.y + b.height <= free.y + free.height + kSlack;
  };
  engine::Transform& t = camera.transform();
  // Each round widens the view until the board takes at most this share of the free rectangle,
  // then slides the camera sideways until the board's box is centred in it; the screen's
  // answer to a small slide is measured, so no sign convention of the camera is assumed.
  constexpr float kShare = 0.97f;
  for (int round = 0; round < 40; ++round) {
    const engine::Rect b = boardBox();
    if (inside(b)) return;
    const float scale = std::max(b.width / free.width, b.height / free.height) / kShare;
    if (scale > 1) {
      if (camera.orthographic) {
        camera.orthographicSize *= scale;
      } else {
        Vec3 view = t.forward();
        float depth = Vec3::dot(centre - t.position(), view);
        if (depth < 0) {
          view = -view;
          depth = -depth;
        }
        t.setPosition(t.position() - view * (depth * (scale - 1)));
      }
    }
    const engine::Rect moved = boardBox();
    const engine::Vec2 offset = free.center() - moved.center();
    for (const bool horizontal : {true, false}) {
      const Vec3 axis = horizontal ? t.right() : t.up();
      const float along = horizontal ? offset.x : offset.y;
      const Vec3 from = t.position();
      const engine::Vec2 before = engine::ScreenQuery::WorldToScreenPoint(camera, centre);
      t.setPosition(from + axis * 0.01f);
      const engine::Vec2 after = engine::ScreenQuery::WorldToScreenPoint(camera, centre);
      const float gain = (horizontal ? after.x - before.x : after.y - before.y) / 0.01f;
      t.setPosition(std::abs(gain) > 1e-6f ? from + axis * (along / gain) : from);
    }
  }
}

// ---- Undo -------------------------------------------------------------------------------------

void LevelControl::Undo() {
  if (inputLocked()) return;
  if (LevelMove* figure = LevelMove::Instance.get()) figure->Undo();
}

void LevelControl::Update() {
  pollHint();
  pollWarning();
  if (const auto dropped = engine::Input::takeDroppedFile()) {
    std::string error;
    if (OpenCollection(*dropped, error)) {
      if (Settings* s = Settings::control.get()) s->SelectedLevel = 0;  // its first unsolved level
      StartSelectLevel();
      return;
    }
    // The level in play goes on; the file's problem is in the log and on the title.
    engine::Log::Error(error);
    SetHudTitle(error.substr(0, error.find('\n')));
  }
  if (!IsGameMode) return;
  refitOnResize();
  keepLevelInPlay();
  if (auto* label = CoinText.get()) label->text = std::to_string(coins);
  // Export works on a solved board too: that is when a solution is worth keeping.
  if (engine::Input::GetKeyDown(engine::Key::C)) ExportSolution();
  if (engine::Input::GetKeyDown(engine::Key::Escape)) menu();
}

void LevelControl::ResetHud() {
  if (UI_Level* ui = UI_Level::control.get()) ui->Reset();
}

void LevelControl::SetHudTitle(const std::string& title) {
  if (UI_Level* ui = UI_Level::control.get())
    if (auto* label = ui->Title.get()) label->text = title;
}

}  // namespace quillon
