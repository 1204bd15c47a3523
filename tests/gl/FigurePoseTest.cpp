/** @file The figure's poses: each state gives a visibly different pose, idle holds still. */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/gl/FigurePose.hpp"

namespace quillon::engine {
namespace {

Vec3 partAt(const std::vector<FigurePart>& parts, const std::string& name, Vec3 local = {0, 0, 0}) {
  auto it = std::find_if(parts.begin(), parts.end(), [&](const FigurePart& p) { return p.name == name; });
  EXPECT_NE(it, parts.end()) << name;
  return it == parts.end() ? Vec3{} : it->local.transformPoint(local);
}

TEST(FigurePose, OnlyTheMovingStatesAnimate) {
  EXPECT_FALSE(FigurePose::animates(PoseState::None));
  EXPECT_FALSE(FigurePose::animates(PoseState::Idle));
  for (PoseState s : {PoseState::Walk, PoseState::Push, PoseState::Dance}) EXPECT_TRUE(FigurePose::animates(s));
}

TEST(FigurePose, IdleStandsStillOnTheFloor) {
  auto a = FigurePose::pose(PoseState::Idle, 0.1f), b = FigurePose::pose(PoseState::Idle, 0.77f);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].local.m, b[i].local.m) << a[i].name;
  // The shoes touch the floor, one unit below the pivot.
  Vec3 shoe = partAt(a, "leftShoe", {0, -0.5f, 0});
  EXPECT_NEAR(shoe.y, -1, 0.05);
}

TEST(FigurePose, WalkingSwingsTheLegsAgainstEachOther) {
  // A quarter stride in: the legs' feet are apart in z, one ahead and one behind.
  auto p = FigurePose::pose(PoseState::Walk, 1.0f / 12);
  float left = partAt(p, "leftLeg", {0, -0.5f, 0}).z, right = partAt(p, "rightLeg", {0, -0.5f, 0}).z;
  EXPECT_LT(left * right, 0) << left << " " << right;
  EXPECT_GT(std::abs(left - right), 0.2f);
}

TEST(FigurePose, PushingReachesBothHandsForwardAndDancingRaisesThem) {
  auto idle = FigurePose::pose(PoseState::Idle, 0);
  auto push = FigurePose::pose(PoseState::Push, 0.2f);
  auto dance = FigurePose::pose(PoseState::Dance, 0.2f);
  for (const char* hand : {"leftHand", "rightHand"}) {
    EXPECT_GT(partAt(push, hand).z, partAt(idle, hand).z + 0.3f) << hand;
    EXPECT_GT(partAt(dance, hand).y, partAt(idle, "head").y) << hand << " above the head";
  }
  // The face looks the way the figure faces (+z).
  EXPECT_GT(partAt(idle, "leftEye").z, partAt(idle, "head").z);
}

}  // namespace
}  // namespace quillon::engine
