/** @file Builder of the menu scene "Start": start, pack and level screens, the level list, the loading bar and the
 * dancing figure. */
#include "scenes/StartScene.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "ads/AdControl.hpp"
#include "ads/ConsentManager.hpp"
#include "engine/Animator.hpp"
#include "engine/Application.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Camera.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/Resources.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/FigureLook.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelInPlay.hpp"
#include "game/PackLevelSource.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/UiKit.hpp"
#include "screens/StartControl.hpp"
#include "screens/StartLevel.hpp"
#include "screens/setLevelNumber.hpp"
#include "settings/Settings.hpp"

namespace quillon::scenes {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::World;

namespace {

// Builds the menu as a tree of scene objects, hands references to them to a StartControl, and
// decides whether the program opens on that menu or in a level. buildStartScene creates the
// control first, because the panel builders store what they make in its fields. Presses travel the
// other way: a listener looks up the live StartControl and calls an operation on it. enterGame
// tries the level left in play and falls back to enterMenu; both paths register the scenes before
// loading one. The Settings object carries the chosen level, which gameScenePreload reads to pick
// the files for the level scene.
constexpr int kColumns = 6;
constexpr float kCell = 270;  // level item pitch in the list, canvas units
// Items stand 270 apart, so a size of 250 leaves a gap of 20 between neighbours.
constexpr float kItem = 250;

const Color kInk = Color::rgb(255, 255, 255);
const Color kSoft = Color::rgb(196, 204, 222);
const Color kGold = Color::rgb(245, 197, 24);
const Color kButton = Color::rgb(52, 60, 84, 240);
const Color kGo = Color::rgb(46, 160, 90);
// At 215 of 255 this is not quite opaque, so the figure still shows behind the pack screen.
const Color kShade = Color::rgb(14, 18, 32, 215);

// Operations are reached through the live registration, so a control pressed after the
// menu scene has gone does nothing.
void withControl(const std::function<void(StartControl&)>& fn) {
  if (StartControl* c = StartControl::control.get()) fn(*c);
}

engine::Text& label(World& world, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                    float fontSize, const std::string& text = {}, Color color = kInk, bool bold = false) {
  // The three look values become a UiKit::TextStyle; the alignment is not passed on, so labels
  // made here are centred.
  return UiKit::label(world, parent, name, anchor, position, size, {fontSize, color, bold}, text);
}

// A rounded button; every button also plays the click, as the menu's buttons do.
engine::Button& button(World& world, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                       Color color, std::function<void(StartControl&)> onClick) {
  // The corner radius follows the shorter side: the 560 by 150 start button gets 150 * 0.22 = 33.
  engine::Button& b =
      UiKit::button(world, parent, name, anchor, position, size, color, std::min(size.x, size.y) * 0.22f);
  // The action moves into the listener and lives as long as it does. No control is captured; the
  // one registered at the moment of the press is used.
  b.AddListener([fn = std::move(onClick)] {
    withControl([&](StartControl& c) {
      // The click comes before the action, which can switch to another screen.
      c.PlayClickSound();
      fn(c);
    });
  });
  return b;
}

engine::Button& backButton(World& world, Transform& parent, const std::string& name,
                           std::function<void(StartControl&)> onClick) {
  // Anchored to the parent's top left corner, then moved right and down from it. The sound switch
  // takes the same place and size on the start panel.
  engine::Button& b = button(world, parent, name, {0, 1}, {110, -100}, {130, 110}, kButton, std::move(onClick));
  UiKit::picture(world, b.transform(), name + "Arrow", {0.5f, 0.5f}, {}, {80, 80}, "BackArrow");
  return b;
}

// ---- The 3D part: the figure dancing on a patch of floor among a few boxes ------------------

void buildStage(World& world, StartControl& control) {
  GameObject& camera = world.Create("Main Camera");
  auto& cam = camera.AddComponent<engine::Camera>();
  cam.fieldOfView = 40;
  cam.background = Color::rgb(22, 28, 48);
  // The camera is not turned sideways, so the figure at x 1.6 stands 1.6 - (-2.4) = 4 units beside
  // its line of sight. That keeps it clear of the start screen's texts, which are anchored at 0.3
  // of the width.
  camera.transform().setPosition({-2.4f, 2.6f, -9.5f});
  camera.transform().setEulerAngles({12, 0, 0});

  GameObject& light = world.Create("Directional light");
  light.AddComponent<engine::Light>().intensity = 1.1f;
  light.transform().setEulerAngles({50, -30, 0});

  GameObject& floor = world.Create("Floor");
  floor.AddComponent<engine::MeshRenderer>().mesh = "floor";
  floor.transform().setPosition({0, -1, 0});
  floor.transform().setLocalScale({30, 1, 30});

  // A box beside the figure, one on its target behind, and a wall piece: the game at a glance.
  // The crate on its target shows the solved look, in the target ring's own colour.
  struct Piece {
    const char* name;
    const char* mesh;
    engine::Vec3 at;
    float shadow = 0;
    // Becomes the renderer's `batched` flag; the two boxes set it to false, the target and the
    // walls keep true.
    bool still = true;
    // Becomes the renderer's `blended` flag, set for the flat target mark.
    bool mark = false;
    float highlight = 0;
  };
  const Color ring = Color::rgb(255, 86, 110);
  // The target and the box on it share the position {5.4, 0, 5.5}, so move them together. The
  // walls give just name, mesh and place and take the defaults for the rest.
  const std::array<Piece, 5> pieces{{{"MenuBox", "box", {4.3f, 0, 3.0f}, 1.15f, false},
                                     {"MenuTarget", "target", {5.4f, 0, 5.5f}, 0, true, true},
                                     {"MenuBoxOnTarget", "box", {5.4f, 0, 5.5f}, 1.15f, false, false, 1},
                                     {"MenuWall1", "wall", {0.2f, 0, 6.5f}},
                                     {"MenuWall2", "wall", {2.2f, 0, 6.5f}}}};
  for (const Piece& p : pieces) {
    GameObject& o = world.Create(p.name);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = p.mesh;
    r.contactShadow = p.shadow;
    r.batched = p.still;
    r.blended = p.mark;
    r.highlight = p.highlight;
    // Each piece gets the colour, but the highlight strength above is 0 for all except
    // MenuBoxOnTarget.
    r.highlightColor = ring;
    o.transform().setPosition(p.at);
  }

  GameObject& player = world.Create("Player");
  player.tag = "Player";
  player.AddComponent<engine::MeshRenderer>().mesh = "figure";
  player.GetComponent<engine::MeshRenderer>()->contactShadow = 0.55f;
  player.AddComponent<engine::Animator>();
  player.AddComponent<FigureLook>();
  player.transform().setPosition({1.6f, 0, 1.5f});
  player.transform().setEulerAngles({0, 200, 0});  // turned to the camera, a little aside
  control.Player = &player;
}

// ---- Start screen ---------------------------------------------------------------------------

void buildStartPanel(World& world, Transform& canvas, StartControl& control) {
  GameObject& panel = UiKit::stretched(world, canvas, "StartUI");
  control.StartUI = &panel;
  Transform& p = panel.transform();
  // Title, start caption and language line start empty and are reached through the control's
  // fields. The tagline gets its wording once, here, and the control receives no reference to it.
  control.StartTitle = &label(world, p, "StartTitle", {0.3f, 0.5f}, {0, 250}, {1000, 220}, 170, "", kGold, true);
  label(world, p, "StartTagline", {0.3f, 0.5f}, {0, 110}, {1000, 70}, 46, Settings::getWording(27), kSoft);
  // The button shows no words of its own; startText below is a child label, so it moves and hides
  // with the button.
  engine::Button& start = button(world, p, "StartButton", {0.3f, 0.5f}, {0, -80}, {560, 150}, kGo,
                                 [](StartControl& c) { c.ShowSelectPackUI(); });
  control.startText = &label(world, start.transform(), "startText", {0.5f, 0.5f}, {}, {540, 140}, 72, "", kInk, true);
  control.Language = &label(world, p, "Language", {0.3f, 0.5f}, {0, -230}, {700, 60}, 40, "", kSoft);

  // The sound switch: a dim speaker always, the bright one while sound is on.
  GameObject& sound = UiKit::node(world, p, "SoundToggle", {0, 1}, {110, -100}, {130, 110});
  UiKit::backdrop(sound, kButton, 24);
  UiKit::picture(world, sound.transform(), "SoundMuted", {0.5f, 0.5f}, {}, {80, 80}, "SoundIcon",
                 Color::rgb(110, 118, 140));
  // Made after the dim speaker, at the same place and size, so that it covers it. Neither picture
  // takes presses, which therefore reach the backdrop of the switch.
  engine::Image& on = UiKit::picture(world, sound.transform(), "SoundOn", {0.5f, 0.5f}, {}, {80, 80}, "SoundIcon");
  auto& toggle = sound.AddComponent<engine::Toggle>();
  toggle.graphic = &on.gameObject();
  // Set while no listener is attached yet, so building the switch cannot run CheckSoundSetting.
  toggle.SetIsOnWithoutNotify(true);
  // The new value is ignored here; CheckSoundSetting gets no argument, and the control has its own
  // reference to the toggle.
  toggle.onValueChanged.push_back([](bool) { withControl([](StartControl& c) { c.CheckSoundSetting(); }); });
  control.SoundSetting = &toggle;
}

// ---- Pack screen ----------------------------------------------------------------------------

void buildPackPanel(World& world, Transform& canvas, StartControl& control) {
  GameObject& panel = UiKit::stretched(world, canvas, "SelectPackUI");
  panel.AddComponent<engine::Image>().color = kShade;
  control.SelectPackUI = &panel;
  Transform& p = panel.transform();
  backButton(world, p, "BackToStart", [](StartControl& c) { c.ShowStartUI(); });
  control.SelectChallengeTitle =
      &label(world, p, "SelectChallengeTitle", {0.5f, 1}, {0, -110}, {1200, 120}, 92, "", kInk, true);

  // This table and the four below run in parallel: index k holds the entries of pack k + 1. A
  // change of order in one needs the same change in the others.
  const std::array<const char*, 5> backgrounds{"UnLockPack1", "UnLockPack2", "UnLockPack3", "UnLockPack4",
                                               "UnLockPack5"};
  const std::array<const char*, 5> ranges{"2~3", "3~4", "4~5", "5~6", ">=7"};
  // Pointers to the control's own fields, so that the loop can fill Pack1 to Pack5 by index; the
  // counters work the same way.
  const std::array<engine::Ref<engine::Text>*, 5> names{&control.Pack1, &control.Pack2, &control.Pack3, &control.Pack4,
                                                        &control.Pack5};
  const std::array<engine::Ref<engine::Text>*, 5> counters{
      &control.CountEntrance, &control.CountEasy, &control.CountMedium, &control.CountHard, &control.CountExtreme};
  const std::array<const char*, 5> counterNames{"CountEntrance", "CountEasy", "CountMedium", "CountHard",
                                                "CountExtreme"};
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i + 1);
    const auto k = static_cast<size_t>(i);
    // The cards are centred on the middle one: i = 0 stands at -700, i = 2 at 0 and i = 4 at 700.
    // With a width of 320 that leaves gaps of 30. The listener copies the pack number, counted
    // from 1, because i changes with the loop.
    engine::Button& card = button(world, p, "PackButton" + n, {0.5f, 0.5f}, {(static_cast<float>(i) - 2) * 350, -20},
                                  {320, 520}, Color{}, [pack = i + 1](StartControl& c) { c.GoToSelectLevel(pack); });
    // This is the backdrop that the button already has. It is reused for the pack's picture
    // instead of adding a second image.
    auto* back = card.gameObject().GetComponent<engine::Image>();
    back->picture = backgrounds[k];
    back->cornerRadius = 0;  // the picture has its own rounded corners
    Transform& t = card.transform();
    *names[k] = &label(world, t, "Pack" + n, {0.5f, 1}, {0, -70}, {300, 80}, 54, "", kInk, true);
    // The large digit is translucent, 90 of 255, so the card's picture shows through it.
    label(world, t, "PackNumber" + n, {0.5f, 0.5f}, {0, 70}, {300, 140}, 130, n, Color::rgb(255, 255, 255, 90), true);
    label(world, t, "PackRange" + n, {0.5f, 0.5f}, {0, -55}, {300, 60}, 44, ranges[k], kInk);
    *counters[k] = &label(world, t, counterNames[k], {0.5f, 0}, {0, 70}, {300, 80}, 56, "0/150", kInk, true);
  }
}

