/** @file A bonus-diamond sign that its buttons show and hide. */
#pragma once

#include "engine/Component.hpp"

namespace quillon {

/** Put it on the sign's object; bind a button to `Open` and one to `Close`. */
class BonusDiamond : public engine::Component {
 public:
  /// Shows this component's object.
  void Open();
  /// Hides it.
  void Close();
};

}  // namespace quillon
