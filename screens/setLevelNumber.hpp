/** @file Writes a level item's slot number into its "number" label when the first pack is chosen. */
#pragma once

#include "engine/Component.hpp"

namespace quillon {

/**
 * Optional on a level item "Level (n)" with a child "number" holding a text label. When it
 * starts, and only while the chosen pack is the first, it writes n into that label; the
 * level list's fill writes the absolute numbers for every pack anyway.
 */
class setLevelNumber : public engine::Component {
 public:
  void Start() override { setNumber(); }
  void setNumber();
};

}  // namespace quillon
