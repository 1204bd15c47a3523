/** @file Builder of the level scene "Game": controller, piece templates, figure, camera, light, floor and switches. */
#include "scenes/GameScene.hpp"

#include <functional>
#include <string>
#include <utility>

#include "engine/Animator.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Camera.hpp"
#include "engine/Collider.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/FigureLook.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "game/LevelTarget.hpp"
#include "scenes/GameHud.hpp"

namespace quillon::scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace {

// The room's floor is lighter than the ground around it.
const Color kRoomFloor = Color::rgb(228, 222, 208);

void solidPiece(GameObject& o, const char* tag, const char* mesh, Color color, float size) {
  o.tag = tag;
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.color = color;
  o.AddComponent<engine::Collider>().size = {size, size, size};
}

engine::AudioSource& sound(World& world, GameObject& owner, const char* name, const char* clip, bool loop) {
  GameObject& o = world.Create(name, &owner.transform());
  auto& s = o.AddComponent<engine::AudioSource>();
  s.clip = clip;
  s.loop = loop;
  return s;
}

/// A switch on the canvas: a box with a check mark child shown while it is on.
engine::Toggle& makeSwitch(World& world, engine::Transform& parent, const char* name, const char* caption,
                           Vec2 position, std::function<void()> onChange) {
  GameObject& o = world.Create(name, &parent);
  o.AddComponent<engine::RectTransform>().place({0, 1}, position, {90, 90});
  o.AddComponent<engine::Image>().color = Color::rgb(250, 250, 250, 230);
  GameObject& mark = world.Create(std::string(name) + "Check", &o.transform());
  mark.AddComponent<engine::RectTransform>().place({0.5f, 0.5f}, {}, {60, 60});
  auto& markImage = mark.AddComponent<engine::Image>();
  markImage.color = Color::rgb(70, 160, 90);
  markImage.raycastTarget = false;
  GameObject& label = world.Create(std::string(name) + "Label", &o.transform());
  label.AddComponent<engine::RectTransform>().place({0.5f, 0}, {0, -30}, {200, 50});
  auto& text = label.AddComponent<engine::Text>();
  text.text = caption;
  text.fontSize = 30;
  auto& toggle = o.AddComponent<engine::Toggle>();
  toggle.graphic = &mark;
  toggle.SetIsOnWithoutNotify(true);
  toggle.onValueChanged.push_back([onChange = std::move(onChange)](bool) { onChange(); });
  return toggle;
}

/// The 3D switch shows the chosen view at once. A board built while the 2D view was shown
/// left `camPosition` from an older board, so turning 3D on works the position out again
/// for the board that stands, once the camera is back in perspective.
void applyViewSwitch() {
  LevelControl* control = LevelControl::control.get();
  if (!control) return;
  control->CheckIs3DMode();
  const engine::Toggle* toggle = control->enable3DTog.get();
  if (toggle && toggle->isOn()) {
    control->setupCamera();
    control->CheckIs3DMode();
  }
}

}  // namespace

engine::Prefab wallPrefab() {
  return {"Wall", [](GameObject& o) {
            solidPiece(o, "wall", "wall", Color::rgb(120, 110, 130), 2.0f);
            o.GetComponent<engine::MeshRenderer>()->batched = true;
          }};
}

engine::Prefab boxPrefab() {
  return {"Box", [](GameObject& o) {
            solidPiece(o, "box", "box", Color::rgb(205, 150, 80), 1.8f);
            o.GetComponent<engine::MeshRenderer>()->contactShadow = 1.15f;
            o.AddComponent<engine::Rigidbody>();
          }};
}

engine::Prefab targetPrefab() {
  return {"Target", [](GameObject& o) {
            o.tag = "target";
            auto& r = o.AddComponent<engine::MeshRenderer>();
            r.mesh = "target";
            r.color = Color::rgb(90, 200, 120);
            r.batched = true;
            r.blended = true;
            auto& volume = o.AddComponent<engine::Collider>();
            volume.size = {0.4f, 0.4f, 0.4f};
            volume.isTrigger = true;
            o.AddComponent<LevelTarget>();
          }};
}

engine::Prefab roomTilePrefab() {
  return {"RoomTile", [](GameObject& o) {
            o.tag = "room";
            auto& r = o.AddComponent<engine::MeshRenderer>();
            r.mesh = "floor";
            r.color = kRoomFloor;
            r.batched = true;
            o.transform().setLocalScale({2, 1, 2});
          }};
}

void buildGameScene(World& world) {
  GameObject& controlObject = world.Create("LevelControl");
  auto& control = controlObject.AddComponent<LevelControl>();
  control.Wall = wallPrefab();
  control.Box = boxPrefab();
  control.Target = targetPrefab();
  control.RoomTile = roomTilePrefab();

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

  GameObject& canvasObject = world.Create("Canvas");
  canvasObject.AddComponent<engine::Canvas>();
  canvasObject.AddComponent<engine::RectTransform>().stretch();
  engine::Transform& canvas = canvasObject.transform();
  // The view starts in 3D each time the scene is entered; the switches are not saved.
  control.enable3DTog = &makeSwitch(world, canvas, "enable3DTog", "3D", {80, -80}, applyViewSwitch);
  control.enableMusicTog = &makeSwitch(world, canvas, "enableMusicTog", "Music", {200, -80}, [] {
    if (LevelControl* c = LevelControl::control.get()) c->CheckMusicEnable();
  });
  control.enableSoundTog = &makeSwitch(world, canvas, "enableSoundTog", "Sound", {320, -80}, [] {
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
