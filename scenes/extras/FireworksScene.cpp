/** @file The fireworks demo: rockets that rise, burst into sparks and crackle, with their sounds. */
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ParticleSystem.hpp"
#include "extras/ParticleSystemSound.hpp"
#include "extras/SoundController.hpp"
#include "scenes/extras/ExtraScenes.hpp"
#include "scenes/extras/ExtrasStage.hpp"
#include "settings/Settings.hpp"

namespace quillon::extras {

using engine::Color;

// Two linked particle systems make the show: rockets are emitted steadily, and each one's death
// triggers a burst in the spark system, which emits nothing by itself. The sound component sits on
// the rockets' object, next to the system it accompanies. Two buttons act on the running scene,
// one flipping the sound setting and one adding a rocket.
void buildFireworksScene(engine::World& world) {
  ExtrasStage stage(world, {0, 9, -34}, {-8, 0, 0});
  stage.camera().fieldOfView = 55;
  stage.camera().background = Color::rgb(6, 8, 22);
  auto& settings = world.Create("Settings").AddComponent<Settings>();
  world.Create("SoundController").AddComponent<SoundController>();

  engine::GameObject& ground = world.Create("Ground");
  ground.transform().setLocalScale({80, 1, 30});
  auto& floor = ground.AddComponent<engine::MeshRenderer>();
  floor.mesh = "floor";
  floor.color = Color::rgb(20, 26, 30);

  // The sparks: a burst where each rocket dies, in the rocket's colour, slowing and fading.
  engine::GameObject& sparksObject = world.Create("Sparks");
  auto& sparks = sparksObject.AddComponent<engine::ParticleSystem>();
  // With this and the zero rate below, sparks come from rocket deaths alone; otherwise the system
  // would also emit at its own position.
  sparks.playOnAwake = false;
  sparks.rateOverTime = 0;
  sparks.shape = engine::ParticleSystem::Shape::Sphere;
  sparks.startSpeed = {5, 8};
  sparks.startLifetime = {1.0f, 1.6f};
  sparks.startSize = {0.6f, 0.9f};
  sparks.gravity = {0, -3, 0};
  sparks.drag = 0.8f;
  sparks.endSizeFactor = 0.3f;
  // Room for about 44 full bursts of 90 at once. The automatic launches need far less: 0.9 * 90 =
  // 81 sparks a second, each living at most 1.6 seconds.
  sparks.maxParticles = 4000;
  sparks.seed = 11;

  // The rockets: launched from the ground, slowing as they climb; each bursts where it dies.
  engine::GameObject& fx = world.Create("Fireworks");
  auto& rockets = fx.AddComponent<engine::ParticleSystem>();
  rockets.rateOverTime = 0.9f;
  rockets.coneAngle = 14;
  rockets.startSpeed = {17, 21};
  // Shorter than the climb: a rocket fired straight up at 17 would peak after 17 / 9.8, about 1.73
  // seconds, so it bursts while still rising.
  rockets.startLifetime = {1.2f, 1.7f};
  rockets.startSize = {0.7f, 0.7f};
  rockets.gravity = {0, -9.8f, 0};
  rockets.fadeOut = false;
  rockets.startColors = {Color::rgb(255, 90, 80), Color::rgb(255, 210, 90), Color::rgb(120, 220, 255),
                         Color::rgb(170, 120, 255), Color::rgb(120, 255, 150), Color::rgb(255, 140, 220)};
  // The spark system has to exist before this link is made, hence its place ahead of the rockets.
  rockets.subEmitterOnDeath = &sparks;
  rockets.subEmitterCount = 90;
  rockets.seed = 7;
  auto& sound = fx.AddComponent<ParticleSystemSound>();
  sound._shootSound = {"FireworkLaunch"};
  sound._explosionSound = {"FireworkBang"};
  sound._crackleSound = {"FireworkCrackle1", "FireworkCrackle2"};

  stage.label("Title", {960, -60}, {1200, 80}, 48, "Firework sounds");
  // The button callbacks outlive this function, so they hold Refs and test them on each press
  // instead of keeping plain references.
  engine::Ref<Settings> s = &settings;
  // This starting text has to agree with the initial IsSoundEnable, because the label is rewritten
  // only when the button is pressed.
  engine::Text& state = stage.label("SoundState", {1150, -170}, {600, 60}, 32, "Sound on");
  engine::Ref<engine::Text> stateRef = &state;
  stage.button("SoundToggle", "Sound on/off", [s, stateRef] {
    if (Settings* set = s.get()) {
      set->IsSoundEnable = !set->IsSoundEnable;
      if (engine::Text* t = stateRef.get()) t->text = set->IsSoundEnable ? "Sound on" : "Sound off";
    }
  });
  engine::Ref<engine::ParticleSystem> r = &rockets;
  stage.button("Launch", "Launch a rocket", [r] {
    // Adds one rocket on top of the automatic ones; it comes from the same system, so it bursts in
    // the same way.
    if (auto* p = r.get()) p->Emit(1);
  });
}

}  // namespace quillon::extras
