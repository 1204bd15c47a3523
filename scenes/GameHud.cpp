/** @file The in-level display of the scene "Game": counters, controls, pad, the six popups and the swipe labels. */
#include "scenes/GameHud.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "game/swipDetect.hpp"
#include "scenes/UiKit.hpp"
#include "screens/SettingWindow.hpp"
#include "screens/SettingsPopup.hpp"
#include "screens/UI_Level.hpp"
#include "settings/WordingTable.hpp"
#include "settings/featureImageWording.hpp"

namespace quillon::scenes {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::World;

namespace {

const Color kPanel = Color::rgb(28, 32, 44, 235);
const Color kButton = Color::rgb(62, 70, 92, 240);
const Color kAccept = Color::rgb(46, 139, 87, 245);
const Color kLabel = Color::rgb(255, 255, 255);

// Every operation is reached through the live registrations rather than the builder's
// objects, so a button pressed after its scene's controller has gone does nothing.
void withControl(const std::function<void(LevelControl&)>& fn) {
  if (LevelControl* c = LevelControl::control.get()) fn(*c);
}
void withDisplay(const std::function<void(UI_Level&)>& fn) {
  if (UI_Level* ui = UI_Level::control.get()) fn(*ui);
}

engine::Text& label(World& world, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                    float fontSize, const std::string& text = {}) {
  return UiKit::label(world, parent, name, anchor, position, size, {fontSize, kLabel}, text);
}

/// A button with a caption; `name` is the object name that the driver's `click:NAME` takes.
engine::Button& button(World& world, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                       const std::string& caption, Color color = kButton) {
  engine::Button& b = UiKit::button(world, parent, name, anchor, position, size, color, 18);
  if (!caption.empty())
    UiKit::label(world, b.transform(), name + "Caption", {0.5f, 0.5f}, {}, size, {40, kLabel, true}, caption);
  return b;
}

/// A centred popup panel, closed until the game opens it.
SettingsPopup& popup(World& world, Transform& canvas, const std::string& name, Vec2 size) {
  GameObject& o = UiKit::node(world, canvas, name, {0.5f, 0.5f}, {}, size);
  UiKit::backdrop(o, kPanel, 28);
  return o.AddComponent<SettingsPopup>();
}

/// The popup's own close button in its top right corner.
void closeButton(World& world, SettingsPopup& panel, const std::string& name, std::function<void()> onClose) {
  button(world, panel.transform(), name, {1, 1}, {-50, -50}, {70, 70}, "X").AddListener(std::move(onClose));
}

void closeButton(World& world, SettingsPopup& panel, const std::string& name) {
  engine::Ref<SettingsPopup> ref = &panel;
  closeButton(world, panel, name, [ref] {
    if (ref) ref->Close();
  });
}

/// A diamond price or balance: the diamond picture and a label beside it.
engine::Text& diamondLabel(World& world, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position) {
  GameObject& group = UiKit::node(world, parent, name + "Group", anchor, position, {300, 100});
  UiKit::picture(world, group.transform(), name + "Diamond", {0, 0.5f}, {50, 0}, {90, 90}, "Diamond");
  auto& text = label(world, group.transform(), name, {0, 0.5f}, {190, 0}, {190, 100}, 60);
  text.align = engine::TextAlign::Left;
  return text;
}

/// A labelled counter of the left column: icon, value and, above the value, its caption from
/// the wording table.
engine::Text& counter(World& world, Transform& canvas, const std::string& name, const std::string& valueName, float top,
                      Color iconColor, int captionKey) {
  GameObject& group = UiKit::node(world, canvas, name, {0, 1}, {150, top}, {260, 90});
  UiKit::picture(world, group.transform(), name + "Icon", {0, 0.5f}, {45, 0}, {70, 70}, {}).color = iconColor;
  auto& caption = label(world, group.transform(), name + "Caption", {0, 1}, {170, 2}, {200, 34}, 26);
  caption.align = engine::TextAlign::Left;
  caption.gameObject().AddComponent<featureImageWording>().index = captionKey;
  auto& value = label(world, group.transform(), valueName, {0, 0.5f}, {170, -10}, {170, 70}, 48);
  value.align = engine::TextAlign::Left;
  return value;
}

void buildCounters(World& world, Transform& canvas, UI_Level& ui) {
  ui.Title = &label(world, canvas, "Title", {0, 1}, {310, -60}, {260, 90}, 64);
  ui.Title->bold = true;

  const Color stepColor = Color::rgb(205, 150, 80);
  ui.CompletedCountText = &counter(world, canvas, "UI_Game_Target", "CompletedCountText", -240,
                                   Color::rgb(90, 200, 120), WordingKey::OnTargets);
  ui.UI_Game_Target = &ui.CompletedCountText->transform().parent()->gameObject();
  ui.TargetCountText =
      &label(world, ui.UI_Game_Target->transform(), "TargetCountText", {1, 0.5f}, {60, 0}, {100, 90}, 40);
  ui.StepsText = &counter(world, canvas, "UI_Game_Step", "StepsText", -350, stepColor, WordingKey::Moves);
  ui.UI_Game_Step = &ui.StepsText->transform().parent()->gameObject();
  ui.PushesText =
      &counter(world, canvas, "UI_Game_Push", "PushesText", -460, Color::rgb(160, 110, 60), WordingKey::Pushes);
  ui.LevelBestText =
      &counter(world, canvas, "UI_Game_Best", "LevelBestText", -570, Color::rgb(240, 200, 60), WordingKey::Best);

  ui.TimeCountDownText = &label(world, canvas, "TimeCountDownText", {0, 1}, {150, -640}, {260, 60}, 36);

  // A progress bar the level scene keeps hidden (the menu scene's loading bar looks the same).
  GameObject& bar = UiKit::node(world, canvas, "StatusBar", {0.5f, 0}, {0, 40}, {800, 24});
  bar.AddComponent<engine::Image>().color = Color::rgb(40, 40, 40, 200);
  GameObject& fill = UiKit::node(world, bar.transform(), "StatusPrecess", {0.5f, 0.5f}, {}, {800, 24});
  fill.AddComponent<engine::Image>().color = Color::rgb(90, 200, 120);
  bar.SetActive(false);
  ui.StatusBar = &bar;
  ui.StatusPrecess = &fill;
}

/// The playback's banner over the auto-solve control in the right-hand column, clear of the
/// board: what runs, and that a tap on it speeds it up.
void buildAutoSolvingBanner(World& world, Transform& canvas, UI_Level& ui) {
  auto& banner =
      button(world, canvas, "AutoSolvingBanner", {1, 1}, {-190, -690}, {340, 150}, {}, Color::rgb(20, 24, 36, 250));
  ui.AutoSolvingBannerText =
      &label(world, banner.transform(), "AutoSolvingBannerText", {0.5f, 0.5f}, {0, 25}, {320, 60}, 36);
  ui.AutoSolvingBannerText->bold = true;
  label(world, banner.transform(), "AutoSolvingBannerHint", {0.5f, 0.5f}, {0, -30}, {320, 50}, 26)
      .gameObject()
      .AddComponent<featureImageWording>()
      .index = WordingKey::TapToSpeedUp;
  banner.AddListener([] {
    if (LevelMove* figure = LevelMove::Instance.get()) figure->SpeedUpPlayback();
  });
  banner.gameObject().SetActive(false);
  ui.AutoSolvingBanner = &banner.gameObject();
}

/// The screen between the two columns of controls, where the camera keeps the whole board: the
/// left column holds the 3D switch, the title, the counters and the pad; the right one the
/// diamonds, the buttons, the hint and the swipe labels. Nothing opaque is drawn inside it.
void buildBoardArea(World& world, Transform& canvas, LevelControl& control) {
  constexpr float kLeftColumn = 450, kRightColumn = 390;
  GameObject& area = world.Create("BoardArea", &canvas);
  auto& rect = area.AddComponent<engine::RectTransform>();
  rect.stretch();
  rect.sizeDelta = {-(kLeftColumn + kRightColumn), 0};
  rect.anchoredPosition = {(kLeftColumn - kRightColumn) / 2, 0};
  control.BoardArea = &rect;
}

/// Over the 3D view and under the display: hides the board until it stands.
void buildBoardCurtain(World& world, Transform& canvas, UI_Level& ui) {
  GameObject& curtain = UiKit::stretched(world, canvas, "BoardCurtain");
  auto& image = curtain.AddComponent<engine::Image>();
  image.color = Color::rgb(18, 20, 28);
  image.raycastTarget = false;
  ui.BoardCurtain = &curtain;
}

void acceptAutoSolve() {
  withDisplay([](UI_Level& d) { d.Msg_Confirm->Close(); });
  withControl([](LevelControl& c) { c.AutoSolving(); });
}

/// The right-hand column of level controls and the 3D switch beside the counters.
void buildControls(World& world, Transform& canvas, LevelControl& control, UI_Level& ui) {
  button(world, canvas, "SettingsButton", {1, 1}, {-110, -180}, {120, 100}, "\u2699").AddListener([] {
    withControl([](LevelControl& c) {
      // The totals in the settings panel cover the pack of the level being played.
      const std::int32_t level = std::clamp<std::int32_t>(c.currentLevel, 1, 750);
      c.WorldStartLevel = (level - 1) / 150 * 150 + 1;
      c.WorldEndLevel = c.WorldStartLevel + 149;
      c.CaculateChallengeStars();
    });
    withDisplay([](UI_Level& d) { d.OpenSettings(); });
  });

  auto& exit = button(world, canvas, "MenuButton", {1, 1}, {-110, -300}, {120, 100}, "\u2630");
  exit.AddListener([] { withControl([](LevelControl& c) { c.menu(); }); });
  ui.UI_Game_Exit = &exit.gameObject();

  auto& reload = button(world, canvas, "RestartButton", {1, 1}, {-110, -420}, {120, 100}, "\u21bb");
  reload.AddListener([] { withControl([](LevelControl& c) { c.RestartLevelCheck(); }); });
  ui.UI_Game_Reload = &reload.gameObject();

  auto& undo = button(world, canvas, "UndoButton", {1, 1}, {-110, -540}, {120, 100}, "\u21b6");
  undo.AddListener([] { withControl([](LevelControl& c) { c.Undo(); }); });
  ui.UI_Game_Undo = &undo.gameObject();

  button(world, canvas, "RedoButton", {1, 1}, {-240, -540}, {120, 100}, "\u21b7").AddListener([] {
    withControl([](LevelControl& c) { c.Redo(); });
  });
  button(world, canvas, "HintButton", {1, 1}, {-240, -420}, {120, 100}, "?").AddListener([] {
    withControl([](LevelControl& c) { c.RequestHint(); });
  });
  // The hint's answer and the "can't" sign of a tap, under the board.
  control.HintText = &label(world, canvas, "HintText", {1, 0}, {-200, 60}, {380, 70}, 34);

  // The auto-solve control is its picture: the words on it come in the player's language.
  auto& solve = button(world, canvas, "AutoSolveButton", {1, 1}, {-190, -680}, {280, 105}, {});
  solve.AddListener([] { withControl([](LevelControl& c) { c.CheckCoin(); }); });
  auto& solveImage = *solve.gameObject().GetComponent<engine::Image>();
  solveImage.color = Color::rgb(255, 255, 255);
  solveImage.preserveAspect = true;
  ui.AutoSolvingImage = &solveImage;
  ui.UI_Game_Autosolving = &solve.gameObject();

  // Shown only while a rewarded video can be played (the display decides every frame). Beside
  // the menu button: lower down, a wide phone's shorter column put it over the swipe labels.
  auto& watch = button(world, canvas, "WatchVideoButton", {1, 1}, {-240, -300}, {120, 100}, "\u25b6+1", kAccept);
  watch.AddListener([] { withControl([](LevelControl& c) { c.ShowGoogleRewardedAd(); }); });
  watch.gameObject().SetActive(false);
  ui.AddButton = &watch.gameObject();

  if (auto* view = control.enable3DTog.get()) ui.UI_Game_Enable3D = &view->gameObject();
}

/// The on-screen pad, bottom left: each button holds its direction from press to release.
void buildPad(World& world, Transform& canvas) {
  struct PadButton {
    const char* name;
    const char* caption;
    Vec2 position;
    void (LevelControl::*press)();
    void (LevelControl::*release)();
  };
  const PadButton buttons[] = {
      {"PadUp", "\u25b2", {230, 370}, &LevelControl::UpButtonPress, &LevelControl::UpButtonRelease},
      {"PadDown", "\u25bc", {230, 110}, &LevelControl::DownButtonPress, &LevelControl::DownButtonRelease},
      {"PadLeft", "\u25c0", {100, 240}, &LevelControl::LeftButtonPress, &LevelControl::LeftButtonRelease},
      {"PadRight", "\u25b6", {360, 240}, &LevelControl::RightButtonPress, &LevelControl::RightButtonRelease},
  };
  GameObject& pad = UiKit::node(world, canvas, "Pad", {0, 0}, {0, 0}, {0, 0});
  for (const PadButton& b : buttons) {
    auto& btn = button(world, pad.transform(), b.name, {0, 0}, b.position, {120, 120}, b.caption);
    btn.onPress.push_back([press = b.press] { withControl([press](LevelControl& c) { (c.*press)(); }); });
    btn.onRelease.push_back([release = b.release] { withControl([release](LevelControl& c) { (c.*release)(); }); });
  }
}

/// The settings panel: the music and sound switches, the pack totals and the rating offer.
void buildSettingsPanel(World& world, Transform& canvas, LevelControl& control, UI_Level& ui) {
  SettingsPopup& panel = popup(world, canvas, "GameSettings", {900, 620});
  panel.gameObject().AddComponent<SettingWindow>();
  Transform& t = panel.transform();
  // The switches were made by the scene; the panel is where the player looks for them.
  const std::pair<engine::Toggle*, Vec2> switches[] = {{control.enableMusicTog.get(), {-120, 170}},
                                                       {control.enableSoundTog.get(), {120, 170}}};
  for (const auto& [toggle, position] : switches) {
    if (toggle == nullptr) continue;
    toggle->transform().setParent(&t);
    if (auto* rect = toggle->gameObject().GetComponent<engine::RectTransform>())
      rect->place({0.5f, 0.5f}, position, {140, 70});
  }
  label(world, t, "PackTotalsCaption", {0.5f, 0.5f}, {0, 30}, {700, 70}, 44)
      .gameObject()
      .AddComponent<featureImageWording>()
      .index = 7;
  UiKit::picture(world, t, "PackStarsIcon", {0.5f, 0.5f}, {-260, -60}, {130, 65}, "ThreeStars");
  ui.ChallengeCompletedStarText =
      &label(world, t, "ChallengeCompletedStarText", {0.5f, 0.5f}, {-90, -60}, {180, 70}, 48);
  UiKit::picture(world, t, "PackStepsIcon", {0.5f, 0.5f}, {60, -60}, {60, 60}, {}).color = Color::rgb(205, 150, 80);
  ui.ChallengeCompletedStepsText =
      &label(world, t, "ChallengeCompletedStepsText", {0.5f, 0.5f}, {200, -60}, {220, 70}, 48);
  button(world, t, "RateOpenButton", {0.5f, 0.5f}, {0, -210}, {300, 100}, "\u2605\u2605\u2605\u2605\u2605")
      .AddListener([] {
        withDisplay([](UI_Level& d) {
          if (d.Msg_RateConfirm) d.Msg_RateConfirm->Open();
        });
      });
  // Closing through the settings button's own operation keeps its open flag in step.
  closeButton(world, panel, "GameSettingsCloseButton", [] { withDisplay([](UI_Level& d) { d.OpenSettings(); }); });
  ui.GameSettings = &panel;
}

void buildMessagePopups(World& world, Transform& canvas, UI_Level& ui) {
  const Vec2 centre{0.5f, 0.5f};

  // Not enough diamonds: the price, and the offer of a video.
  SettingsPopup& noDiamond = popup(world, canvas, "Msg_NoDiamond", {900, 560});
  {
    Transform& t = noDiamond.transform();
    ui.Msg_Needs = &label(world, t, "Msg_Needs", centre, {0, 190}, {800, 80}, 52);
    ui.NoDiamondMessage = &diamondLabel(world, t, "NoDiamondMessage", centre, {0, 80});
    ui.Msg_WatchText = &label(world, t, "Msg_WatchText", centre, {0, -40}, {820, 90}, 40);
    button(world, t, "NoDiamondWatchButton", centre, {0, -180}, {300, 100}, "\u25b6", kAccept).AddListener([] {
      withDisplay([](UI_Level& d) { d.Msg_NoDiamond->Close(); });
      withControl([](LevelControl& c) { c.ShowGoogleRewardedAd(); });
    });
    closeButton(world, noDiamond, "NoDiamondCloseButton");
  }
  ui.Msg_NoDiamond = &noDiamond;

  // Confirmation of the price, with the control's picture once more.
  SettingsPopup& confirm = popup(world, canvas, "Msg_Confirm", {900, 560});
  {
    Transform& t = confirm.transform();
    ui.Msg_Spend = &label(world, t, "Msg_Spend", centre, {0, 190}, {800, 80}, 52);
    ui.ConfirmAutoSolvingMessage = &diamondLabel(world, t, "ConfirmAutoSolvingMessage", centre, {0, 80});
    // The control's picture looks like a button, so it is one: it accepts like the tick.
    auto& image = UiKit::picture(world, t, "AutoSolvingImage2", centre, {0, -50}, {280, 105}, {});
    image.raycastTarget = true;
    image.gameObject().AddComponent<engine::Button>().AddListener(acceptAutoSolve);
    ui.AutoSolvingImage2 = &image;
    button(world, t, "ConfirmAutoSolveButton", centre, {0, -190}, {300, 100}, "\u2714", kAccept)
        .AddListener(acceptAutoSolve);
    closeButton(world, confirm, "ConfirmCloseButton");
  }
  ui.Msg_Confirm = &confirm;

  // Level completed: steps, the built-in best, the stars and the bonus sign.
  SettingsPopup& completed = popup(world, canvas, "Msg_LevelCompleted", {1000, 720});
  {
    Transform& t = completed.transform();
    ui.Msg_CompletedText = &label(world, t, "Msg_CompletedText", centre, {0, 280}, {900, 90}, 60);
    ui.Msg_CompletedText->bold = true;
    UiKit::picture(world, t, "StarsImage", centre, {0, 140}, {400, 200}, ui.NoStar);
    UiKit::picture(world, t, "StepsIcon", centre, {-300, 0}, {60, 60}, {}).color = Color::rgb(205, 150, 80);
    ui.LevelCompletedText = &label(world, t, "LevelCompletedText", centre, {-180, 0}, {180, 80}, 56);
    UiKit::picture(world, t, "BestIcon", centre, {60, 0}, {120, 60}, "ThreeStars");
    ui.BestStepsText = &label(world, t, "BestStepsText", centre, {220, 0}, {180, 80}, 56);
    GameObject& plusOne =
        UiKit::picture(world, t, "DiamondPlusOne", centre, {0, -120}, {220, 140}, "DiamondPlusOne").gameObject();
    ui.DiamondPlusOne = &plusOne;
    button(world, t, "CompletedMenuButton", centre, {-300, -260}, {220, 100}, "\u2630").AddListener([] {
      withControl([](LevelControl& c) { c.menu(); });
    });
    // The input lock holds after a completion, so this restart skips the lock check the HUD's
    // restart control makes; the bonus sign goes with the popup it belongs to.
    button(world, t, "CompletedRestartButton", centre, {0, -260}, {220, 100}, "\u21bb").AddListener([] {
      withDisplay([](UI_Level& d) {
        d.Msg_LevelCompleted->Close();
        if (d.DiamondPlusOne) d.DiamondPlusOne->SetActive(false);
      });
      withControl([](LevelControl& c) { c.RestartLevel(); });
    });
    button(world, t, "NextLevelButton", centre, {300, -260}, {220, 100}, "\u25b6\u25b6", kAccept).AddListener([] {
      withDisplay([](UI_Level& d) { d.Msg_LevelCompleted->Close(); });
      withControl([](LevelControl& c) { c.NextLevel(); });
    });
  }
  ui.Msg_LevelCompleted = &completed;

  // A video paid a diamond (closed again by the controller after 2 seconds).
  SettingsPopup& video = popup(world, canvas, "Msg_VideoCompleted", {800, 420});
  {
    Transform& t = video.transform();
    ui.Msg_EnrnText = &label(world, t, "Msg_EnrnText", centre, {0, 90}, {700, 90}, 56);
    UiKit::picture(world, t, "VideoDiamondPlusOne", centre, {0, -60}, {220, 140}, "DiamondPlusOne");
    closeButton(world, video, "VideoCompletedCloseButton");
  }
  ui.Msg_VideoCompleted = &video;

  // The invitation to rate the game.
  SettingsPopup& rate = popup(world, canvas, "Msg_RateConfirm", {900, 500});
  {
    Transform& t = rate.transform();
    ui.msg_rate = &label(world, t, "msg_rate", centre, {0, 90}, {820, 160}, 44);
    button(world, t, "RateButton", centre, {0, -140}, {300, 100}, "\u2605\u2605\u2605\u2605\u2605", kAccept)
        .AddListener([] {
          withDisplay([](UI_Level& d) { d.Msg_RateConfirm->Close(); });
          withControl([](LevelControl& c) { c.Rate(); });
        });
    closeButton(world, rate, "RateCloseButton");
  }
  ui.Msg_RateConfirm = &rate;
}

/// The swipe display's two labels, small at the foot of the right-hand column.
void buildSwipeLabels(World& world, Transform& canvas) {
  GameObject& o = world.Create("SwipeDetect", &canvas);
  auto& swipe = o.AddComponent<swipDetect>();
  swipe.minSwipeDistX = 120;
  swipe.minSwipeDistY = 120;
  swipe.stepsFigure = true;
  swipe.Log1 = &label(world, canvas, "SwipeLog1", {1, 0}, {-290, 150}, {150, 50}, 28);
  swipe.Log2 = &label(world, canvas, "SwipeLog2", {1, 0}, {-110, 150}, {150, 50}, 28);
}

engine::Json labelText(const engine::Ref<engine::Text>& label) {
  return label ? engine::Json(label->text) : engine::Json(nullptr);
}

}  // namespace

void addHudSnapshot(engine::Json& out, World& world) {
  const UI_Level* ui = UI_Level::control.get();
  const LevelControl* lc = LevelControl::control.get();
  engine::Json labels = engine::Json::object();
  if (ui) {
    const std::pair<const char*, const engine::Ref<engine::Text>*> fields[] = {
        {"Title", &ui->Title},
        {"CompletedCountText", &ui->CompletedCountText},
        {"StepsText", &ui->StepsText},
        {"PushesText", &ui->PushesText},
        {"LevelBestText", &ui->LevelBestText},
        {"AutoSolvingBannerText", &ui->AutoSolvingBannerText},
        {"LevelCompletedText", &ui->LevelCompletedText},
        {"BestStepsText", &ui->BestStepsText},
        {"NoDiamondMessage", &ui->NoDiamondMessage},
        {"ConfirmAutoSolvingMessage", &ui->ConfirmAutoSolvingMessage},
        {"ChallengeCompletedStarText", &ui->ChallengeCompletedStarText},
        {"ChallengeCompletedStepsText", &ui->ChallengeCompletedStepsText},
        {"Msg_WatchText", &ui->Msg_WatchText},
        {"Msg_EnrnText", &ui->Msg_EnrnText},
        {"Msg_CompletedText", &ui->Msg_CompletedText},
        {"Msg_Needs", &ui->Msg_Needs},
        {"Msg_Spend", &ui->Msg_Spend},
        {"msg_rate", &ui->msg_rate},
    };
    for (const auto& [name, label] : fields) labels[name] = labelText(*label);
  }
  labels["CoinText"] = lc ? labelText(lc->CoinText) : engine::Json(nullptr);
  labels["HintText"] = lc ? labelText(lc->HintText) : engine::Json(nullptr);
  // What the swipe display read last: the one sign that a finger's swipe reached the game.
  if (const auto* swipe = world.FindComponent<swipDetect>()) {
    labels["SwipeLog1"] = labelText(swipe->Log1);
    labels["SwipeLog2"] = labelText(swipe->Log2);
  }
  out["labels"] = std::move(labels);

  const GameObject* stars = world.Find("StarsImage");
  const auto* starsImage = stars ? stars->GetComponent<engine::Image>() : nullptr;
  out["starsImage"] = starsImage ? engine::Json(starsImage->picture) : engine::Json(nullptr);
  out["diamondPlusOne"] = ui && ui->DiamondPlusOne ? engine::Json(ui->DiamondPlusOne->activeInHierarchy()) : nullptr;
  out["addButton"] = ui && ui->AddButton ? engine::Json(ui->AddButton->activeInHierarchy()) : nullptr;
  out["autoSolvingBanner"] =
      ui && ui->AutoSolvingBanner ? engine::Json(ui->AutoSolvingBanner->activeInHierarchy()) : nullptr;
  out["boardCurtain"] = ui && ui->BoardCurtain ? engine::Json(ui->BoardCurtain->activeInHierarchy()) : nullptr;
  out["autoSolvingImage"] = ui && ui->AutoSolvingImage ? engine::Json(ui->AutoSolvingImage->picture) : nullptr;

  const bool known = lc && !lc->collection() && lc->currentLevel >= 1 && lc->currentLevel <= 750;
  const auto i = known ? static_cast<std::size_t>(lc->currentLevel - 1) : 0;
  out["bestMove"] =
      lc && (known || lc->collection()) ? engine::Json(lc->levelSource().bestMoveToBeat(lc->currentLevel)) : nullptr;
  out["price"] = lc ? engine::Json(lc->AutoSolvingNeedCoins) : nullptr;
  out["nextLevelStars2"] = known && lc->currentLevel < 750 ? engine::Json(lc->levelStars2[i + 1]) : nullptr;
}

void buildLevelHud(World& world, LevelControl& control, Transform& canvas) {
  GameObject& display = UiKit::stretched(world, canvas, "UI_Level");
  UI_Level& ui = display.AddComponent<UI_Level>();

  buildBoardCurtain(world, canvas, ui);
  buildBoardArea(world, canvas, control);
  buildCounters(world, canvas, ui);

  engine::Text& coinLabel = diamondLabel(world, canvas, "CoinText", {1, 1}, {-230, -60});
  control.CoinText = &coinLabel;

  GameObject& solved =
      UiKit::picture(world, canvas, "LevelCompletedCheck", {0, 1}, {310, -130}, {90, 45}, "ThreeStars").gameObject();
  solved.SetActive(false);
  control.LevelCompletedCheck = &solved;

  buildControls(world, canvas, control, ui);
  buildPad(world, canvas);
  buildSwipeLabels(world, canvas);
  buildAutoSolvingBanner(world, canvas, ui);
  // Popups last: drawn over the rest and hit first.
  buildSettingsPanel(world, canvas, control, ui);
  buildMessagePopups(world, canvas, ui);
}

}  // namespace quillon::scenes
