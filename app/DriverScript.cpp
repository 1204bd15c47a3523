/** @file Reading and playing the script tokens both drivers share. */
#include "app/DriverScript.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Widgets.hpp"

namespace quillon::app {

namespace {

// Reads all of `s` as a finite number of seconds, zero or more. stod stops at the first character
// it cannot use, so `used` must reach the end: "1.5" passes and "1.5s" does not. It also reads
// "inf" and "nan", which the isfinite test refuses.
std::optional<double> seconds(const std::string& s) {
  try {
    std::size_t used = 0;
    const double v = std::stod(s, &used);
    if (used != s.size() || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
  } catch (const std::exception&) {
    // stod throws on empty or non-numeric text and on a value out of range; each becomes an empty
    // result, so Read refuses the token.
    return std::nullopt;
  }
}

}  // namespace

// from_chars skips no spaces and sets `ec` on overflow, so "12" gives 12, while "", " 12", "12x"
// and "-5" give nothing.
std::optional<long> DriverScript::WholeNumber(const std::string& s) {
  long n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc{} || end != s.data() + s.size() || n < 0) return std::nullopt;
  return n;
}

std::vector<DriverScript::Token> DriverScript::Split(const std::string& script) {
  std::vector<Token> out;
  std::istringstream in(script);
  for (std::string text; in >> text;) {
    Token t;
    const auto colon = text.find(':');
    // Without a colon, `colon` is npos and the head is the whole token. Only the first colon
    // splits: "click:a:b" has the head "click" and the argument "a:b".
    t.head = text.substr(0, colon);
    t.hasArg = colon != std::string::npos;
    if (t.hasArg) t.arg = text.substr(colon + 1);
    // Moved last, since head and arg are copied out of `text` above.
    t.text = std::move(text);
    out.push_back(std::move(t));
  }
  return out;
}

std::optional<DriverScript::Step> DriverScript::Read(const Token& token) {
  Step s;
  s.token = token.text;
  if (token.head == "click" && !token.arg.empty()) {
    s.kind = Step::Kind::Click;
    s.name = token.arg;
  } else if (const auto n = token.head == "frames" ? WholeNumber(token.arg) : std::nullopt) {
    s.kind = Step::Kind::Frames;
    s.frames = *n;
  } else if (const auto v = token.head == "wait" ? seconds(token.arg) : std::nullopt) {
    s.kind = Step::Kind::Wait;
    s.seconds = *v;
  } else {
    return std::nullopt;
  }
  return s;
}

std::string DriverScript::UnknownToken(const std::string& token) { return "unknown script token '" + token + "'"; }

bool DriverScript::Run(const Step& step, std::string& error) {
  switch (step.kind) {
    case Step::Kind::Click:
      return click(step, error);
    case Step::Kind::Frames:
      // Capped while still a long, so the cast to int cannot cut a huge count down to some other
      // number.
      engine_.runFrames(static_cast<int>(std::min(step.frames, kMaxFrames)));
      return true;
    case Step::Kind::Wait: {
      // The cap is 216000 / 60 = 3600 seconds of frame time.
      const double until = engine::Time::time() + std::min(step.seconds, static_cast<double>(kMaxFrames) / 60.0);
      // Frame time is summed in floating point: allow for its rounding.
      if (engine::Time::time() >= until - 1e-6) return true;
      engine_.runUntil([until] { return engine::Time::time() >= until - 1e-6; }, static_cast<int>(kMaxFrames));
      return true;
    }
  }
  return true;
}

bool DriverScript::click(const Step& step, std::string& error) {
  engine::World& world = engine_.world();
  engine::GameObject* o = world.Find(step.name);
  // The name as written is tried first, so an object whose real name contains '_' is still found.
  if (!o) {
    // Tokens end at spaces, so a name with spaces is written with '_' for each.
    std::string spaced = step.name;
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    o = world.Find(spaced);
  }
  auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
  auto* toggle = o ? o->GetComponent<engine::Toggle>() : nullptr;
  // A missing object leaves both pointers null, so it gets the same message as an object that has
  // neither control.
  if (!button && !toggle) {
    error = "no button named '" + step.name + "' in the scene";
    return false;
  }
  // An empty reason means the control can be pressed; otherwise the reason ends the message.
  if (const std::string why = engine::EventSystem::whyNotPressable(world, *o); !why.empty()) {
    error = "'" + step.token + "' is not available: a player cannot press " + step.name + " now, " + why;
    return false;
  }
  if (button)
    button->Tap();
  else
    toggle->Tap();
  // Reached only after a tap, so a refused click runs no settling frames.
  if (afterClick_) afterClick_();
  return true;
}

bool DriverScript::Play(const std::string& script, const OwnTokens& own, std::string& error) {
  for (const Token& token : Split(script)) {
    // An empty `own` counts as NotMine, which leaves every token to the shared reading. The
    // `continue` moves on to the next token, while `break` leaves only the switch and falls
    // through to Read.
    switch (own ? own(token, error) : Outcome::NotMine) {
      case Outcome::Done:
        continue;
      case Outcome::Failed:
        return false;
      case Outcome::NotMine:
        break;
    }
    const auto step = Read(token);
    if (!step) {
      error = UnknownToken(token.text);
      return false;
    }
    if (!Run(*step, error)) return false;
  }
  return true;
}

}  // namespace quillon::app
