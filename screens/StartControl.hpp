/** @file The menu scene's control: the start, pack and level screens, the navigation between them and the level scene's
 * background load. */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Animator.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/World.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "progress/ChallengeData.hpp"

namespace quillon {

/**
 * One per menu scene ("Start"), reachable as `StartControl::control` while that scene lives.
 * It shows one of three panels: the start screen (title, start button, language, sound
 * switch, the dancing figure), the pack screen (five packs with their solved counts) and the
 * level screen (the chosen pack's 150 levels, filled one item per frame). Pressing a level
 * stores its absolute number in the settings object and loads the level scene "Game" in the
 * background behind a progress bar. Coming back from a level, it opens on the level screen
 * of the same pack.
 *
 * It reads its own copy of the progress record when it starts and never writes it: the level
 * scene owns the save file.
 *
 * The fields are public because the scene fills them; pictures are picture resource names.
 */
class StartControl : public engine::Component {
 public:
  using LevelArray = ChallengeData::LevelArray;

  /// The live control, or empty (before one wakes, and once the menu scene is gone).
  static engine::Ref<StartControl> control;

  engine::Ref<engine::GameObject> StartUI, SelectPackUI, SelectLevelUI;
  engine::Ref<engine::Text> StartTitle, startText, Language, SelectChallengeTitle, SelectLevelTitle, Pack1, Pack2,
      Pack3, Pack4, Pack5;
  LevelArray levelBestSteps2 = ChallengeData{}.levelBestSteps2;
  LevelArray levelStars2 = ChallengeData{}.levelStars2;
  std::int32_t coins = ChallengeData::kFreshCoins;  ///< read with the record; shown nowhere here
  engine::Ref<engine::Toggle> SoundSetting;
  engine::Ref<engine::Text> DimensionText;  ///< laid out; no operation writes it
  std::string CheckImage, BlankImage, no_Star, one_Star, two_Star, three_Star;
  std::string LockGrayBG;  ///< laid out; no operation uses it
  std::string UnLockPack1, UnLockPack2, UnLockPack3, UnLockPack4, UnLockPack5, DonePack1;
  engine::Ref<engine::Text> CountEntrance, CountEasy, CountMedium, CountHard, CountExtreme;
  engine::Ref<engine::Text> CountDimension_Level, CountEasyHard_Level, CountLevel;
  engine::Ref<engine::GameObject> Player;
  engine::Ref<engine::Animator> anim;
  std::string racelevelNew, racelevelDone;  ///< no operation uses them
  engine::Ref<engine::AudioSource> ClickSound;
  /// The running load of the level scene; empty until a level is chosen.
  std::shared_ptr<engine::AsyncLoad> async;
  engine::Ref<engine::GameObject> StatusBar;
  engine::Ref<engine::RectTransform> StatusPrecess;
  /// The level list's content, inside a scroll list.
  engine::Ref<engine::RectTransform> scrollContent;
  /// The scroll position's thumb, moving along its track (the thumb's parent) beside the list.
  engine::Ref<engine::RectTransform> scrollThumb;

  /// Full width of the progress bar's fill, in canvas units.
  static constexpr float kStatusBarWidth = 845;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  /// While a level loads: the bar's fill follows the load's progress.
  void Update() override;
  /** It shows the list's position and a scene load's progress, which change only in frames that run. */
  [[nodiscard]] bool atRest() const override { return !async || async->isDone; }

  void ShowStartUI();
  void ShowSelectPackUI();
  /// A pack button: `pack` 1 to 5.
  void GoToSelectLevel(std::int32_t pack);
  void ShowSelectLevelUI();
  /// Starts the level list's fill alone.
  void showLevels();
  /// Scrolls the level list so that the row of `slot` (1 to 150) stands in its middle, as far
  /// as the list goes.
  void scrollToSlot(std::int32_t slot);
  /// The level list's scroll position: 1 at the top, 0 at the bottom; nothing without a list.
  [[nodiscard]] std::optional<float> listPosition() const;
  /// A level item: `levelnumber` is its slot, 1 to 150, in the chosen pack.
  void StartLevel(std::int32_t levelnumber);
  void CheckSoundSetting();
  void changeSettingsOptionbyValue();
  void PlayClickSound();
  void LoadLevelData();

  /// Which panel is shown: "start", "pack", "level", or "" when none is.
  [[nodiscard]] std::string screen() const;
  /// Solved levels (best steps above 0) of pack 1 to 5; 0 for any other pack.
  [[nodiscard]] int solvedInPack(std::int32_t pack) const;

 private:
  engine::Routine ShowLevels();
  [[nodiscard]] engine::ScrollRect* levelList() const;
  void showListPosition();
  engine::Routine LoadYourAsyncScene();
  void showPanels(bool start, bool pack, bool level);
};

}  // namespace quillon
