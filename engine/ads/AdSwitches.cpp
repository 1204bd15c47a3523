/** @file Parsing of the advertising and consent switches. */
#include "engine/ads/AdSwitches.hpp"

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace quillon::engine::ads {

namespace {
// A plain decimal number ("2", "0.5", "1e-3"), read in the C locale whatever the player's is.
// std::from_chars would say it in one line, but libc++ 14 (the browser build's) has no
// floating-point from_chars; the character check keeps out what a stream would also take
// (leading spaces, hexadecimal, "inf").
std::optional<double> number(std::string_view text, double max) {
  // The first character must be a digit or a point, so "-1" and "+2" are refused here. The empty
  // test comes first because front() needs a character.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
    return std::nullopt;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
      return std::nullopt;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  // Reaching the end of the text is required: "1.2.3" passes the character check but is refused
  // here. Both bounds are inclusive, so with a maximum of 600, "600" is taken and "600.5" is not.
  if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(v) || v < 0 || v > max)
    return std::nullopt;
  return v;
}
}  // namespace

AdSwitches& AdSwitches::current() {
  static AdSwitches switches;
  return switches;
}

std::optional<std::string> AdSwitches::applyAds(std::string_view mode) {
  // Parts change this copy, which replaces the switches only after the last one is accepted.
  // "no-fill,latency=900" therefore returns the latency message and leaves noFill as it was.
  // Switches the list does not mention keep their present values.
  AdSwitches next = *this;
  if (mode.empty()) return "--ads needs a mode (fill, no-fill, load-failure, show-failure, latency=S, countdown=S, reward=N)";
  size_t start = 0;
  // The test includes the end position so that an empty last part is seen: "fill," has size 5,
  // start becomes 5, and the empty part is reported as unknown.
  while (start <= mode.size()) {
    size_t comma = mode.find(',', start);
    std::string_view part = mode.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Gives the text after the key, or nothing when the part does not begin with it. "latency="
    // gives an empty value, which number() refuses.
    auto valueOf = [&](std::string_view key) -> std::optional<std::string_view> {
      if (part.substr(0, key.size()) == key) return part.substr(key.size());
      return std::nullopt;
    };
    if (part == "fill") {
      // Parts act from left to right: "no-fill,fill" ends with the three switches off,
      // "fill,no-fill" with noFill on. Latency, countdown and reward are not touched.
      next.noFill = next.loadFailure = next.showFailure = false;
    } else if (part == "no-fill") {
      next.noFill = true;
    } else if (part == "load-failure") {
      // This may be on together with noFill; requestAd tests loadFailure first, so the network
      // error wins.
      next.loadFailure = true;
    } else if (part == "show-failure") {
      next.showFailure = true;
    } else if (auto v = valueOf("latency=")) {
      auto s = number(*v, 600);
      if (!s) return "--ads latency must be 0 to 600 seconds, got '" + std::string(*v) + "'";
      next.latency = *s;
    } else if (auto v = valueOf("countdown=")) {
      auto s = number(*v, 600);
      if (!s) return "--ads countdown must be 0 to 600 seconds, got '" + std::string(*v) + "'";
      next.countdown = *s;
    } else if (auto v = valueOf("reward=")) {
      auto s = number(*v, 1e9);
      if (!s) return "--ads reward must be a number from 0, got '" + std::string(*v) + "'";
      next.rewardAmount = *s;
    } else {
      return "unknown --ads mode '" + std::string(part) +
             "' (fill, no-fill, load-failure, show-failure, latency=S, countdown=S, reward=N)";
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  *this = next;
  return std::nullopt;
}

std::optional<std::string> AdSwitches::applyConsent(std::string_view mode) {
  // Only an exact match assigns; an unknown mode leaves the consent setting unchanged.
  if (mode == "remembered") consent = ConsentMode::Remembered;
  else if (mode == "required") consent = ConsentMode::Required;
  else if (mode == "not-required") consent = ConsentMode::NotRequired;
  else if (mode == "update-error") consent = ConsentMode::UpdateError;
  else return "unknown --consent mode '" + std::string(mode) + "' (remembered, required, not-required, update-error)";
  return std::nullopt;
}

}  // namespace quillon::engine::ads
