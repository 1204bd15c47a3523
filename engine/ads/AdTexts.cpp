/** @file The advertising layer's texts in use. */
#include "engine/ads/AdTexts.hpp"

namespace quillon::engine::ads {

namespace {
// Keeps one process-wide set of texts, which use() overwrites in place and current() hands out by
// reference.
AdTexts& texts() {
  static AdTexts t;
  return t;
}
}  // namespace

const AdTexts& AdTexts::current() { return texts(); }

void AdTexts::use(AdTexts t) { texts() = std::move(t); }

std::string AdTexts::rewardInSeconds(int seconds) const {
  std::string out = rewardIn;
  const auto at = out.find("{}");
  // Without a "{}" the number goes last: "Reward in" and 5 give "Reward in 5".
  if (at == std::string::npos) return out + " " + std::to_string(seconds);
  return out.replace(at, 2, std::to_string(seconds));
}

}  // namespace quillon::engine::ads
