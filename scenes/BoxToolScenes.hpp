/** @file The box-puzzle developer tools that run as scenes: the best-move extractor. */
#pragma once

namespace quillon::scenes {

/** Adds `GenBestMove_BoxPuzzle` (a scene holding only the extractor) to the tool catalog. */
void registerBoxTools();

}  // namespace quillon::scenes
