/** @file The menu scene's screens, their counters and labels, the level list's fill and the level scene's background
 * load. */
#include "screens/StartControl.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ads/AdControl.hpp"
#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/LevelControl.hpp"
#include "progress/ProgressStore.hpp"
#include "settings/Settings.hpp"

namespace quillon {

engine::Ref<StartControl> StartControl::control;

namespace {
constexpr int kLevelsPerPack = 150;
constexpr int kPacks = 5;
constexpr int kFirstWidePack = 3;  // Medium

// The range texts of the five packs, shown as they stand in every language.
constexpr std::array<const char*, kPacks> kPackRange{"2~3", "3~4", "4~5", "5~6", ">=7"};

constexpr engine::Color kEmptyPicture = engine::Color::rgb(10, 14, 28, 90);

std::int32_t selectedPack() {
  const Settings* s = Settings::control.get();
  return s ? s->SelectedPack : 0;
}

void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

// Images of an item in the order they are found: its own first, then each child's, depth first.
void collectImages(engine::GameObject& o, std::vector<engine::Image*>& out) {
  for (const auto& c : o.components())
    if (auto* image = dynamic_cast<engine::Image*>(c.get())) out.push_back(image);
  for (engine::Transform* child : o.transform().children()) collectImages(child->gameObject(), out);
}
}  // namespace

void StartControl::Awake() {
  if (!control) {
    control = this;
  } else if (&control->gameObject() != &gameObject()) {
    gameObject().world().Destroy(gameObject());
  }
}

void StartControl::OnDestroy() { engine::Application::OfferFileOpen(false); }

void StartControl::Start() {
  // Own level files are opened from the menu; over a level the page's control would hide the pad.
  engine::Application::OfferFileOpen(true);
  LoadLevelData();
  changeSettingsOptionbyValue();
  Settings* s = Settings::control.get();
  if (s && s->IsFromLevel) {
    s->IsFromLevel = false;
    ShowSelectLevelUI();
    // Back from a level: the list opens where that level stands, not at its top.
    if (s->SelectedLevel >= 1) scrollToSlot((s->SelectedLevel - 1) % kLevelsPerPack + 1);
  } else {
    ShowStartUI();
  }
  setText(StartTitle, Settings::getWording(0));
  setText(startText, Settings::getWording(19));
  setText(Language, Settings::getWording(12));
  setText(SelectChallengeTitle, Settings::getWording(5));
  setText(SelectLevelTitle, Settings::getWording(6));
  const std::array<engine::Ref<engine::Text>*, kPacks> packs{&Pack1, &Pack2, &Pack3, &Pack4, &Pack5};
  for (int i = 0; i < kPacks; ++i) setText(*packs[static_cast<size_t>(i)], Settings::getWording(21 + i));
  if (engine::GameObject* figure = Player.get()) anim = figure->GetComponent<engine::Animator>();
  if (engine::Animator* a = anim.get()) a->SetBool("dance", true);
}

void StartControl::Update() {
  showListPosition();
  if (!async) return;
  LevelControl::pollTableEarly();
  if (engine::RectTransform* fill = StatusPrecess.get()) fill->sizeDelta.x = async->progress * kStatusBarWidth;
}

void StartControl::LoadLevelData() {
  // A missing file gives the fresh record; nothing is written from the menu.
  const ChallengeData record = ProgressStore().load().record;
  levelBestSteps2 = record.levelBestSteps2;
  levelStars2 = record.levelStars2;
  coins = record.coins;
}

void StartControl::changeSettingsOptionbyValue() {
  const Settings* s = Settings::control.get();
  if (engine::Toggle* t = SoundSetting.get()) t->SetIsOn(s && s->IsSoundEnable);
}

void StartControl::CheckSoundSetting() {
  const engine::Toggle* t = SoundSetting.get();
  const bool on = t && t->isOn();
  if (Settings* s = Settings::control.get()) s->IsSoundEnable = on;
  engine::Log::Info(std::string("Sound On:") + (on ? "True" : "False"));
}

void StartControl::PlayClickSound() {
  const Settings* s = Settings::control.get();
  if (s && s->IsSoundEnable)
    if (engine::AudioSource* click = ClickSound.get()) click->Play();
}

void StartControl::showPanels(bool start, bool pack, bool level) {
  if (engine::GameObject* p = StartUI.get()) p->SetActive(start);
  if (engine::GameObject* p = SelectPackUI.get()) p->SetActive(pack);
  if (engine::GameObject* p = SelectLevelUI.get()) p->SetActive(level);
}

void StartControl::ShowStartUI() {
  showPanels(true, false, false);
  AdControl::ShowBanner();
}

int StartControl::solvedInPack(std::int32_t pack) const {
  if (pack < 1 || pack > kPacks) return 0;
  int solved = 0;
  for (int i = 0; i < kLevelsPerPack; ++i)
    if (levelBestSteps2[static_cast<size_t>(pack - 1) * kLevelsPerPack + static_cast<size_t>(i)] > 0) ++solved;
  return solved;
}

void StartControl::ShowSelectPackUI() {
  showPanels(false, true, false);
  AdControl::ShowBanner();
  const std::array<engine::Ref<engine::Text>*, kPacks> counters{&CountEntrance, &CountEasy, &CountMedium, &CountHard,
                                                                &CountExtreme};
  for (int pack = 1; pack <= kPacks; ++pack)
    setText(*counters[static_cast<size_t>(pack - 1)], std::to_string(solvedInPack(pack)) + "/150");
  // Back to the top of the level list for the next pack. In this scene's layout the list's
  // top is where the content sits when its scroll list reads 1.
  if (engine::RectTransform* content = scrollContent.get()) {
    engine::Transform* parent = content->transform().parent();
    auto* scroll = parent ? parent->gameObject().GetComponent<engine::ScrollRect>() : nullptr;
    if (scroll)
      scroll->SetNormalizedPosition(1);
    else
      content->anchoredPosition = {0, 0};
  }
}

void StartControl::GoToSelectLevel(std::int32_t pack) {
  if (Settings* s = Settings::control.get()) s->SelectedPack = pack;
  ShowSelectLevelUI();
}

void StartControl::ShowSelectLevelUI() {
  AdControl::HideBanner();
  showPanels(false, false, true);
  const std::int32_t pack = selectedPack();
  // From Medium on most levels' hint tables are wide enough for the team of threads (Medium
  // 109 of 150, Hard 130, Extreme 146; Easy 13, Entrance none): made as the list opens, its
  // workers are ready by the tap in a browser, where they take a while to load.
  if (pack >= kFirstWidePack && pack <= kPacks) LevelControl::makeTeamAhead();
  if (pack >= 1 && pack <= kPacks) {
    setText(CountEasyHard_Level, Settings::getWording(20 + pack));
    setText(CountDimension_Level, kPackRange[static_cast<size_t>(pack - 1)]);
    setText(CountLevel, std::to_string(solvedInPack(pack)) + "/150");
  }
  StartRoutine(ShowLevels());
}

void StartControl::showLevels() { StartRoutine(ShowLevels()); }

engine::ScrollRect* StartControl::levelList() const {
  const engine::RectTransform* content = scrollContent.get();
  const engine::Transform* parent = content ? content->transform().parent() : nullptr;
  return parent ? parent->gameObject().GetComponent<engine::ScrollRect>() : nullptr;
}

std::optional<float> StartControl::listPosition() const {
  const engine::ScrollRect* list = levelList();
  if (!list) return std::nullopt;
  return list->normalizedPosition();
}

void StartControl::scrollToSlot(std::int32_t slot) {
  engine::ScrollRect* list = levelList();
  engine::RectTransform* content = scrollContent.get();
  const auto* view = list ? list->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!list || !content || !view || slot < 1 || slot > kLevelsPerPack) return;
  const auto& items = content->transform().children();
  if (static_cast<std::size_t>(slot) > items.size()) return;
  const auto* item = items[static_cast<std::size_t>(slot - 1)]->gameObject().GetComponent<engine::RectTransform>();
  if (!item) return;
  // Items hang from the content's top: their y is minus the distance of their centre from it.
  const float range = content->rect().height - view->rect().height;
  if (range <= 0) return;
  const float fromTop = -item->anchoredPosition.y - view->rect().height / 2;
  list->SetNormalizedPosition(1 - std::clamp(fromTop, 0.0f, range) / range);
}

