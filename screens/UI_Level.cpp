/** @file The heads-up display's start, per-frame counters, reset and settings button. */
#include "screens/UI_Level.hpp"

#include <algorithm>
#include <string>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/World.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "game/core/Direction.hpp"
#include "settings/Settings.hpp"

namespace quillon {

// Drives the level scene's display by reading the game's state each frame, so the counters need no
// notice when something changes. Starting closes the popups and fills the fixed captions; after
// that `LateUpdate` copies the figures of `LevelControl` and the playback pace of `LevelMove` into
// labels, curtain and banner. `Reset` returns the settings popup and its flag to closed together.
// Widget references are tested before use, so a scene may leave one out.
engine::Ref<UI_Level> UI_Level::control;
std::function<bool()> UI_Level::rewardedAdReady;

namespace {

void close(const engine::Ref<SettingsPopup>& popup) {
  if (popup) popup->Close();
}

void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void UI_Level::Awake() {
  // A second display component on the same object passes both tests: it neither registers nor
  // destroys the object it shares.
  if (!control) {
    control = this;
  } else if (&control->gameObject() != &gameObject()) {
    // Each load of the level scene brings its own display; a second one in the same scene
    // would fight the first over the labels.
    gameObject().world().Destroy(gameObject());
  }
}

void UI_Level::closeLevelPopups() {
  close(GameSettings);
  close(Msg_NoDiamond);
  close(Msg_Confirm);
  close(Msg_LevelCompleted);
  close(Msg_VideoCompleted);
  if (DiamondPlusOne) DiamondPlusOne->SetActive(false);
}

void UI_Level::Start() {
  closeLevelPopups();
  // The rating invitation is closed here and not in the shared helper, so a `Reset` leaves it
  // open.
  close(Msg_RateConfirm);

  setText(Msg_WatchText, Settings::getWording(10));
  setText(Msg_EnrnText, Settings::getWording(11));
  setText(Msg_CompletedText, Settings::getWording(9));
  setText(Msg_Needs, Settings::getWording(15));
  setText(Msg_Spend, Settings::getWording(16));
  setText(msg_rate, Settings::getWording(1));

  // The auto-solve control's picture carries words, so each language has its own; without
  // the picture the control keeps no picture at all rather than another language's.
  const std::string picture = Settings::getWording(14);
  const bool found = engine::Resources::PicturePath(picture).has_value();
  if (!found) engine::Log::Error("Auto-solve picture '" + picture + "' not found; the control shows none.");
  for (const auto& image : {AutoSolvingImage, AutoSolvingImage2})
    if (image) image->picture = found ? picture : std::string();
}

void UI_Level::LateUpdate() {
  LevelControl* level = LevelControl::control.get();
  // Outside game mode the display keeps its last state.
  if (level == nullptr || !level->IsGameMode) return;
  // Calling an empty std::function throws, so it is tested first.
  if (AddButton) AddButton->SetActive(rewardedAdReady && rewardedAdReady());
  const bool built = level->boardBuilt();
  // Curtain and banner are set before the early return below, so they stay current while the board
  // is being built.
  if (BoardCurtain) BoardCurtain->SetActive(!built);
  const LevelMove* figure = LevelMove::Instance.get();
  const int pace = figure ? figure->playbackPace() : 0;
  if (AutoSolvingBanner) AutoSolvingBanner->SetActive(pace > 0);
  if (pace > 0)
    setText(AutoSolvingBannerText, Settings::getWording(WordingKey::AutoSolving) + (pace > 1 ? "  x4" : ""));
  // The counters of a board still being built would read "0/0": they wait for the board.
  if (!built) {
    for (const auto* label : {&CompletedCountText, &StepsText, &PushesText, &LevelBestText}) setText(*label, {});
    return;
  }
  setText(CompletedCountText, std::to_string(level->Completed) + "/" + std::to_string(level->Targets));
  setText(StepsText, std::to_string(level->Steps));
  // Pushes are recounted from the move history every frame, so they cannot drift from it; a letter
  // that decodes to no step is not counted.
  const auto pushes = std::count_if(level->StepsHistory.begin(), level->StepsHistory.end(), [](char letter) {
    const auto step = rules::stepFromHistoryLetter(letter);
    return step && step->push;
  });
  setText(PushesText, std::to_string(pushes));
  const std::int32_t best = level->levelSource().playerBestSteps(level->currentLevel);
  setText(LevelBestText, best > 0 ? std::to_string(best) : "-");
}

void UI_Level::Reset() {
  closeLevelPopups();
  // Cleared along with the popup's closing, or the next press of the settings button would close
  // instead of open.
  flagIsSettingOpen = false;
}

void UI_Level::OpenSettings() {
  if (!GameSettings) return;
  if (!flagIsSettingOpen) {
    GameSettings->Open();
    flagIsSettingOpen = true;
  } else {
    GameSettings->Close();
    flagIsSettingOpen = false;
  }
}

bool UI_Level::anyPopupOpen() const {
  // Pointers keep the loop from copying the references; an unwired popup counts as closed.
  for (const auto* popup :
       {&GameSettings, &Msg_NoDiamond, &Msg_Confirm, &Msg_LevelCompleted, &Msg_VideoCompleted, &Msg_RateConfirm})
    if (*popup && (*popup)->isOpen()) return true;
  return false;
}

std::string UI_Level::bestText(const LevelSource& source, std::int32_t level) {
  const std::int32_t best = source.bestMoveToBeat(level);
  switch (source.bestKind(level)) {
    case LevelSource::BestKind::Proved:
      return std::to_string(best);
    case LevelSource::BestKind::PlayerOnly:
      return Settings::getWording(WordingKey::BestOwnOnly, best);
    case LevelSource::BestKind::NotProvedYet:
      // Leaves the switch for the shared text below, which also answers a kind without a case.
      break;
  }
  return Settings::getWording(WordingKey::BestNotProved);
}

const std::string* UI_Level::starPicture(int stars) const {
  switch (stars) {
    case 0:
      return &NoStar;
    case 1:
      return &OneStar;
    case 2:
      return &TwoStars;
    case 3:
      return &ThreeStars;
    default:
      // The other results point into this display's own fields, so they last no longer than it
      // does.
      return nullptr;
  }
}

}  // namespace quillon
