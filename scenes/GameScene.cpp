/** @file Builder of the level scene "Game": controller, figure, camera, light, floor and switches. */
#include "scenes/GameScene.hpp"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/Animator.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Camera.hpp"
#include "engine/Mesh.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/BoardBuilder.hpp"
#include "game/FigureLook.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "scenes/GameHud.hpp"
#include "scenes/UiKit.hpp"
#include "settings/Settings.hpp"

namespace quillon::scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace {

constexpr const char* kArrowHeadMesh = "hintArrowHead";

/// The hint arrow's head: a flat wedge of unit size whose tip points along +z, at z = 0.5, with
/// its back edge from x = -0.5 to 0.5 at z = -0.5; flat faces, each with its own normal.
engine::Mesh arrowHead() {
  const Vec3 tipTop{0, 0.5f, 0.5f}, tipBottom{0, -0.5f, 0.5f};
  const Vec3 leftTop{-0.5f, 0.5f, -0.5f}, leftBottom{-0.5f, -0.5f, -0.5f};
  const Vec3 rightTop{0.5f, 0.5f, -0.5f}, rightBottom{0.5f, -0.5f, -0.5f};
  const float side = 0.8944272f, ahead = 0.4472136f;  // the slanted sides' normals: (2, 0, 1) normalised
  engine::Mesh m;
  const auto face = [&m](std::initializer_list<Vec3> corners, Vec3 normal) {
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& c : corners) {
      m.vertices.push_back(c);
      m.normals.push_back(normal);
      m.uv.push_back({});
    }
    // A fan over the corners, counter-clockwise seen from outside.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
      m.triangles.insert(m.triangles.end(), {first, first + i, first + i + 1});
  };
  face({tipTop, rightTop, leftTop}, {0, 1, 0});
  face({tipBottom, leftBottom, rightBottom}, {0, -1, 0});
  face({tipTop, tipBottom, rightBottom, rightTop}, {side, 0, ahead});
  face({leftTop, leftBottom, tipBottom, tipTop}, {-side, 0, ahead});
  face({rightTop, rightBottom, leftBottom, leftTop}, {0, 0, -1});
  return m;
}

engine::AudioSource& sound(World& world, GameObject& owner, const char* name, const char* clip, bool loop) {
  GameObject& o = world.Create(name, &owner.transform());
  auto& s = o.AddComponent<engine::AudioSource>();
  s.clip = clip;
  s.loop = loop;
  return s;
}

/// Size of a switch: a pill-shaped track with a round knob.
const Vec2 kSwitchSize{140, 70};

/// A round knob at the left or right end of a switch's track.
void switchKnob(World& world, engine::Transform& track, const std::string& name, bool right) {
  const float inset = kSwitchSize.y / 2;
  GameObject& knob = UiKit::node(world, track, name, {right ? 1.0f : 0.0f, 0.5f}, {right ? -inset : inset, 0},
                                 {kSwitchSize.y - 12, kSwitchSize.y - 12});
  UiKit::backdrop(knob, Color::rgb(250, 250, 250), (kSwitchSize.y - 12) / 2).raycastTarget = false;
}

/// A switch on the canvas, drawn as one: off, a grey track with its knob on the left; on, the
/// child "<name>Check" covers it with a green track and the knob on the right.
engine::Toggle& makeSwitch(World& world, engine::Transform& parent, const char* name, int captionKey, Vec2 position,
                           std::function<void()> onChange) {
  GameObject& o = UiKit::node(world, parent, name, {0, 1}, position, kSwitchSize);
  UiKit::backdrop(o, Color::rgb(120, 126, 140, 235), kSwitchSize.y / 2);
  switchKnob(world, o.transform(), std::string(name) + "KnobOff", false);
  GameObject& on = UiKit::node(world, o.transform(), std::string(name) + "Check", {0.5f, 0.5f}, {}, kSwitchSize);
  UiKit::backdrop(on, Color::rgb(70, 170, 95), kSwitchSize.y / 2).raycastTarget = false;
  switchKnob(world, on.transform(), std::string(name) + "KnobOn", true);
  UiKit::label(world, o.transform(), std::string(name) + "Label", {0.5f, 0}, {0, -30}, {200, 50}, {30},
               Settings::getWording(captionKey));
  auto& toggle = o.AddComponent<engine::Toggle>();
  toggle.graphic = &on;
  toggle.SetIsOnWithoutNotify(true);
  toggle.onValueChanged.push_back([onChange = std::move(onChange)](bool) { onChange(); });
  return toggle;
}

/// The 3D switch shows the chosen view at once. A board built while the 2D view was shown
/// left `camPosition` from an older board, so turning 3D on works the position out again
/// for the board that stands, once the camera is back in perspective.
///
/// The choice is kept for the rest of the run. During a completion the celebration owns the
/// camera: the choice waits for the next board.
void applyViewSwitch() {
  LevelControl* control = LevelControl::control.get();
  if (!control) return;
  const engine::Toggle* toggle = control->enable3DTog.get();
  if (Settings* s = Settings::control.get(); s && toggle) s->Is3DView = toggle->isOn();
  if (const LevelMove* figure = LevelMove::Instance.get(); figure && !figure->RunCompleted) return;
  control->CheckIs3DMode();
  if (toggle && toggle->isOn()) {
    control->setupCamera();
    control->CheckIs3DMode();
  }
}