// ---- Level screen ---------------------------------------------------------------------------

void buildLevelItem(World& world, Transform& content, int slot) {
  // Slots count from 1 and fill rows of six from the top left. Slot 8 gives row 7 / 6 = 1 and
  // column 7 % 6 = 1, so its x is 135 + 270 = 405 and its y is -405; y is negative because rows
  // run down from the top anchor.
  const int row = (slot - 1) / kColumns, col = (slot - 1) % kColumns;
  GameObject& item = UiKit::node(
      world, content, "Level (" + std::to_string(slot) + ")", {0, 1},
      {kCell / 2 + static_cast<float>(col) * kCell, -(kCell / 2 + static_cast<float>(row) * kCell)}, {kItem, kItem});
  // The four pictures in the order the list's fill expects: background, level, mark, stars.
  auto& background = item.AddComponent<engine::Image>();
  background.picture = "UnLockPack1";
  // Created without a picture but in its final place, since the fill relies on the order of the
  // images. A new image put between these four would shift the ones after it.
  UiKit::picture(world, item.transform(), "Picture", {0.5f, 0.5f}, {0, 28}, {210, 150}, "", Color::rgb(10, 14, 28, 90));
  UiKit::picture(world, item.transform(), "Mark", {1, 1}, {-34, -34}, {60, 60}, "Blank");
  UiKit::picture(world, item.transform(), "Stars", {1, 0}, {-70, 36}, {124, 62}, "Blank");
  label(world, item.transform(), "number", {0, 0}, {62, 36}, {110, 60}, 48, std::to_string(slot), kInk, true);
  auto& b = item.AddComponent<engine::Button>();
  auto& start = item.AddComponent<StartLevel>();
  // The item can be destroyed while the button still holds this listener, hence the Ref and the
  // check. This button is not made by button() above, so the listener itself plays no click.
  b.AddListener([ref = engine::Ref<StartLevel>(&start)] {
    if (StartLevel* s = ref.get()) s->startLevel();
  });
  item.AddComponent<setLevelNumber>();
}

