/** @file Parsing and playing the driver's script tokens on the level scene. */
#include "app/ScriptRunner.hpp"

#include <algorithm>

#include "app/LevelFileOptions.hpp"
#include "engine/Camera.hpp"
#include "engine/GameObject.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/Time.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"

namespace quillon::app {

using Kind = ScriptRunner::Command::Kind;
using rules::Direction;

namespace {

std::optional<Direction> directionNamed(const std::string& s) {
  if (s == "up") return Direction::Up;
  if (s == "down") return Direction::Down;
  if (s == "left") return Direction::Left;
  if (s == "right") return Direction::Right;
  return std::nullopt;
}

engine::Key arrowKey(Direction d) {
  switch (d) {
    case Direction::Up:
      return engine::Key::Up;
    case Direction::Down:
      return engine::Key::Down;
    case Direction::Left:
      return engine::Key::Left;
    case Direction::Right:
      return engine::Key::Right;
  }
  return engine::Key::None;
}

bool isToggleField(const std::string& s) {
  return s == "enable3DTog" || s == "enableMusicTog" || s == "enableSoundTog";
}

// A hint waits at most this long (ten minutes of frames) for its answer.
constexpr int kHintFrames = 60 * 60 * 10;

LevelControl* control() { return LevelControl::control.get(); }

/// "ROW,COL", two whole numbers.
bool cellArgument(const std::string& arg, int& row, int& column) {
  const auto comma = arg.find(',');
  if (comma == std::string::npos) return false;
  const auto r = DriverScript::WholeNumber(arg.substr(0, comma));
  const auto c = DriverScript::WholeNumber(arg.substr(comma + 1));
  if (!r || !c || *r > 10000 || *c > 10000) return false;
  row = static_cast<int>(*r);
  column = static_cast<int>(*c);
  return true;
}

/// The operations an on-screen pad button is wired to, and the flag they keep.
struct PadButton {
  void (LevelControl::*press)();
  void (LevelControl::*release)();
  bool LevelControl::*flag;
};

const PadButton& padButton(Direction d) {
  static const PadButton kUp{&LevelControl::UpButtonPress, &LevelControl::UpButtonRelease,
                             &LevelControl::upButtonPress};
  static const PadButton kDown{&LevelControl::DownButtonPress, &LevelControl::DownButtonRelease,
                               &LevelControl::downButtonPress};
  static const PadButton kLeft{&LevelControl::LeftButtonPress, &LevelControl::LeftButtonRelease,
                               &LevelControl::leftButtonPress};
  static const PadButton kRight{&LevelControl::RightButtonPress, &LevelControl::RightButtonRelease,
                                &LevelControl::rightButtonPress};
  switch (d) {
    case Direction::Up:
      return kUp;
    case Direction::Down:
      return kDown;
    case Direction::Left:
      return kLeft;
    case Direction::Right:
      return kRight;
  }
  return kUp;
}

}  // namespace

std::optional<std::vector<ScriptRunner::Command>> ScriptRunner::Parse(const std::string& script, std::string& error) {
  std::vector<Command> out;
  for (const DriverScript::Token& t : DriverScript::Split(script)) {
    const std::string& token = t.text;
    const std::string& head = t.head;
    const std::string& arg = t.arg;
    const bool hasArg = t.hasArg;
    Command c;
    c.token = token;
    if (!hasArg && directionNamed(head)) {
      c.kind = Kind::Key;
      c.key = arrowKey(*directionNamed(head));
    } else if (!hasArg && head == "undo") {
      c.kind = Kind::Key;
      c.key = engine::Key::U;
    } else if (head == "replay" && !arg.empty()) {
      c.kind = Kind::Replay;
      c.name = arg;
    } else if (!hasArg && head == "export") {
      c.kind = Kind::Key;
      c.key = engine::Key::C;
    } else if (!hasArg && head == "redo") {
      c.kind = Kind::Key;
      c.key = engine::Key::Y;
    } else if (head == "tap" && cellArgument(arg, c.row, c.column)) {
      c.kind = Kind::Tap;
    } else if (!hasArg && head == "hint") {
      c.kind = Kind::Hint;
    } else if (!hasArg && head == "next") {
      c.kind = Kind::Key;
      c.key = engine::Key::N;
    } else if (!hasArg && head == "restart") {
      c.kind = Kind::Restart;
    } else if ((head == "hold" || head == "release") && directionNamed(arg)) {
      c.kind = head == "hold" ? Kind::Hold : Kind::Release;
      c.direction = *directionNamed(arg);
    } else if (head == "toggle" && isToggleField(arg)) {
      c.kind = Kind::Toggle;
      c.name = arg;
    } else if (head == "moves" && hasArg) {
      for (char letter : arg) {
        const auto d = rules::directionFromSolutionLetter(letter);
        if (!d) {
          error = "unknown move letter '" + std::string(1, letter) + "' in '" + token + "' (use u d l r)";
          return std::nullopt;
        }
        Command m;
        m.kind = Kind::Key;
        m.key = arrowKey(*d);
        m.token = token;
        out.push_back(m);
      }
      continue;
    } else if (auto shared = DriverScript::Read(t)) {
      c.kind = Kind::Shared;
      c.shared = std::move(*shared);
    } else {
      error = DriverScript::UnknownToken(token);
      return std::nullopt;
    }
    out.push_back(std::move(c));
  }
  return out;
}

bool ScriptRunner::atRest() const {
  const LevelControl* lc = LevelControl::control.get();
  const LevelMove* figure = LevelMove::Instance.get();
  if (!lc || !figure) return true;
  return lc->boardBuilt() && figure->isAtRest() && (!figure->boxmove || figure->isBoxAtRest()) && !figure->following();
}

void ScriptRunner::WaitForMenu() { engine_.runFrames(2); }

bool ScriptRunner::WaitForBoard() {
  return engine_.runUntil(
      [] {
        const LevelControl* lc = LevelControl::control.get();
        return lc && lc->boardBuilt();
      },
      60 * 60);
}

bool ScriptRunner::WaitForBoardToShow() {
  // Settle as well: a board being rebuilt (the next level) is not built yet.
  if (!WaitForBoard() || !Settle()) return false;
  engine_.runFrames(2);
  return true;
}

bool ScriptRunner::Settle(int maxFrames) {
  const bool rest = atRest() || engine_.runUntil([this] { return atRest(); }, maxFrames);
  // The warning's proof works beside the frames: a script sees its answer whatever the
  // machine's speed.
  if (LevelControl* lc = LevelControl::control.get()) lc->settleWarning();
  return rest;
}

void ScriptRunner::afterClick() {
  engine_.step();
  // A click that changes the scene (a level item, the menu button) waits for the new one,
  // and for its board when it is a level.
  if (engine_.world().sceneLoadPending()) {
    engine_.runUntil([this] { return !engine_.world().sceneLoadPending(); }, 60 * 60);
    engine_.step();
    if (LevelControl::control) WaitForBoard();
  }
  Settle();
}

void ScriptRunner::pressKey(engine::Key key) {
  tapKey_(key);
  engine_.step();  // the frame in which the key goes down
  Settle();
}

bool ScriptRunner::Run(const std::vector<Command>& commands, std::string& error) {
  for (const Command& c : commands)
    if (!runOne(c, error)) return false;
  return true;
}

bool ScriptRunner::runOne(const Command& c, std::string& error) {
  LevelControl* lc = control();
  switch (c.kind) {
    case Kind::Key:
      if (c.key == engine::Key::N && !engine_.world().Find("Msg_LevelCompleted")) {
        error = "'next' is not available yet: this scene has no completion popup";
        return false;
      }
      pressKey(c.key);
      if (c.key == engine::Key::N) WaitForBoardToShow();
      return true;
    case Kind::Restart:
      if (lc) lc->RestartLevelCheck();
      WaitForBoardToShow();
      return true;
    case Kind::Replay: {
      // From the level's start: the text is checked there on the rules before a step is played.
      const auto script = replayText(c.name, lc ? lc->currentLeveldatabyline : std::vector<std::string>{}, error);
      if (!script) {
        error = "'" + c.token + "': " + error;
        return false;
      }
      if (lc) lc->RestartLevelCheck();
      WaitForBoardToShow();
      const auto steps = Parse(*script, error);
      return steps && Run(*steps, error);
    }
    case Kind::Hold:
    case Kind::Release: {
      if (!lc) return true;
      const bool hold = c.kind == Kind::Hold;
      const PadButton& pad = padButton(c.direction);
      (lc->*(hold ? pad.press : pad.release))();
      const bool* flag = &(lc->*pad.flag);
      if (*flag != hold) {
        error = "'" + c.token + "' is not available yet: the on-screen pad does not answer";
        return false;
      }
      // A held button keeps steering: the script's next tokens (frames:, wait:) let it walk.
      if (!hold) Settle();
      return true;
    }
    case Kind::Shared:
      return script_.Run(c.shared, error);
    case Kind::Toggle: {
      engine::Toggle* t = nullptr;
      if (lc)
        t = c.name == "enable3DTog"      ? lc->enable3DTog.get()
            : c.name == "enableMusicTog" ? lc->enableMusicTog.get()
                                         : lc->enableSoundTog.get();
      if (!t) {
        error = "the scene has no switch " + c.name;
        return false;
      }
      t->SetIsOn(!t->isOn());
      return true;
    }
    case Kind::Tap: {
      const engine::Camera* camera = engine::ScreenQuery::MainCamera();
      if (!lc || !camera || !tapMouse_) {
        error = "'" + c.token + "' is not available: no board seen through a camera";
        return false;
      }
      const engine::Vec2 at = engine::ScreenQuery::WorldToScreenPoint(*camera, lc->cellPosition(c.row, c.column));
      if (at.x < 0 || at.y < 0 || at.x >= static_cast<float>(engine::Input::screenWidth()) ||
          at.y >= static_cast<float>(engine::Input::screenHeight())) {
        error = "'" + c.token + "': that cell is not on the screen";
        return false;
      }
      tapMouse_(at);
      engine_.step();  // the button goes down
      engine_.step();  // and up: the tap
      Settle();
      return true;
    }
    case Kind::Hint: {
      if (!lc) {
        error = "'hint' is not available: no level in play";
        return false;
      }
      // A script's answers must not depend on how fast the table was built: the token asks
      // once the table is there (or known not to fit).
      lc->waitForHintWork();
      if (!engine_.runUntil([lc] { return !lc->hintTableBuilding(); }, kHintFrames)) {
        error = "'hint': the hint table was not built within " + std::to_string(kHintFrames) + " frames";
        return false;
      }
      if (!lc->RequestHint()) {
        error = "'hint' is not available now: the board is locked";
        return false;
      }
      // The answer comes from work beside the frames: frames run until it shows (a browser
      // build's slices need them; where a thread works, the wait lets it finish first).
      lc->waitForHintWork();
      if (!engine_.runUntil([lc] { return !lc->hintPending(); }, kHintFrames)) {
        error = "'hint': no answer within " + std::to_string(kHintFrames) + " frames";
        return false;
      }
      engine_.step();
      return true;
    }
  }
  return true;
}

}  // namespace quillon::app
