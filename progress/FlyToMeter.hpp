/** @file Glides its object towards a meter object, slowing down as it gets near (a diamond flying to the counter). */
#pragma once

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Ref.hpp"

namespace quillon {

/**
 * Every frame the object covers the fraction 1.5 x (frame time), at most all, of what
 * remains of the way to `meter`'s position in each axis, so it never overshoots and never
 * quite stops short. Without a meter it stays where it is.
 */
class FlyToMeter : public engine::Component {
 public:
  engine::Ref<engine::GameObject> meter;

  void Update() override;
};

}  // namespace quillon