void buildLevelPanel(World& world, Transform& canvas, StartControl& control) {
  GameObject& panel = UiKit::stretched(world, canvas, "SelectLevelUI");
  // Opaque: the figure showed through at a few percent, not enough to see, yet its dance kept
  // the window redrawing behind the list; hidden, it costs nothing.
  panel.AddComponent<engine::Image>().color = Color::rgb(14, 18, 32);
  control.SelectLevelUI = &panel;
  Transform& p = panel.transform();
  backButton(world, p, "BackToPacks", [](StartControl& c) { c.ShowSelectPackUI(); });
  control.SelectLevelTitle = &label(world, p, "SelectLevelTitle", {0.5f, 1}, {0, -80}, {1000, 100}, 72, "", kInk, true);
  control.CountEasyHard_Level =
      &label(world, p, "CountEasyHard_Level", {0.5f, 1}, {-320, -170}, {420, 60}, 46, "", kGold, true);
  control.CountDimension_Level =
      &label(world, p, "CountDimension_Level", {0.5f, 1}, {0, -170}, {240, 60}, 46, "", kSoft);
  control.CountLevel = &label(world, p, "CountLevel", {0.5f, 1}, {320, -170}, {420, 60}, 46, "", kInk, true);
  control.DimensionText = &label(world, p, "DimensionText", {0.5f, 1}, {0, -220}, {240, 40}, 28, "", kSoft);

  // The height of 780 shows a little less than three rows of 270.
  GameObject& list = UiKit::node(world, p, "LevelList", {0.5f, 0.5f}, {-40, -110}, {kCell * kColumns + 40, 780});
  auto& scroll = list.AddComponent<engine::ScrollRect>();
  // Division rounded up, so that an incomplete last row would still get its space: (150 + 5) / 6 =
  // 25 rows.
  const int rows = (150 + kColumns - 1) / kColumns;
  // The height comes to 25 * 270 + 20 = 6770, far more than the list shows, and the scroll rect
  // moves this object.
  GameObject& content = UiKit::node(world, list.transform(), "LevelListContent", {0.5f, 1}, {0, 0},
                                    {kCell * kColumns, kCell * static_cast<float>(rows) + 20});
  auto* crt = content.GetComponent<engine::RectTransform>();
  // With the pivot on the top edge, position 0 puts the first row at the top of the list and the
  // rest hangs below it.
  crt->pivot = {0.5f, 1};
  scroll.content = &content;
  control.scrollContent = crt;
  // The whole grid of 150 is built once. The count must agree with the rows computed above and
  // with the 150 levels per pack in gameScenePreload.
  for (int slot = 1; slot <= 150; ++slot) buildLevelItem(world, content.transform(), slot);

  // Where the list stands: a thumb running down a track between the paging arrows.
  GameObject& track = UiKit::node(world, p, "LevelListTrack", {1, 0.5f}, {-80, -110}, {16, 200});
  track.AddComponent<engine::Image>().color = Color::rgb(255, 255, 255, 40);
  GameObject& thumb = UiKit::node(world, track.transform(), "LevelListThumb", {0.5f, 1}, {0, 0}, {16, 60});
  auto* thumbRect = thumb.GetComponent<engine::RectTransform>();
  // Also hung from its top edge: y 0 is the top of the track, and a thumb of 60 in a track of 200
  // has 140 to travel.
  thumbRect->pivot = {0.5f, 1};
  auto& thumbImage = thumb.AddComponent<engine::Image>();
  thumbImage.color = kGold;
  thumbImage.raycastTarget = false;
  control.scrollThumb = thumbRect;

  // Paging arrows beside the list: three rows a press, for mouse and touch alike.
  const engine::Ref<engine::ScrollRect> list_ = &scroll;
  // The number is the scroll direction: -1 towards the first rows, 1 towards the last.
  const std::array<std::pair<const char*, float>, 2> arrows{{{"ListUp", -1.0f}, {"ListDown", 1.0f}}};
  for (const auto& [name, step] : arrows) {
    const float direction = step;  // clang 14 cannot capture a structured binding
    // The direction also places the arrow: ListUp lands at -110 + 200 = 90 and ListDown at -310.
    // Both are 170 high, which leaves 15 between each and the ends of the track.
    engine::Button& b = button(world, p, name, {1, 0.5f}, {-80, -110 - direction * 200}, {110, 170}, kButton,
                               [list_, direction = direction](StartControl&) {
                                 // One press moves the list by 3 * 270 = 810 units.
                                 if (engine::ScrollRect* sr = list_.get()) sr->Scroll({0, direction * 3 * kCell});
                               });
    label(world, b.transform(), std::string(name) + "Caption", {0.5f, 0.5f}, {}, {110, 170}, 56,
          direction < 0 ? "\u25b2" : "\u25bc", kInk, true);
  }
}

