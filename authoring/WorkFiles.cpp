/** @file Reading and appending the generate stage's work file. */
#include "authoring/WorkFiles.hpp"

#include <fstream>
#include <sstream>

namespace quillon::authoring {

// Stores each finished room as a block from an R line to an E line with the same number. Reading
// holds a block's candidates back until that E line arrives, so a block cut short adds nothing and
// its room is made again. A new R line also drops whatever was still open.
void WorkFiles::read(std::set<int>& doneRooms, std::vector<Candidate>& candidates) const {
  std::ifstream in(path_);
  std::string line;
  std::vector<Candidate> pending;
  int open = -1;
  while (std::getline(in, line)) {
    if (line.rfind("R ", 0) == 0) {
      pending.clear();
      open = std::atoi(line.c_str() + 2);
    } else if (line.rfind("E ", 0) == 0) {
      if (open >= 0 && std::atoi(line.c_str() + 2) == open) {
        doneRooms.insert(open);
        candidates.insert(candidates.end(), pending.begin(), pending.end());
      }
      pending.clear();
      open = -1;
    } else if (open >= 0) {
      if (auto c = Candidate::parse(line)) pending.push_back(*c);
    }
  }
}

bool WorkFiles::append(const RoomResult& room, std::string& error) const {
  std::ostringstream text;
  text << "R " << room.room << ' ' << room.made << ' ' << room.complete << ' ' << room.states << ' ' << room.maxDepth
       << '\n';
  for (const auto& c : room.candidates) text << c.line() << '\n';
  text << "E " << room.room << '\n';
  std::ofstream out(path_, std::ios::app);
  out << text.str();
  out.close();
  // Tested after close, because buffered text may fail to reach the disk only when close flushes
  // it.
  if (!out) {
    error = "cannot write " + path_;
    return false;
  }
  return true;
}

}  // namespace quillon::authoring
