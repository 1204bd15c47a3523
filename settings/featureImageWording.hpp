/** @file A component that gives the text label on its object the wording of a key set in the scene. */
#pragma once

#include <cstdint>

#include "engine/Component.hpp"

namespace quillon {

/**
 * Put it on an object that carries an engine::Text and set `index` to a wording key: when
 * the component starts, the label's text becomes Settings::getWording(index), once, in the
 * language of that moment (a later change of language leaves it as it is). A key the chosen
 * set lacks, or an object without a label, leaves the label untouched and logs one error line
 * naming the object.
 */
class featureImageWording : public engine::Component {
 public:
  std::int32_t index = 0;

  void Start() override;
};

}  // namespace quillon
