/** @file The game in its window: the entry point the quillon command calls without --headless. */
#pragma once

#include "app/GameOptions.hpp"

namespace quillon::app {

/// Runs the game in a window until it is closed; returns the process exit code.
int runWindow(const GameOptions& options);

}  // namespace quillon::app
