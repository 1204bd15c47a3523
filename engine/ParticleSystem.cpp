/** @file Particle emission and motion. */
#include "engine/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"

namespace quillon::engine {

void ParticleSystem::Awake() {
  rng_.seed(seed);
  if (playOnAwake) playing_ = true;
}

void ParticleSystem::Start() {
  // The scene may have set the seed and the switch after the component woke.
  rng_.seed(seed);
  if (!playOnAwake && !playedByCall_) playing_ = false;
}

void ParticleSystem::Update() { simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
  playing_ = true;
  playedByCall_ = true;
}

float ParticleSystem::range(MinMaxFloat r) {
  if (!(r.max > r.min)) return r.min;
  return std::uniform_real_distribution<float>(r.min, r.max)(rng_);
}

Vec3 ParticleSystem::direction() {
  std::uniform_real_distribution<float> unit(0, 1);
  constexpr float kTwoPi = 6.28318530718f;
  // A uniform direction on the sphere cap within `angle` of the axis: cos(theta) uniform.
  float maxAngle = shape == Shape::Sphere ? 180.0f : std::clamp(coneAngle, 0.0f, 180.0f);
  float cosMax = std::cos(maxAngle * kDeg2Rad);
  float c = 1 - unit(rng_) * (1 - cosMax);
  float s = std::sqrt(std::max(0.0f, 1 - c * c));
  float phi = unit(rng_) * kTwoPi;
  Vec3 local{s * std::cos(phi), c, s * std::sin(phi)};  // around +y
  if (shape == Shape::Sphere) return local;
  return transform().rotation().rotate(local);
}

Particle ParticleSystem::spawn(const Pending& at) {
  Particle p;
  p.position = at.position;
  p.velocity = direction() * range(startSpeed);
  if (at.hasColor) {
    p.startColor = at.color;
  } else if (!startColors.empty()) {
    auto n = static_cast<int>(startColors.size());
    p.startColor = startColors[static_cast<size_t>(std::uniform_int_distribution<int>(0, n - 1)(rng_))];
  }
  p.color = p.startColor;
  p.startSize = p.size = range(startSize);
  p.startLifetime = p.remainingLifetime = std::max(range(startLifetime), 1e-4f);
  return p;
}

void ParticleSystem::advance(Particle& p, float dt) const {
  p.velocity += gravity * dt;
  if (drag > 0) p.velocity = p.velocity * std::max(0.0f, 1 - drag * dt);
  p.position += p.velocity * dt;
  float life = p.startLifetime > 0 ? std::clamp(1 - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1.0f;
  p.color = p.startColor;
  if (fadeOut) p.color.a = p.startColor.a * (1 - life);
  p.size = p.startSize * (1 + (endSizeFactor - 1) * life);
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  // 1. Age the particles that were there; the ones whose life runs out go (and burst).
  std::vector<std::pair<Vec3, Color>> deaths;
  for (auto it = particles_.begin(); it != particles_.end();) {
    it->remainingLifetime -= dt;
    if (it->remainingLifetime < 0) {
      // Where it was at the moment its life ran out, inside this step.
      float lived = std::max(0.0f, dt + it->remainingLifetime);
      deaths.emplace_back(it->position + it->velocity * lived, it->startColor);
      it = particles_.erase(it);
      ++died_;
    } else {
      advance(*it, dt);
      ++it;
    }
  }
  if (ParticleSystem* sub = subEmitterOnDeath.get(); sub && subEmitterCount > 0)
    for (const auto& [at, color] : deaths) sub->EmitAt(at, subEmitterCount, subEmitterInheritColor ? &color : nullptr);

  // 2. New particles: the ones asked for since the last step, then the steady stream. Each
  //    is born at a point inside the step and has lived the rest of it, never none of it, so
  //    "born this frame" holds in exactly one frame.
  std::vector<Pending> births = std::move(pending_);
  pending_.clear();
  if (playing_ && rateOverTime > 0) {
    emitDebt_ += rateOverTime * dt;
    const Vec3 here = transform().position();
    while (emitDebt_ >= 1) {
      emitDebt_ -= 1;
      births.push_back({here, false, {}});
    }
  }
  const size_t n = births.size();
  for (size_t i = 0; i < n; ++i) {
    if (static_cast<int>(particles_.size()) >= maxParticles) break;
    Particle p = spawn(births[i]);
    float age = dt * (static_cast<float>(n - i) - 0.5f) / static_cast<float>(n);
    p.remainingLifetime -= age;
    ++born_;
    if (p.remainingLifetime < 0) {
      // Born and gone inside one step: nobody saw it, but it still bursts.
      ++died_;
      if (ParticleSystem* sub = subEmitterOnDeath.get(); sub && subEmitterCount > 0)
        sub->EmitAt(p.position, subEmitterCount, subEmitterInheritColor ? &p.startColor : nullptr);
      continue;
    }
    advance(p, age);
    particles_.push_back(p);
  }
}

void ParticleSystem::Emit(int count) {
  const Vec3 here = transform().position();
  for (int i = 0; i < count; ++i) pending_.push_back({here, false, {}});
}

void ParticleSystem::EmitAt(Vec3 position, int count, const Color* color) {
  for (int i = 0; i < count; ++i) pending_.push_back({position, color != nullptr, color ? *color : Color{}});
}

void ParticleSystem::Emit(const Particle& particle) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  particles_.push_back(particle);
  ++born_;
}

void ParticleSystem::Clear() {
  particles_.clear();
  pending_.clear();
  emitDebt_ = 0;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out = particles_;
  return static_cast<int>(out.size());
}

}  // namespace quillon::engine
