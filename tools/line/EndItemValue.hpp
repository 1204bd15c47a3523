/** @file EndItemValue.hpp Describes an editor item with one open port (set on the item template, read by nobody). */
#pragma once

#include <string>

#include "engine/Component.hpp"

namespace quillon::line {

/// The port direction of an end-like item ("U", "D", "L" or "R" in our templates).
class EndItemValue : public engine::Component {
 public:
  std::string OpenPortDirection1;
};

}  // namespace quillon::line
