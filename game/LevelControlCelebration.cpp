/** @file The celebration after a completion: the dance, the camera's flight, the completion popup and the bonus. */
#include <string>

#include "engine/Camera.hpp"
#include "engine/Routine.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "screens/UI_Level.hpp"
#include "settings/Settings.hpp"

namespace quillon {

namespace {

using engine::Vec3;

constexpr float kFlightSpeed = 10;          // world units per second
// As a squared distance this allows about 0.00001 world units, so in practice the camera has to
// land on the target itself.
constexpr float kAtTargetSquared = 1e-10f;  // "at the target": squared distance
const Vec3 kCameraFromFigure{0, 3, -2};     // 3 up, one cell towards the bottom of the map
const Vec3 kCameraTilt{50, 0, 0};           // looking down at the figure

void setDance(LevelMove& figure, bool on) {
  if (auto* a = figure._animator.get()) a->SetBool("dance", on);
}

// Fills the popup from the controller's progress. A level number outside 1 to kLevels still gets
// its step count, but no best count or stars, since the per-level arrays have no entry for it.
void openCompletionPopup(const LevelControl& control) {
  UI_Level* ui = UI_Level::control.get();
  if (ui == nullptr) return;
  if (auto* popup = ui->Msg_LevelCompleted.get()) popup->Open();
  const bool known = control.currentLevel >= 1 && control.currentLevel <= static_cast<int>(ChallengeData::kLevels);
  // Level 1 reads entry 0. The 0 for an unknown level is only a filler: the return below comes
  // before the index is used.
  const std::size_t i = known ? static_cast<std::size_t>(control.currentLevel - 1) : 0;
  if (auto* label = ui->LevelCompletedText.get()) label->text = std::to_string(control.Steps);
  if (!known) return;
  if (auto* label = ui->BestStepsText.get()) label->text = std::to_string(control.OriginalLevelBestMove2[i]);
  if (const std::string* picture = ui->starPicture(control.levelStars2[i]))
    if (engine::GameObject* stars = control.gameObject().world().Find("StarsImage"))
      if (auto* image = stars->GetComponent<engine::Image>()) image->picture = *picture;
}

// Runs across many frames, so the player and camera are held as Refs and tested again after each
// wait; a raw pointer could outlive its object.
engine::Routine celebrate(LevelMove& figure) {
  engine::World& world = figure.gameObject().world();
  engine::GameObject* cameraObject = world.Find("Main Camera");
  engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
  engine::GameObject* player = world.Find("Player");
  engine::Ref<engine::GameObject> playerRef = player ? player : &figure.gameObject();
  engine::Ref<engine::Camera> cameraRef = camera;
  setDance(figure, true);

  co_await engine::WaitSeconds{0.5};

  if (engine::GameObject* p = playerRef.get()) p->transform().setEulerAngles({0, 180, 0});  // face the viewer
  const Settings* settings = Settings::control.get();
  if (settings && settings->IsSoundEnable)
    if (auto* sound = figure.SoundLevelCompleted.get()) sound->Play();
  // Worked out once, before the flight: a figure at (4, 0, -7) gives (4, 3, -9).
  const Vec3 target =
      (playerRef ? playerRef->transform().position() : figure.transform().position()) + kCameraFromFigure;

  // Without a camera the flight is skipped and the popup still follows. A flight of 5 units takes
  // about half a second.
  while (engine::Camera* c = cameraRef.get()) {
    engine::Transform& t = c->transform();
    t.setPosition(Vec3::moveTowards(t.position(), target, kFlightSpeed * engine::Time::deltaTime()));
    t.setEulerAngles(kCameraTilt);
    co_await engine::NextFrame();
    // The wait above may have outlived the camera, hence the first test.
    if (!cameraRef || (cameraRef->transform().position() - target).sqrMagnitude() < kAtTargetSquared) break;
  }

  co_await engine::WaitSeconds{2};

  // Looked up only after the waits; with no controller left, popup and bonus are both skipped.
  if (LevelControl* control = LevelControl::control.get()) {
    openCompletionPopup(*control);
    if (control->IsGetBonusDiamond) {
      // Paid only now, once the popup shows it, and saved at once.
      if (UI_Level* ui = UI_Level::control.get())
        if (auto* sign = ui->DiamondPlusOne.get()) sign->SetActive(true);
      // Must precede Save, which writes the controller's current coins.
      control->coins += 1;
      control->Save();
    }
  }
  setDance(figure, false);
}

}  // namespace

void LevelMove::StartDancing() { StartRoutine(celebrate(*this)); }

}  // namespace quillon
