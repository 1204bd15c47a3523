/** @file The script tokens `quillon` and `quillon-tool` share (click:, frames:, wait:), and the loop that plays them.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.hpp"

namespace quillon::app {

/**
 * One reading and one meaning of the tokens every headless driver takes:
 *
 *     click:NAME   press and release the UI button (or toggle) on the object NAME, as a player
 *                  would: refused when no player could press it now; '_' stands for a space
 *     frames:K     run K frames (a whole number)
 *     wait:S       run frames for S seconds of frame time
 *
 * Each program adds tokens of its own through `OwnTokens` (the level scene's arrows and taps,
 * a tool's cell strokes) and says what "settled after a click" means for it. `frames:` and
 * `wait:` stop after one hour of game time, so a mistyped count cannot hang a run.
 */
class DriverScript {
 public:
  /// A token as written, and split at its first ':' into head and argument.
  struct Token {
    std::string text;
    std::string head;
    std::string arg;
    bool hasArg = false;
  };

  /// A shared token, read.
  struct Step {
    enum class Kind { Click, Frames, Wait } kind = Kind::Frames;
    std::string name;    ///< Click: the object
    long frames = 0;     ///< Frames
    double seconds = 0;  ///< Wait
    std::string token;   ///< as written, for messages
  };

  /// What a program's own reading made of a token.
  enum class Outcome {
    Done,     ///< it was the program's own, and it ran
    NotMine,  ///< not one of the program's own: the shared tokens are tried
    Failed,   ///< the program's own, and it could not run (the message is set)
  };
  /// A program's own tokens, asked before the shared ones.
  using OwnTokens = std::function<Outcome(const Token& token, std::string& error)>;

  /// At most this many frames for one `frames:` or `wait:` (an hour of game time).
  static constexpr long kMaxFrames = 60L * 60 * 60;

  /// The white-space separated tokens of a script, split.
  [[nodiscard]] static std::vector<Token> Split(const std::string& script);
  /// A shared token, or nothing: another token, or a shared one with a bad argument.
  [[nodiscard]] static std::optional<Step> Read(const Token& token);
  /// A count as tokens write it: decimal digits only, no sign.
  [[nodiscard]] static std::optional<long> WholeNumber(const std::string& text);
  /// The message for a token that no reading took.
  [[nodiscard]] static std::string UnknownToken(const std::string& token);

  /// `afterClick` runs once a click went through: the program's frames until what it set off shows.
  DriverScript(engine::Engine& engine, std::function<void()> afterClick)
      : engine_(engine), afterClick_(std::move(afterClick)) {}

  /// Runs one shared step; false, with a message, when the scene cannot take it.
  bool Run(const Step& step, std::string& error);
  /**
   * Plays `script` token by token: the program's own reading first, then the shared tokens.
   * Stops at the first token that fails or that nothing reads, with a message; the tokens
   * before it ran.
   */
  bool Play(const std::string& script, const OwnTokens& own, std::string& error);

 private:
  bool click(const Step& step, std::string& error);

  engine::Engine& engine_;
  std::function<void()> afterClick_;
};

}  // namespace quillon::app
