/** @file The target cell's trigger: keeps LevelControl's count of boxes standing on targets and lights them up. */
#pragma once

#include "engine/Collider.hpp"
#include "engine/Component.hpp"

namespace quillon {

/**
 * On every target piece, beside a trigger collider. A box (tag "box") whose volume begins to
 * overlap the target adds one to LevelControl::Completed, one that leaves it takes one away;
 * anything else, the figure included, is ignored. Each box overlaps a target at most once at a
 * time, so the count stays between 0 and Targets. A box destroyed while standing on a target
 * ends its overlap silently (the board that held it is being replaced and counts afresh).
 * A box standing on the target is highlighted in the target's colour, so a solved cell reads
 * at a glance; it loses the highlight when it leaves.
 */
class LevelTarget : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void highlight(engine::GameObject& box, bool on);
};

}  // namespace quillon
