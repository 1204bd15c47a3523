/** @file The particle emitter: steady emission, motion, deaths that burst, limits and repeatability. */
#include <gtest/gtest.h>

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/ParticleSystem.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon::engine {
namespace {

// Supplies emitters whose life and speed ranges have equal ends, 1 s and 2 units a second, so that
// births, deaths and distances can be worked out by hand. Tests widen the ranges where variation
// matters.
class ParticleSystemTest : public testing::EngineTest {
 protected:
  ParticleSystem& make(const std::string& name) {
    auto& ps = world().Create(name).AddComponent<ParticleSystem>();
    ps.startLifetime = {1, 1};
    ps.startSpeed = {2, 2};
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesRunOutTheirLives) {
  auto& ps = make("Fx");
  ps.rateOverTime = 30;
  // 30 a second for half a second gives 15 births, and with lives of 1 s none has died yet.
  engine->runFrames(30);  // half a second
  EXPECT_EQ(ps.bornCount(), 15);
  EXPECT_EQ(ps.particleCount(), 15);
  ps.Stop();
  // One frame more than the 1 s life, enough for the youngest particle to run out. Stop ends
  // births but lets living particles age.
  engine->runFrames(61);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(ps.diedCount(), 15);
}

TEST_F(ParticleSystemTest, ANewParticleHasLivedPartOfItsFirstFrameAndNoneTooMuch) {
  auto& ps = make("Fx");
  // About 3.3 births per 60th of a second, so one step yields particles of different ages.
  ps.rateOverTime = 200;  // several per frame
  engine->step();
  const float dt = Time::deltaTime();
  ASSERT_GT(ps.particleCount(), 1);
  for (const Particle& p : ps.particles()) {
    EXPECT_LT(p.remainingLifetime, p.startLifetime);
    EXPECT_GE(p.remainingLifetime, p.startLifetime - dt);
  }
  engine->step();
  size_t older = 0;
  // Particles from the first step are now older than one whole frame, which shows that they age on
  // later steps too.
  for (const Particle& p : ps.particles()) older += p.remainingLifetime < p.startLifetime - dt;
  EXPECT_GT(older, 0u);
}

TEST_F(ParticleSystemTest, ParticlesMoveUnderGravityInWorldSpace) {
  auto& ps = make("Fx");
  ps.rateOverTime = 0;
  ps.gravity = {0, -10, 0};
  Particle p;
  p.position = {0, 0, 0};
  p.velocity = {1, 10, 0};
  p.remainingLifetime = p.startLifetime = 5;
  ps.Emit(p);
  // One second: x moves by 1, and vertical speed falls from 10 to 0. Stepping by 1/60 s can put
  // the height off by about 10 * (1/60) / 2 = 0.083, hence the wide tolerance on y.
  engine->runFrames(60);
  ASSERT_EQ(ps.particleCount(), 1);
  const Particle& q = ps.particles()[0];
  EXPECT_NEAR(q.position.x, 1.0f, 1e-3f);
  EXPECT_NEAR(q.position.y, 5.0f, 0.1f);  // 10 t - 5 t^2 at t = 1, stepped
  EXPECT_NEAR(q.velocity.y, 0.0f, 1e-3f);
  EXPECT_NEAR(q.remainingLifetime, 4.0f, 1e-4f);
  EXPECT_NEAR(q.color.a, 0.8f, 1e-3f);  // a fifth of its life gone, a fifth of its alpha
}

TEST_F(ParticleSystemTest, ADyingParticleBurstsThroughItsSubEmitterInItsColour) {
  auto& rockets = make("Rockets");
  rockets.rateOverTime = 0;
  auto& sparks = make("Sparks");
  // With no emission of its own, the 12 particles counted below can come only from the burst.
  sparks.rateOverTime = 0;
  sparks.shape = ParticleSystem::Shape::Sphere;
  rockets.subEmitterOnDeath = &sparks;
  rockets.subEmitterCount = 12;
  Particle p;
  p.position = {3, 4, 5};
  p.remainingLifetime = p.startLifetime = 0.05f;
  p.startColor = p.color = Color{1, 0, 0, 1};
  rockets.Emit(p);
  // A life of 0.05 s is three frames, so the rocket dies on the way and the sparks fly for only a
  // few frames. At speed 2 that is at most about 0.2 units, well inside the distance checked.
  engine->runFrames(6);
  EXPECT_EQ(rockets.particleCount(), 0);
  ASSERT_EQ(sparks.particleCount(), 12);
  for (const Particle& s : sparks.particles()) {
    EXPECT_EQ(s.startColor, (Color{1, 0, 0, 1}));
    EXPECT_LT(Vec3::distance(s.position, {3, 4, 5}), 1.0f);
  }
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsMaximum) {
  auto& ps = make("Fx");
  ps.rateOverTime = 1000;
  ps.maxParticles = 25;
  // About 333 births would be due in a third of a second and none would have died, so only the
  // limit can hold the count at 25.
  engine->runFrames(20);
  EXPECT_EQ(ps.particleCount(), 25);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  auto run = [&](std::uint32_t seed) {
    // The old engine is destroyed before the next is built, so two never exist together and each
    // run starts from a new world and clock.
    engine.reset();
    engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
    auto& ps = make("Fx");
    ps.seed = seed;
    ps.rateOverTime = 50;
    // A wide speed range and cone give the random numbers a visible effect on x, which is what the
    // runs are compared by.
    ps.startSpeed = {1, 9};
    ps.coneAngle = 40;
    engine->runFrames(20);
    std::vector<float> xs;
    for (const Particle& p : ps.particles()) xs.push_back(p.position.x);
    return xs;
  };
  auto a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace quillon::engine
