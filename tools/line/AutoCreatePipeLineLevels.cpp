/** @file AutoCreatePipeLineLevels.cpp The pipe-line generator: long paths from every start cell of a 6 x 6 grid, one
 * file per cell. */
#include "tools/line/AutoCreatePipeLineLevels.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "tools/line/LineFiles.hpp"
#include "tools/line/LineGrid.hpp"
#include "tools/line/PipeLineSearch.hpp"

namespace quillon::line {

// Writes the long paths of a 6 x 6 grid to one file per start cell. Start sets the size and starts
// the routine, which takes the cells 0 to 35 in order, has the search collect a cell's paths in
// one text, appends that text to the cell's file and gives up a frame.
void AutoCreatePipeLineLevels::Start() {
  LevelCount = 1;
  Dimension = 6;
  StartRoutine(GenPipeLineLevels());
}

bool AutoCreatePipeLineLevels::checkConnected(int V1, int V2) const {
  return LineGrid::checkConnectedInGrid(Dimension, V1, V2);
}

engine::Routine AutoCreatePipeLineLevels::GenPipeLineLevels() {
  PipeLineSearch search(Dimension);
  std::string lines;
  for (int s = 0; s < Dimension * Dimension; ++s) {
    fileLines = 0;
    PipeLineLevelData = search.startGrid(s);
    engine::Log::Info("Start Point:" + std::to_string(s) + ",data=" + PipeLineLevelData);
    // Emptied for each cell, so a file gets only the paths of its own start cell.
    lines.clear();
    const int written = search.appendPaths(s, lines);
    if (written > 0) {
      const auto path =
          engine::Application::persistentDataPath().string() + LineFiles::pipeLineFileName("RawLevels", Dimension, s);
      const std::string error = LineFiles::appendText(path, lines);
      if (!error.empty()) {
        engine::Log::Error(error);
        // A failed write ends the whole run, and finished() stays false.
        co_return;
      }
      filesWritten.push_back(path);
      fileLines += written;
      LevelCount += written;
    }
    co_await engine::NextFrame();
  }
  engine::Log::Info("Done");
  finished_ = true;
}

}  // namespace quillon::line