void StartControl::showListPosition() {
  engine::RectTransform* thumb = scrollThumb.get();
  const auto position = listPosition();
  if (!thumb || !position) return;
  const auto* track = thumb->transform().parent();
  const auto* trackRect = track ? track->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!trackRect) return;
  // The thumb hangs from the track's top and runs down it as the list runs down.
  thumb->anchoredPosition.y = -(1 - *position) * (trackRect->rect().height - thumb->rect().height);
}

engine::Routine StartControl::ShowLevels() {
  const std::int32_t pack = selectedPack();
  const int first = pack >= 1 && pack <= kPacks ? (pack - 1) * kLevelsPerPack : 0;
  const std::array<const std::string*, kPacks> backgrounds{&UnLockPack1, &UnLockPack2, &UnLockPack3, &UnLockPack4,
                                                           &UnLockPack5};
  const std::string unsolved = *backgrounds[static_cast<size_t>(first / kLevelsPerPack)];
  for (int i = 0; i < kLevelsPerPack; ++i) {
    if (engine::GameObject* item = gameObject().world().Find("Level (" + std::to_string(i + 1) + ")")) {
      const int level = first + i + 1;
      if (auto* number = item->GetComponentInChildren<engine::Text>()) number->text = std::to_string(level);
      std::vector<engine::Image*> images;
      collectImages(*item, images);
      // Background, level picture, solved mark, stars: what the scene puts on each item.
      if (images.size() >= 4) {
        const std::string picture = "LevelImages/Level" + std::to_string(level);
        const bool found = engine::Resources::PicturePath(picture).has_value();
        images[1]->picture = found ? picture : std::string();
        // Without its picture the slot shows as a dim, empty frame rather than a flat patch.
        images[1]->color = found ? engine::Color{} : kEmptyPicture;
        const std::int32_t best = levelBestSteps2[static_cast<size_t>(level - 1)];
        if (best == 0) {
          images[0]->picture = unsolved;
          images[2]->picture = BlankImage;
          images[3]->picture = BlankImage;
        } else {
          images[0]->picture = DonePack1;
          images[2]->picture = CheckImage;
          const std::array<const std::string*, 4> stars{&no_Star, &one_Star, &two_Star, &three_Star};
          const std::int32_t earned = levelStars2[static_cast<size_t>(level - 1)];
          if (earned >= 0 && earned <= 3) images[3]->picture = *stars[static_cast<size_t>(earned)];
        }
      }
    }
    co_await engine::WaitSeconds(0.001);  // in practice: the next frame
  }
}

