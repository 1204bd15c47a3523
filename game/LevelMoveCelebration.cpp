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
constexpr float kAtTargetSquared = 1e-10f;  // "at the target": squared distance
// In front of the face, a little above it, looking slightly down: seen from high above, the
// cap hid the face and the crates around filled the frame.
const Vec3 kCameraFromFigure{0, 1.4f, -3.4f};
const Vec3 kCameraTilt{14, 0, 0};
const Vec3 kConfettiAbove{0, 3, 0};  // bursts over the figure's head
constexpr int kConfettiPerBurst = 160;
constexpr double kCrackleAfter = 0.35;  // seconds after the bang

void setDance(LevelMove& figure, bool on) {
  if (auto* a = figure._animator.get()) a->SetBool("dance", on);
}

void openCompletionPopup(const LevelControl& control) {
  UI_Level* ui = UI_Level::control.get();
  if (ui == nullptr) return;
  if (auto* popup = ui->Msg_LevelCompleted.get()) popup->Open();
  const LevelSource& source = control.levelSource();
  if (auto* label = ui->LevelCompletedText.get()) label->text = std::to_string(control.Steps);
  if (!source.holds(control.currentLevel)) return;
  if (auto* label = ui->BestStepsText.get()) label->text = UI_Level::bestText(source, control.currentLevel);
  engine::GameObject* stars = control.gameObject().world().Find("StarsImage");
  if (!stars) return;
  // A completion without a rating (an own level whose best is not proved yet) shows no row at
  // all rather than the row of an earlier completion.
  const std::string* picture = ui->starPicture(source.playerStars(control.currentLevel));
  stars->SetActive(picture != nullptr);
  if (picture)
    if (auto* image = stars->GetComponent<engine::Image>()) image->picture = *picture;
}

/// One burst of confetti over the figure, with a bang and, a moment later, a crackle.
void burstConfetti(LevelMove& figure, Vec3 over) {
  if (engine::ParticleSystem* confetti = figure.Confetti.get()) {
    confetti->transform().setPosition(over + kConfettiAbove);
    confetti->Emit(kConfettiPerBurst);
  }
  const Settings* settings = Settings::control.get();
  if (settings && settings->IsSoundEnable)
    if (auto* bang = figure.SoundFireworkBang.get()) bang->Play();
}

}  // namespace

engine::Routine LevelMove::celebrate() {
  LevelMove& figure = *this;
  engine::World& world = figure.gameObject().world();
  engine::GameObject* cameraObject = world.Find("Main Camera");
  engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
  engine::GameObject* player = world.Find("Player");
  engine::Ref<engine::GameObject> playerRef = player ? player : &figure.gameObject();
  engine::Ref<engine::Camera> cameraRef = camera;
  setDance(figure, true);
  const auto skipped = [this] { return skipCelebration_; };
  const auto waitOrSkip = [this](double seconds) {
    const double until = engine::Time::time() + seconds;
    return engine::WaitUntil{[this, until] { return skipCelebration_ || engine::Time::time() >= until - 1e-9; }};
  };

  co_await waitOrSkip(0.5);

  if (engine::GameObject* p = playerRef.get()) p->transform().setEulerAngles({0, 180, 0});  // face the viewer
  const Settings* settings = Settings::control.get();
  if (settings && settings->IsSoundEnable)
    if (auto* sound = figure.SoundLevelCompleted.get()) sound->Play();
  const Vec3 at = playerRef ? playerRef->transform().position() : figure.transform().position();
  const Vec3 target = at + kCameraFromFigure;
  burstConfetti(figure, at);

  bool crackled = false;
  const double flightStart = engine::Time::time();
  while (engine::Camera* c = cameraRef.get()) {
    engine::Transform& t = c->transform();
    const float step = skipped() ? 1e9f : kFlightSpeed * engine::Time::deltaTime();
    t.setPosition(Vec3::moveTowards(t.position(), target, step));
    t.setEulerAngles(kCameraTilt);
    if (!crackled && engine::Time::time() - flightStart >= kCrackleAfter) {
      crackled = true;
      if (settings && settings->IsSoundEnable)
        if (auto* crackle = figure.SoundFireworkCrackle.get()) crackle->Play();
    }
    if (skipped()) break;
    co_await engine::NextFrame();
    if (!cameraRef || (cameraRef->transform().position() - target).sqrMagnitude() < kAtTargetSquared) break;
  }

  if (!skipped()) burstConfetti(figure, at);
  co_await waitOrSkip(2);

  if (LevelControl* control = LevelControl::control.get()) {
    openCompletionPopup(*control);
    if (control->IsGetBonusDiamond) {
      // Paid only now, once the popup shows it, and saved at once.
      if (UI_Level* ui = UI_Level::control.get())
        if (auto* sign = ui->DiamondPlusOne.get()) sign->SetActive(true);
      control->coins += 1;
      control->Save();
    }
  }
  setDance(figure, false);
  celebrating_ = false;
  skipCelebration_ = false;
}

void LevelMove::StartDancing() {
  celebrating_ = true;
  skipCelebration_ = false;
  StartRoutine(celebrate());
}

}  // namespace quillon
