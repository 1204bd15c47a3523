/** @file Completion handling, the star score, opening the next level, moving on, and the pack totals. */
#include <algorithm>
#include <string>

#include "engine/Log.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "game/LevelScoring.hpp"
#include "screens/UI_Level.hpp"
#include "settings/Settings.hpp"

namespace quillon {

namespace {

constexpr std::int32_t kLastLevel = static_cast<std::int32_t>(ChallengeData::kLevels);

std::size_t slot(std::int32_t level) { return static_cast<std::size_t>(level - 1); }

}  // namespace

void LevelControl::HandleCompletion() {
  lockControlPad = true;
  SwitchTo3D();

  const LevelSource::Completion done = levelSource().recordCompletion(currentLevel, Steps, IsAutoSolving);
  IsGetBonusDiamond = done.bonusDiamond;
  IsAutoSolving = false;
  // Solved, the level is no longer in play: a new start opens on the menu, the completion saved.
  forgetLevelInPlay();
  if (done.recorded) Save();

  if (LevelMove* figure = LevelMove::Instance.get()) {
    figure->RunCompleted = false;
    figure->StartDancing();
  }
}

void LevelControl::NextLevel() {
  ShowInterstitialAd();
  if (Settings* s = Settings::control.get()) s->SelectedLevel = levelSource().levelAfter(s->SelectedLevel);
  IsGameMode = true;
  StartSelectLevel();
}

void LevelControl::CaculateChallengeStars() {
  // The scene sets the range; keeping it inside 1 to 750 keeps a bad range from reading
  // past the arrays.
  const std::int32_t first = std::max<std::int32_t>(WorldStartLevel, 1);
  const std::int32_t last = std::min<std::int32_t>(WorldEndLevel, kLastLevel);
  std::int64_t steps = 0;
  std::int64_t stars = 0;
  for (std::int32_t level = first; level <= last; ++level) {
    const std::size_t i = slot(level);
    if (levelBestSteps2[i] == -1) continue;
    steps += levelBestSteps2[i];
    // An open level not yet solved carries -1 stars ("not rated"); adding it would take a
    // star off the total for every level still to play.
    stars += std::max<std::int32_t>(levelStars2[i], 0);
  }
  UI_Level* ui = UI_Level::control.get();
  if (!ui) return;
  if (auto* label = ui->ChallengeCompletedStarText.get()) label->text = std::to_string(stars);
  if (auto* label = ui->ChallengeCompletedStepsText.get()) label->text = std::to_string(steps);
}

}  // namespace quillon
