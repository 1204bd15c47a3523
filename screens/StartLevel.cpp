/** @file A level item's slot number and its button. */
#include "screens/StartLevel.hpp"

#include <charconv>

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "screens/StartControl.hpp"

namespace quillon {

std::optional<std::int32_t> StartLevel::slotOf(const std::string& name) {
  static constexpr std::string_view kPrefix = "Level (";
  if (name.size() <= kPrefix.size() + 1 || name.compare(0, kPrefix.size(), kPrefix) != 0 || name.back() != ')')
    return std::nullopt;
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size() - 1;
  std::int32_t n = 0;
  auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || end != last) return std::nullopt;
  return n;
}

void StartLevel::Start() {
  // A name that holds no slot number leaves the item without a level (0), which no pack
  // holds: the press is then refused by the start control's range check.
  if (auto n = slotOf(gameObject().name))
    level = *n;
  else
    engine::Log::Error("Level item '" + gameObject().name + "' has no slot number in its name.");
}

void StartLevel::startLevel() {
  if (StartControl* c = StartControl::control.get()) c->StartLevel(level);
}

}  // namespace quillon