/// The celebration's confetti: bursts of paper in bright colours that drift down and fade.
engine::ParticleSystem& confetti(World& world) {
  auto& c = world.Create("Confetti").AddComponent<engine::ParticleSystem>();
  c.playOnAwake = false;
  c.rateOverTime = 0;
  c.shape = engine::ParticleSystem::Shape::Sphere;
  c.startSpeed = {3, 6};
  c.startLifetime = {1.6f, 2.4f};
  c.startSize = {0.18f, 0.32f};
  c.gravity = {0, -3.5f, 0};
  c.drag = 0.9f;
  c.additive = false;
  c.maxParticles = 1200;
  c.startColors = {Color::rgb(255, 90, 80),   Color::rgb(255, 210, 90),  Color::rgb(120, 220, 255),
                   Color::rgb(170, 120, 255), Color::rgb(120, 255, 150), Color::rgb(255, 140, 220)};
  c.seed = 5;
  return c;
}

}  // namespace

void buildGameScene(World& world) {
  GameObject& controlObject = world.Create("LevelControl");
  auto& control = controlObject.AddComponent<LevelControl>();
  control.Wall = BoardBuilder::wallTemplate();
  control.Box = BoardBuilder::boxTemplate();
  control.Target = BoardBuilder::targetTemplate();
  control.RoomTile = BoardBuilder::roomTileTemplate();

  // The hint's arrow on the board, beside the figure; shown while a hint answers. The
  // controller stands it half a cell ahead of the figure and turns its +z the hinted way: a
  // shaft from the figure and a head whose tip ends at the edge of the next cell.
  if (!engine::Mesh::Find(kArrowHeadMesh)) engine::Mesh::Register(kArrowHeadMesh, arrowHead());
  GameObject& arrow = world.Create("HintArrow");
  const auto arrowPart = [&](const char* name, const char* mesh, Vec3 at, Vec3 size) {
    GameObject& part = world.Create(name, &arrow.transform());
    auto& look = part.AddComponent<engine::MeshRenderer>();
    look.mesh = mesh;
    look.color = Color::rgb(90, 170, 255);
    part.transform().setLocalPosition(at);
    part.transform().setLocalScale(size);
  };
  arrowPart("HintArrowShaft", "cube", {0, 0, -0.3f}, {0.4f, 0.12f, 1.2f});
  arrowPart("HintArrowHead", kArrowHeadMesh, {0, 0, 0.575f}, {0.9f, 0.12f, 0.75f});
  arrow.SetActive(false);
  control.HintArrow = &arrow;

  GameObject& player = world.Create("Player");
  player.tag = "Player";
  player.transform().setPosition({0, -100, 0});
  player.AddComponent<engine::MeshRenderer>().mesh = "figure";
  player.GetComponent<engine::MeshRenderer>()->contactShadow = 0.55f;
  player.AddComponent<engine::Animator>();
  player.AddComponent<FigureLook>();
  auto& figure = player.AddComponent<LevelMove>();
  figure.SoundMoveBox = &sound(world, player, "SoundMoveBox", "MoveBox", false);
  figure.SoundLevelCompleted = &sound(world, player, "SoundLevelCompleted", "LevelCompleted", false);
  figure.SoundEnterLevel = &sound(world, player, "SoundEnterLevel", "EnterLevel", false);
  figure.LevelMusic = &sound(world, player, "LevelMusic", "LevelMusic", true);
  figure.SoundFireworkBang = &sound(world, player, "SoundFireworkBang", "FireworkBang", false);
  figure.SoundFireworkCrackle = &sound(world, player, "SoundFireworkCrackle", "FireworkCrackle1", false);
  figure.Confetti = &confetti(world);

  GameObject& camera = world.Create("Main Camera");
  auto& cam = camera.AddComponent<engine::Camera>();
  cam.orthographic = false;
  cam.fieldOfView = 60;
  cam.nearClip = 0.3f;
  cam.farClip = 200;
  camera.transform().setPosition({0, -90.2f, -3.4f});
  camera.transform().setEulerAngles({70, 0, 0});

  GameObject& light = world.Create("Directional light");
  light.AddComponent<engine::Light>().intensity = 1;
  light.transform().setEulerAngles({50, -30, 0});

  // The floor lies under the pieces (2-unit blocks centred on the board plane at -100).
  GameObject& floor = world.Create("Floor");
  floor.AddComponent<engine::MeshRenderer>().mesh = "floor";
  floor.transform().setPosition({0, -101, 0});
  floor.transform().setLocalScale({80, 1, 80});

  engine::Transform& canvas = UiKit::canvas(world);
  // The level start sets the switches from the settings object (the 3D view at first).
  control.enable3DTog = &makeSwitch(world, canvas, "enable3DTog", WordingKey::View3D, {100, -70}, applyViewSwitch);
  control.enableMusicTog = &makeSwitch(world, canvas, "enableMusicTog", WordingKey::Music, {200, -80}, [] {
    if (LevelControl* c = LevelControl::control.get()) c->CheckMusicEnable();
  });
  control.enableSoundTog = &makeSwitch(world, canvas, "enableSoundTog", WordingKey::Sound, {320, -80}, [] {
    if (LevelControl* c = LevelControl::control.get()) c->CheckSoundEnable();
  });

  buildLevelHud(world, control, canvas);
}

// "Game3D" is the same level scene under the name the paged level chooser loads.
void registerGameScene() {
  World::RegisterScene("Game", buildGameScene);
  World::RegisterScene("Game3D", buildGameScene);
}

}  // namespace quillon::scenes