void buildStatusBar(World& world, Transform& canvas, StartControl& control) {
  // The extra 20 in width leaves a margin of 10 on either side of a fill that is kStatusBarWidth
  // wide.
  GameObject& bar =
      UiKit::node(world, canvas, "StatusBar", {0.5f, 0}, {0, 80}, {StartControl::kStatusBarWidth + 20, 44});
  UiKit::backdrop(bar, Color::rgb(10, 12, 22, 230), 22);
  GameObject& fill = UiKit::node(world, bar.transform(), "StatusPrecess", {0, 0.5f}, {10, 0}, {0, 28});
  auto* rt = fill.GetComponent<engine::RectTransform>();
  // The pivot on the left edge keeps that edge at x 10, so a growing width extends the fill to the
  // right from its initial 0.
  rt->pivot = {0, 0.5f};
  auto& f = fill.AddComponent<engine::Image>();
  f.color = kGold;
  f.cornerRadius = 14;
  f.raycastTarget = false;
  // Hidden together with its fill until something switches it on. It hangs on the canvas and not
  // on a panel, so hiding a panel leaves it alone.
  bar.SetActive(false);
  control.StatusBar = &bar;
  control.StatusPrecess = rt;
}

}  // namespace

// The start, pack and level panels are all left active here; choosing the visible one is not done
// by the builders.
void buildStartScene(World& world) {
  // The three that survive scene loads; their copies made by later loads of this scene
  // destroy themselves when they wake.
  world.Create("Settings").AddComponent<Settings>();
  world.Create("AdControl").AddComponent<AdControl>();
  world.Create("ConsentManager").AddComponent<ConsentManager>();

  // Must exist before the stage and the panels, whose builders write into its fields.
  GameObject& controlObject = world.Create("StartControl");
  auto& control = controlObject.AddComponent<StartControl>();
  // These are resource names, not loaded pictures; they have to match the names of the picture
  // files.
  control.CheckImage = "CheckMark";
  control.BlankImage = "Blank";
  control.no_Star = "NoStar";
  control.one_Star = "OneStar";
  control.two_Star = "TwoStars";
  control.three_Star = "ThreeStars";
  control.LockGrayBG = "LockGrayBG";
  control.UnLockPack1 = "UnLockPack1";
  control.UnLockPack2 = "UnLockPack2";
  control.UnLockPack3 = "UnLockPack3";
  control.UnLockPack4 = "UnLockPack4";
  control.UnLockPack5 = "UnLockPack5";
  control.DonePack1 = "DonePack1";
  auto& click = controlObject.AddComponent<engine::AudioSource>();
  click.clip = "Click";
  control.ClickSound = &click;

  buildStage(world, control);

  Transform& canvas = UiKit::canvas(world);
  buildStartPanel(world, canvas, control);
  buildPackPanel(world, canvas, control);
  buildLevelPanel(world, canvas, control);
  buildStatusBar(world, canvas, control);
}

