/** @file Turns its object steadily, so that the cube demo shows every face in turn. */
#pragma once

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace quillon::extras {

class Spin : public engine::Component {
 public:
  /** Degrees per second about each axis (applied to the object's Euler angles). */
  engine::Vec3 degreesPerSecond{12, 40, 0};
  bool spinning = true;

  void Update() override;
};

}  // namespace quillon::extras
