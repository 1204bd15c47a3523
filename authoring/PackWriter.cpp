/** @file Pack text for the chosen levels. */
#include "authoring/PackWriter.hpp"

namespace quillon::authoring {

// Turns the chosen candidates into one text, numbering them upwards from firstLevel by their place
// in the list.
std::string packText(int firstLevel, const std::vector<const Candidate*>& levels) {
  std::string out;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Candidate& c = *levels[i];
    out += "Level " + std::to_string(firstLevel + static_cast<int>(i)) + "\n";
    out += "moves " + std::to_string(c.moves) + ", pushes " + std::to_string(c.pushes) + ", box changes " +
           std::to_string(c.boxChanges) + "\n";
    for (const auto& row : c.rows) out += row + "\n";
    out += "\nAuthor: Quillon\n\n";
    // substr stops at the end of the string, so 130 letters give lines of 60, 60 and 10.
    for (std::size_t k = 0; k < c.solution.size(); k += 60) out += c.solution.substr(k, 60) + "\n";
    out += "\n";
  }
  return out;
}

}  // namespace quillon::authoring
