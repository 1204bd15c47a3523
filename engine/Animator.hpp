/** @file Animation state as boolean parameters ("walk", "push", "dance"...) that renderers read. */
#pragma once

#include <map>
#include <string>

#include "engine/Component.hpp"
#include "engine/Time.hpp"

namespace quillon::engine {

/**
 * The logic sets named flags; the window back end reads them to pose the model (for example
 * the figure's walk and dance). `stateTime` counts seconds since any flag last changed.
 */
class Animator : public Component {
 public:
  void SetBool(const std::string& name, bool value) {
    auto it = flags_.find(name);
    if (it == flags_.end() || it->second != value) stateTime = 0;
    flags_[name] = value;
  }
  [[nodiscard]] bool GetBool(const std::string& name) const {
    auto it = flags_.find(name);
    return it != flags_.end() && it->second;
  }
  [[nodiscard]] const std::map<std::string, bool>& flags() const { return flags_; }
  void Update() override { stateTime += Time::deltaTime(); }
  /** Its clock only counts the frame's time: frames skipped on a screen at rest come back as one longer step. */
  [[nodiscard]] bool atRest() const override { return true; }

  float stateTime = 0;

 private:
  std::map<std::string, bool> flags_;
};

}  // namespace quillon::engine
