/** @file Euler angles, quaternions and matrices. */
#include <gtest/gtest.h>

#include "engine/Math.hpp"

namespace quillon::engine {
namespace {

// Checks rotations, transforms and stepping by what they do to sample angles and points, with
// small tolerances where floats round.
TEST(MathTest, EulerRoundTripsThroughQuaternions) {
  for (Vec3 e : {Vec3{50, 0, 0}, Vec3{90, 0, 0}, Vec3{30, 45, 10}, Vec3{0, 270, 0}, Vec3{10, 200, 300}}) {
    Vec3 back = Quat::euler(e).toEuler();
    Quat a = Quat::euler(e), b = Quat::euler(back);
    // Different Euler angles can describe one rotation, and so can q and -q, so quaternions are
    // compared instead of angles, by the absolute value of their dot product, which is 1 when they
    // agree.
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    EXPECT_NEAR(dot, 1.0f, 1e-4) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(MathTest, YawTurnsForwardTowardsPlusX) {
  Vec3 f = Quat::euler({0, 90, 0}).rotate({0, 0, 1});
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  Vec3 down = Quat::euler({90, 0, 0}).rotate({0, 0, 1});  // pitch 90 looks straight down
  EXPECT_NEAR(down.y, -1, 1e-5);
}

TEST(MathTest, AffineInverseUndoesTheTransform) {
  Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler({20, 30, 40}), {2, 2, 2});
  Vec3 p{4, -5, 6};
  Vec3 back = m.affineInverse().transformPoint(m.transformPoint(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
  EXPECT_NEAR(back.z, p.z, 1e-4);
}

TEST(MathTest, MoveTowardsNeverOvershoots) {
  Vec3 a{0, 0, 0}, b{1, 0, 0};
  EXPECT_EQ(Vec3::moveTowards(a, b, 0.25f), (Vec3{0.25f, 0, 0}));
  // A step of 5 is longer than the distance of 1, so it lands exactly on b.
  EXPECT_EQ(Vec3::moveTowards(a, b, 5), b);
}

}  // namespace
}  // namespace quillon::engine
