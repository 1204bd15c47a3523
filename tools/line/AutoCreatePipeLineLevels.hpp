/** @file AutoCreatePipeLineLevels.hpp The pipe-line generator: long paths from every start cell of a 6 x 6 grid, one
 * file per cell. */
#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Routine.hpp"

namespace quillon::line {

/// Starts by itself: for each start cell s of a 6 x 6 grid, logs "Start Point:" + s and the
/// start grid, appends up to 10,000 paths to "/RawLevels_6x6_S<s>.txt", waits one frame;
/// after the last cell logs "Done". A start cell's lines are written in one append.
class AutoCreatePipeLineLevels : public engine::Component {
 public:
  std::int32_t Dimension = 0;
  std::int32_t fileLines = 0;
  std::string PipeLineLevelData;
  std::int32_t LevelCount = 0;
  std::vector<std::string> filesWritten;

  void Start() override;
  engine::Routine GenPipeLineLevels();
  /// Neighbour test with the bounds test (an index just outside the grid is no neighbour).
  [[nodiscard]] bool checkConnected(int V1, int V2) const;

  [[nodiscard]] bool finished() const noexcept { return finished_; }

 private:
  bool finished_ = false;
};

}  // namespace quillon::line
