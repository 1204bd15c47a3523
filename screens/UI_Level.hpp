/** @file The level scene's heads-up display: counters, captions, the six message popups and their pictures. */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/LevelSource.hpp"
#include "screens/SettingsPopup.hpp"

namespace quillon {

/**
 * One per level scene ("Game"); the scene builder wires every field. It fills the popups'
 * fixed captions from the wording table when it starts, writes the counters (boxes on
 * targets, moves, pushes, the level's record) every frame while a level is in play, shows the
 * curtain while the board is being built and the banner while a playback runs, and closes its
 * popups whenever a level starts (`Reset`). The game logic opens the popups and writes their variable texts
 * (the completion popup's steps and stars, the auto-solve offers' prices); the player
 * closes them with buttons of the scene.
 *
 * Reach it through `UI_Level::control` (empty until one wakes, and again once its scene is
 * gone):
 *
 *     if (auto* ui = UI_Level::control.get()) ui->Msg_NoDiamond->Open();
 */
class UI_Level : public engine::Component {
 public:
  /// The live display, or empty.
  static engine::Ref<UI_Level> control;

  /**
   * Whether a rewarded advertisement is loaded and can be shown now; the watch-a-video
   * button (`AddButton`) is shown exactly while it answers true. The ad placements set it
   * when they exist; until then it is empty and the button stays hidden, since pressing it
   * could show nothing.
   */
  static std::function<bool()> rewardedAdReady;

  // HUD groups, laid out by the scene (no operation touches them).
  engine::Ref<engine::GameObject> UI_Game_Target, UI_Game_Step, UI_Game_Undo, UI_Game_Exit, UI_Game_Reload,
      UI_Game_Autosolving, UI_Game_Enable3D;
  /// The plus-one-diamond sign: hidden at start and on every reset, shown when a bonus is paid.
  engine::Ref<engine::GameObject> DiamondPlusOne;
  /// A progress bar and its fill; no operation of the level scene touches them.
  engine::Ref<engine::GameObject> StatusBar, StatusPrecess;

 private:
  engine::Ref<engine::GameObject> MapUI;  // kept for the scene's layout; never read

 public:
  /// The watch-a-video button.
  engine::Ref<engine::GameObject> AddButton;

  // The six popups.
  engine::Ref<SettingsPopup> GameSettings, Msg_NoDiamond, Msg_Confirm, Msg_LevelCompleted, Msg_VideoCompleted,
      Msg_RateConfirm;

  // Labels. TargetCountText and TimeCountDownText are laid out but never written.
  engine::Ref<engine::Text> Title, TargetCountText, CompletedCountText, StepsText, LevelCompletedText, BestStepsText,
      ChallengeCompletedStarText, ChallengeCompletedStepsText, TimeCountDownText, NoDiamondMessage,
      ConfirmAutoSolvingMessage;

  /// Picture names of the completion popup's star row, for 0 to 3 stars.
  std::string NoStar = "NoStar", OneStar = "OneStar", TwoStars = "TwoStars", ThreeStars = "ThreeStars";

 private:
  std::string formattedTime;  // kept for the scene's layout; never read

 public:
  /// `GameSettings` was opened through the settings button (`OpenSettings`).
  bool flagIsSettingOpen = false;

  /// Caption labels, filled from the wording table at start.
  engine::Ref<engine::Text> Msg_WatchText, Msg_EnrnText, Msg_CompletedText, Msg_Needs, Msg_Spend, msg_rate;

  /// The counters' own labels: pushes and this level's recorded steps ("-" before a completion).
  engine::Ref<engine::Text> PushesText, LevelBestText;
  /// The banner shown while a playback runs (a tap on it speeds the playback up) and its text.
  engine::Ref<engine::GameObject> AutoSolvingBanner;
  engine::Ref<engine::Text> AutoSolvingBannerText;
  /// Covers the board while it is being built, so no half-built frame is ever seen.
  engine::Ref<engine::GameObject> BoardCurtain;

  /// The two images of the auto-solve control; their picture holds words, so it is chosen by
  /// language (wording key 14).
  engine::Ref<engine::Image> AutoSolvingImage, AutoSolvingImage2;

  void Awake() override;
  void Start() override;
  /// After the routines, so the frame in which the board stands already shows it.
  void LateUpdate() override;

  /// Closes every popup but the rating invitation, forgets the settings button's state and
  /// hides the bonus sign. Called by every level start (not by a restart).
  void Reset();
  /// The settings button: opens `GameSettings` when it was not opened through here, else
  /// closes it.
  void OpenSettings();

  /// Some popup of the display (any of the six) is open.
  [[nodiscard]] bool anyPopupOpen() const;

  /// The star picture name for a star count, or nothing for a count outside 0 to 3.
  [[nodiscard]] const std::string* starPicture(int stars) const;
  /// The completion popup's best count: the number when it is proved (or the built-in table's),
  /// "not proved yet" while its proof runs, the player's own best marked as such when no proof
  /// was found.
  [[nodiscard]] static std::string bestText(const LevelSource& source, std::int32_t level);

 private:
  void closeLevelPopups();
};

}  // namespace quillon
