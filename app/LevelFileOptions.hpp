/** @file What --open and --replay do before a level starts: the collection to play, the moves to replay. */
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameOptions.hpp"

namespace quillon::app {

/**
 * Opens `options.open` as the level controller's collection and checks `options.level`
 * against it (0 keeps "the first unsolved level"). Every skipped level is written to the
 * log and to `err`. False, with one line on `err`, when the file cannot be played.
 * Without --open it only checks the level against the 750 built-in ones.
 */
[[nodiscard]] bool applyOpenOption(const GameOptions& options, std::ostream& err);

/**
 * The steps of a move text file (u d l r, capitals for pushes) on the board `rows`, as the
 * driver's script text ("moves:..."), after a replay on the rules: nothing, with `error`
 * naming the place of the bad letter, when a letter is not a move or the rules block it.
 */
[[nodiscard]] std::optional<std::string> replayText(std::string_view text, const std::vector<std::string>& rows,
                                                    std::string& error);
/// replayText on the contents of a file.
[[nodiscard]] std::optional<std::string> replayScript(const std::string& file, const std::vector<std::string>& rows,
                                                      std::string& error);

}  // namespace quillon::app