// Works out the list at the time of the call, so it follows the level and the language chosen by
// then. Files that are not found are left out without a message.
std::vector<std::filesystem::path> gameScenePreload() {
  std::vector<std::filesystem::path> files;
  auto add = [&](const std::optional<std::filesystem::path>& p) {
    if (p) files.push_back(*p);
  };
  // In pack order, 150 levels each: level 150 gives 149 / 150 = 0, Entrance, and level 151 gives
  // 1, Easy.
  static const std::array<const char*, 5> kPacks{"Entrance", "Easy", "Medium", "Hard", "Extreme"};
  const Settings* s = Settings::control.get();
  // Without a settings object the first level is assumed, which selects the Entrance pack.
  const int level = s ? s->SelectedLevel : 1;
  // Guards the index: 750 gives 4, the last entry, and 751 would give 5. For a level outside the
  // range the pack file is skipped, while pictures and sounds are still listed.
  if (level >= 1 && level <= 750)
    add(engine::Resources::FindFile(kPacks[static_cast<size_t>((level - 1) / 150)], ".txt"));
  for (const char* picture : {"NoStar", "OneStar", "TwoStars", "ThreeStars", "DiamondPlusOne"})
    add(engine::Resources::PicturePath(picture));
  // The wording is used as a picture name here, so each language can name its own picture.
  add(engine::Resources::PicturePath(Settings::getWording(14)));
  for (const char* sound : {"MoveBox", "LevelCompleted", "EnterLevel", "LevelMusic"})
    add(engine::Resources::FindFile(sound, ".wav"));
  return files;
}

