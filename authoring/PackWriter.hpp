/** @file Writes a level pack in the layout the game's reader expects. */
#pragma once

#include <string>
#include <vector>

#include "authoring/Candidate.hpp"

namespace quillon::authoring {

/// The text of a pack. Each level is, line by line:
///   "Level N"                     the header the reader searches for
///   "moves M, pushes P, box changes C"   not read by the game
///   the map rows                  each holds a '#'
///   ""                            ends the map
///   "Author: Quillon"
///   ""                            not read
///   the solution                  wrapped at 60 letters; lower case walks, upper case pushes
///   ""                            ends the solution
/// Levels are written in ascending number, which the reader's substring search relies on.
[[nodiscard]] std::string packText(int firstLevel, const std::vector<const Candidate*>& levels);

}  // namespace quillon::authoring
