/** @file The headless driver: the level scene run with a script, its state printed as JSON. */
#pragma once

#include <iosfwd>

#include "app/GameOptions.hpp"

namespace quillon::app {

/**
 * Builds the scene "Game" on the headless back end with a settings object whose SelectedLevel
 * is `options.level`, runs frames until the board stands, plays `options.play`, runs frames
 * until the figure and the last moved box are at rest, and writes one JSON object to `out`.
 * Returns the exit code: 0, or 2 (with one line on `err`) for a bad level or script token.
 * The folders and the language of `options` are applied by the caller.
 */
int runHeadless(const GameOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quillon::app