void enterMenu(World& world) {
  registerStartScene();
  world.LoadSceneNow("Start");
}

void enterLevel(World& world, int level) {
  // The level has to be stored before the load below, because the level scene starts from the
  // settings object.
  GameObject& settingsObject = world.Create("Settings");
  settingsObject.AddComponent<Settings>().SelectedLevel = level;
  // Leaving the level goes to the menu, as in the game started from it.
  registerStartScene();
  world.LoadSceneNow("Game");
}

void enterGame(World& world) {
  // Set before either way in, so it holds for a resumed level and for one chosen in the menu.
  LevelControl::keepsLevelInPlay = true;
  if (auto record = LevelInPlay::take(engine::Application::persistentDataPath())) {
    // The menu offers the built-in packs: a collection's level comes back only with its file.
    ChallengeData::LevelArray bestSteps{}, stars{}, bestMoves{};
    // The source works on the three local arrays, which start empty; it is needed just for the
    // check that follows and ends with this block.
    const PackLevelSource packs(bestSteps, stars, bestMoves);
    // An empty answer means that the record fits; otherwise the text is the reason, which goes to
    // the log, and control falls through to the menu.
    if (const std::string why = record->misfitIn(packs, LevelInPlay::kPacks); !why.empty()) {
      engine::Log::Error("The level in play is not taken back: " + why + "; the game opens on the menu");
    } else {
      // Copied first, because the record is moved away on the next line.
      const int level = record->level;
      // Handed over before enterLevel, which loads the scene at once; set later, it would miss
      // that load.
      LevelControl::resume = std::move(record);
      enterLevel(world, level);
      return;
    }
  }
  enterMenu(world);
}

void registerStartScene() {
  World::RegisterScene("Start", buildStartScene);
  registerGameScene();
  // Passes the function, not its result: the level is not known yet when the scenes are
  // registered.
  World::SetScenePreload("Game", gameScenePreload);
}

}  // namespace quillon::scenes
