/** @file The mixer demo's read-out: what the sound controller's channels are doing, once per frame. */
#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon::extras {

/** Writes the registered controller's volumes, music channel and busy channels into `status`. */
class MixerPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> status;

  void LateUpdate() override;
  /** The text the panel shows now (also what the snapshot reports). */
  [[nodiscard]] static std::string describe();
};

}  // namespace quillon::extras
