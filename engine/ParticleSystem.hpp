/** @file A particle emitter on a scene object: what it emits, how particles move, and the live particles to draw. */
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

namespace quillon::engine {

/** One live particle. Everything is in world space, so a moving emitter leaves its particles behind. */
struct Particle {
  Vec3 position{};
  Vec3 velocity{};  ///< world units per second
  Color color{};    ///< colour now (the start colour, its alpha faded over life when `fadeOut`)
  Color startColor{};
  float size = 1;  ///< width now, world units
  float startSize = 1;
  float remainingLifetime = 1;  ///< seconds left; the particle goes in the step that takes this below 0
  float startLifetime = 1;      ///< seconds it was born with
};

/** A range a value is drawn from, uniformly; min == max gives that value. */
struct MinMaxFloat {
  float min = 1;
  float max = 1;
};

/**
 * Emits particles from its object's position and moves them once per frame (in Update).
 * A looping emitter emits `rateOverTime` particles a second while playing; `Emit` adds some at
 * once. A particle dies in the step that uses up its lifetime; when `subEmitterOnDeath` is
 * set, that system then emits `subEmitterCount` particles where it died (a firework's burst).
 *
 * Timing within a frame, which the firework sounds rely on: particles emitted during a step
 * are spread over it, so in the frame it appears a particle has a remaining lifetime of at
 * least its start lifetime minus the frame time, and in every later frame strictly less. In
 * the last frame it is seen its remaining lifetime is below the frame time, and in no
 * earlier frame.
 *
 * Drawing: every active system's `particles()` are drawn as camera-facing squares (a soft
 * round spot in the window) of side `size` at `position` in `color`, blended additively when
 * `additive` is set (fire, sparks) else over what lies behind. Headless nothing is drawn.
 *
 * Random draws come from the system's own generator seeded with `seed` (when it starts), so a
 * headless run is the same every time. `playOnAwake` is read when it wakes and again when it
 * starts (a Play call in between wins).
 */
class ParticleSystem : public Component {
 public:
  enum class Shape {
    Cone,    ///< within `coneAngle` degrees of the object's up axis
    Sphere,  ///< any direction
  };

  bool playOnAwake = true;
  float rateOverTime = 10;  ///< particles per second while playing
  int maxParticles = 1000;
  MinMaxFloat startLifetime{5, 5};
  MinMaxFloat startSpeed{5, 5};
  MinMaxFloat startSize{1, 1};
  /** Each particle takes one of these at random (white when empty). */
  std::vector<Color> startColors = std::vector<Color>(1);
  Shape shape = Shape::Cone;
  float coneAngle = 25;
  Vec3 gravity{};           ///< acceleration, world units per second squared
  float drag = 0;           ///< share of the speed lost per second
  bool fadeOut = true;      ///< alpha falls from the start colour's to 0 over the lifetime
  float endSizeFactor = 1;  ///< size at the end of life as a share of the start size
  bool additive = true;
  /** Emits where each particle of this system dies (empty: nothing). */
  Ref<ParticleSystem> subEmitterOnDeath;
  int subEmitterCount = 0;
  /** The sub-emitter's particles take the dying particle's start colour instead of their own. */
  bool subEmitterInheritColor = true;
  std::uint32_t seed = 1;

  void Play();
  /** Stops emitting; live particles run out their lives. */
  void Stop() { playing_ = false; }
  [[nodiscard]] bool isPlaying() const { return playing_; }

  /** Emits `count` particles from the emitter; they appear with the next step, spread over it. */
  void Emit(int count);
  /** Adds one particle exactly as given (world space); it is aged from the next step on. */
  void Emit(const Particle& particle);
  /** Emits `count` particles at a world position (used for sub-emitters). */
  void EmitAt(Vec3 position, int count, const Color* color = nullptr);
  /** Removes every live and pending particle. */
  void Clear();

  /** The live particles, in birth order. */
  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
  /** Copies the live particles into `out` (replacing its contents); returns how many. */
  int GetParticles(std::vector<Particle>& out) const;
  [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
  /** Particles born and particles died since the system woke. */
  [[nodiscard]] long bornCount() const { return born_; }
  [[nodiscard]] long diedCount() const { return died_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  /** A system that neither plays nor holds particles (nor bursts asked for) has nothing to step. */
  [[nodiscard]] bool atRest() const override { return !playing_ && particles_.empty() && pending_.empty(); }

  /** One simulation step of `dt` seconds (Update calls it with the frame time). */
  void simulate(float dt);

 private:
  struct Pending {
    Vec3 position;
    bool hasColor;
    Color color;
  };
  float range(MinMaxFloat r);
  Vec3 direction();
  Particle spawn(const Pending& at);
  void advance(Particle& p, float dt) const;

  std::vector<Particle> particles_;
  std::vector<Pending> pending_;
  std::mt19937 rng_{1};
  float emitDebt_ = 0;
  bool playing_ = false;
  bool playedByCall_ = false;
  long born_ = 0;
  long died_ = 0;
};

}  // namespace quillon::engine