void StartControl::StartLevel(std::int32_t levelnumber) {
  // One load at a time: a second press while the level scene loads would restart the load
  // and could change the chosen level under it.
  if (async) return;
  // A slot outside 1 to 150 names no level of the pack: it would start a level of another
  // pack, or read past the table.
  if (levelnumber < 1 || levelnumber > kLevelsPerPack) return;
  const std::int32_t pack = selectedPack();
  const std::int32_t level = pack >= 2 && pack <= kPacks ? levelnumber + (pack - 1) * kLevelsPerPack : levelnumber;
  if (levelBestSteps2[static_cast<size_t>(level - 1)] == -1) return;
  AdControl::HideBanner();
  PlayClickSound();
  if (Settings* s = Settings::control.get()) s->SelectedLevel = level;
  // The level's hint table, the longest work of its start, begins while its scene loads.
  LevelControl::startTableEarly(level);
  if (engine::GameObject* bar = StatusBar.get()) bar->SetActive(true);
  StartRoutine(LoadYourAsyncScene());
}

engine::Routine StartControl::LoadYourAsyncScene() {
  async = gameObject().world().LoadSceneAsync("Game");
  // The engine switches to the level scene when the load completes; this control goes with
  // the menu scene then.
  co_await engine::WaitUntil{[this] { return async->isDone; }};
}

std::string StartControl::screen() const {
  auto shown = [](const engine::Ref<engine::GameObject>& p) { return p && p->activeSelf(); };
  if (shown(SelectLevelUI)) return "level";
  if (shown(SelectPackUI)) return "pack";
  if (shown(StartUI)) return "start";
  return "";
}

}  // namespace quillon
