/** @file The pipeline's resumable work files: per pack, one line per finished room. */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "authoring/Candidate.hpp"
#include "authoring/Generator.hpp"

namespace quillon::authoring {

/// Work file of the generate stage for one pack: "<dir>/<pack>.rooms". Each finished room
/// appends a line "R room made complete states depth" followed by its candidate lines, so a
/// stopped run resumes at the rooms it has not finished; lines of a room cut off mid-write are
/// ignored (the room is done only when its "R" line is followed by all its candidates and a
/// closing "E room" line).
class WorkFiles {
 public:
  explicit WorkFiles(std::string path) : path_(std::move(path)) {}

  /// Rooms finished in the file, and their candidates. A missing file is an empty one.
  void read(std::set<int>& doneRooms, std::vector<Candidate>& candidates) const;
  /// Appends one finished room (open, write, close, so a crash loses at most that room).
  /// Returns false with a message when the file cannot be written.
  bool append(const RoomResult& room, std::string& error) const;

  [[nodiscard]] const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

}  // namespace quillon::authoring
