/** @file The platform's judge of how much more sliced work a frame may take. */
#include "engine/FrameBudget.hpp"

#include <utility>

namespace quillon::engine {

namespace {
std::function<bool()>& judge() {
  static std::function<bool()> fn;
  return fn;
}
}  // namespace

void FrameBudget::set(std::function<bool()> roomLeft) { judge() = std::move(roomLeft); }

bool FrameBudget::roomLeft() { return judge() && judge()(); }

}  // namespace quillon::engine
