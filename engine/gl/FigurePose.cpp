/** @file Figure parts and their procedural animation. */
#include "engine/gl/FigurePose.hpp"

#include <cmath>

namespace quillon::engine {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kScale = 1.22f;

// A limb hanging from `joint`, turned by `rot`: the unit cylinder is stretched to the limb and
// moved so that its top end sits on the joint.
Mat4 limb(const Mat4& parent, Vec3 joint, Quat rot, float thickness, float length) {
  return parent * Mat4::trs(joint, rot, {1, 1, 1}) *
         Mat4::trs({0, -length / 2, 0}, Quat{}, {thickness, length, thickness});
}
}  // namespace

std::vector<FigurePart> FigurePose::pose(PoseState state, float t) {
  const Color shirt = Color::rgb(232, 70, 62), trousers = Color::rgb(52, 66, 120), skin = Color::rgb(255, 214, 170),
              cap = Color::rgb(255, 196, 40), dark = Color::rgb(30, 30, 40), shoe = Color::rgb(70, 46, 36),
              white = Color::rgb(250, 250, 250);

  float legSwing = 0, armSwing = 0, armLift = 0, armSpread = 8, lean = 0, bob = 0, twist = 0;
  switch (state) {
    case PoseState::None:
    case PoseState::Idle:
      break;
    case PoseState::Walk: {
      float s = std::sin(t * kTwoPi * 3.0f);  // three strides a second: a cell takes a third
      legSwing = 32 * s;
      armSwing = -28 * s;
      bob = 0.05f * std::fabs(s);
      break;
    }
    case PoseState::Push: {
      float s = std::sin(t * kTwoPi * 3.0f);
      legSwing = 24 * s;
      armLift = -80;  // both arms straight ahead onto the crate
      lean = 16;
      bob = 0.03f * std::fabs(s);
      break;
    }
    case PoseState::Dance: {
      float s = std::sin(t * kTwoPi * 2.0f);
      bob = 0.22f * std::fabs(s);
      armLift = 0;
      armSpread = 150 + 20 * s;
      twist = 25 * std::sin(t * kTwoPi);
      legSwing = 12 * s;
      break;
    }
  }

  std::vector<FigurePart> parts;
  // A little larger than life, so the figure reads clearly from the top-down camera too;
  // scaled about the feet, which stay on the floor.
  const Mat4 root = Mat4::trs({0, -1, 0}, Quat{}, {kScale, kScale, kScale}) *
                    Mat4::trs({0, 1 + bob, 0}, Quat::axisAngle({0, 1, 0}, twist), {1, 1, 1});
  // The upper body leans about the hips.
  const Vec3 hip{0, -0.42f, 0};
  const Mat4 upper =
      root * Mat4::trs(hip, Quat::axisAngle({1, 0, 0}, lean), {1, 1, 1}) * Mat4::trs(-hip, Quat{}, {1, 1, 1});

  // Legs from the hips down to the floor at -1 (length 0.5, shoes below).
  for (int side : {-1, 1}) {
    float swing = legSwing * static_cast<float>(side);
    Quat r = Quat::axisAngle({1, 0, 0}, swing);
    parts.push_back({side < 0 ? "leftLeg" : "rightLeg", "cylinder",
                     limb(root, {0.14f * static_cast<float>(side), -0.44f, 0}, r, 0.2f, 0.46f), trousers});
    Mat4 foot = root * Mat4::trs({0.14f * static_cast<float>(side), -0.44f, 0}, r, {1, 1, 1}) *
                Mat4::trs({0, -0.5f, 0.05f}, Quat{}, {0.2f, 0.1f, 0.3f});
    parts.push_back({side < 0 ? "leftShoe" : "rightShoe", "cube", foot, shoe});
  }
  // Body: a rounded barrel of shirt with a belt.
  parts.push_back({"body", "cylinder", upper * Mat4::trs({0, -0.16f, 0}, Quat{}, {0.62f, 0.56f, 0.5f}), shirt});
  parts.push_back({"shoulders", "sphere", upper * Mat4::trs({0, 0.1f, 0}, Quat{}, {0.62f, 0.22f, 0.5f}), shirt});
  parts.push_back({"belt", "cylinder", upper * Mat4::trs({0, -0.42f, 0}, Quat{}, {0.64f, 0.07f, 0.52f}), dark});
  // Head with eyes looking ahead (+z), and a cap whose brim points the way the figure faces.
  const Vec3 headAt{0, 0.42f, 0.02f};
  parts.push_back({"head", "sphere", upper * Mat4::trs(headAt, Quat{}, {0.52f, 0.5f, 0.5f}), skin});
  for (int side : {-1, 1}) {
    Vec3 eye = headAt + Vec3{0.1f * static_cast<float>(side), 0.03f, 0.22f};
    parts.push_back({side < 0 ? "leftEyeWhite" : "rightEyeWhite", "sphere",
                     upper * Mat4::trs(eye, Quat{}, {0.12f, 0.14f, 0.08f}), white});
    parts.push_back({side < 0 ? "leftEye" : "rightEye", "sphere",
                     upper * Mat4::trs(eye + Vec3{0, 0, 0.035f}, Quat{}, {0.06f, 0.08f, 0.04f}), dark});
  }
  parts.push_back(
      {"cap", "sphere", upper * Mat4::trs(headAt + Vec3{0, 0.1f, -0.01f}, Quat{}, {0.55f, 0.36f, 0.54f}), cap});
  parts.push_back(
      {"brim", "cylinder", upper * Mat4::trs(headAt + Vec3{0, 0.12f, 0.2f}, Quat{}, {0.42f, 0.03f, 0.34f}), cap});
  // Arms from the shoulders.
  for (int side : {-1, 1}) {
    float sgn = static_cast<float>(side);
    Quat r = Quat::axisAngle({0, 0, 1}, armSpread * sgn) * Quat::axisAngle({1, 0, 0}, armLift + armSwing * sgn);
    Vec3 shoulder{0.34f * sgn, 0.08f, 0};
    parts.push_back({side < 0 ? "leftArm" : "rightArm", "cylinder", limb(upper, shoulder, r, 0.14f, 0.42f), shirt});
    Mat4 hand = upper * Mat4::trs(shoulder, r, {1, 1, 1}) * Mat4::trs({0, -0.46f, 0}, Quat{}, {0.15f, 0.15f, 0.15f});
    parts.push_back({side < 0 ? "leftHand" : "rightHand", "sphere", hand, skin});
  }
  return parts;
}

}  // namespace quillon::engine
