/** @file Writing and reading candidate lines of the generator's work files. */
#include "authoring/Candidate.hpp"

#include <sstream>

#include "authoring/LevelMetrics.hpp"

namespace quillon::authoring {

// Computed from the stored figures on each call, so the work-file line does not carry it.
double Candidate::difficulty() const noexcept { return LevelMetrics::difficultyOf(boxChanges, pushes); }

std::string Candidate::line() const {
  std::string map;
  for (std::size_t i = 0; i < rows.size(); ++i) map += (i ? "|" : "") + rows[i];
  std::ostringstream out;
  // The field order is the format: `parse` picks fields by position, so any change here must be
  // matched there.
  out << "C\t" << room << '\t' << moves << '\t' << pushes << '\t' << boxChanges << '\t' << boxes << '\t'
      << boxesPushed << '\t' << (fixedSlot ? 'F' : 'T') << '\t' << map << '\t' << solution;
  return out.str();
}

std::optional<Candidate> Candidate::parse(const std::string& line) {
  std::vector<std::string> f;
  std::size_t start = 0;
  for (;;) {
    const auto tab = line.find('\t', start);
    // The piece after the last tab is kept even when empty, so a line with an empty solution still
    // yields ten fields.
    f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  if (f.size() != 10 || f[0] != "C") return std::nullopt;
  Candidate c;
  try {
    c.room = std::stoi(f[1]);
    c.moves = std::stoi(f[2]);
    c.pushes = std::stoi(f[3]);
    c.boxChanges = std::stoi(f[4]);
    c.boxes = std::stoi(f[5]);
    c.boxesPushed = std::stoi(f[6]);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // Anything but `F` reads as false.
  c.fixedSlot = f[7] == "F";
  std::size_t s = 0;
  for (;;) {
    const auto bar = f[8].find('|', s);
    // Undoes the join in `line`: `###|#.#` gives two rows, and an empty map field gives one empty
    // row.
    c.rows.push_back(f[8].substr(s, bar == std::string::npos ? std::string::npos : bar - s));
    if (bar == std::string::npos) break;
    s = bar + 1;
  }
  c.solution = f[9];
  return c;
}

}  // namespace quillon::authoring
