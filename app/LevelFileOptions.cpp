/** @file Opening a collection file for the level scene and checking a move text before it is replayed. */
#include "app/LevelFileOptions.hpp"

#include <fstream>
#include <iterator>
#include <memory>

#include "engine/Log.hpp"
#include "game/LevelControl.hpp"
#include "game/core/Board.hpp"
#include "game/core/Direction.hpp"
#include "game/search/MoveText.hpp"

namespace quillon::app {

bool applyOpenOption(const GameOptions& options, std::ostream& err) {
  if (options.open.empty()) {
    LevelControl::openCollection.reset();
    if (options.level != 0 && (options.level < 1 || options.level > 750)) {
      err << "quillon: --level must be a level number from 1 to 750 (got " << options.level << ")\n";
      return false;
    }
    return true;
  }
  std::string error;
  // The log's error lines reach stderr as well, so the skipped levels are listed once.
  if (!LevelControl::OpenCollection(options.open, error)) {
    err << "quillon: " << error << "\n";
    return false;
  }
  const int count = LevelControl::openCollection->count();
  if (options.level != 0 && (options.level < 1 || options.level > count)) {
    LevelControl::openCollection.reset();
    err << "quillon: --level must be a level of " << options.open << ", 1 to " << count << " (got " << options.level
        << ")\n";
    return false;
  }
  return true;
}

std::optional<std::string> replayScript(const std::string& file, const std::vector<std::string>& rows,
                                        std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the move text " + file;
    return std::nullopt;
  }
  // Read one byte past the importer's limit at most, so a huge file is refused, not loaded.
  std::string text;
  text.reserve(4096);
  for (char c; text.size() <= 2 * search::MoveText::kMaxLetters && in.get(c);) text.push_back(c);
  auto script = replayText(text, rows, error);
  if (!script) error = file + ": " + error;
  return script;
}

std::optional<std::string> replayText(std::string_view text, const std::vector<std::string>& rows, std::string& error) {
  const search::MoveImport replay = search::MoveText::read(rules::Board::parse(rows), text);
  if (!replay.problem.empty()) {
    error = replay.problem;
    return std::nullopt;
  }
  if (!replay.casesAgree)
    engine::Log::Info("Some letters' case in the move text does not match whether they push; the board decides.");
  std::string letters;
  for (const rules::Step& step : replay.steps)
    letters.push_back(static_cast<char>(rules::solutionLetter({step.direction, false})));
  return letters.empty() ? std::string{} : "moves:" + letters;
}

}  // namespace quillon::app
