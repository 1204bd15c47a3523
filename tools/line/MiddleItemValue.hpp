/** @file MiddleItemValue.hpp Describes an editor item with two open ports (set on the item template, read by nobody).
 */
#pragma once

#include <string>

#include "engine/Component.hpp"

namespace quillon::line {

/// The two port directions of a pass-through item ("L" and "R" for a horizontal piece...).
class MiddleItemValue : public engine::Component {
 public:
  std::string OpenPortDirection1;
  std::string OpenPortDirection2;
};

}  // namespace quillon::line
