/** @file GenBestMoveData_Run.hpp The pack-data check of the eighteen block packs and the best-move record writer. */
#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "tools/line/SolvedGridCheck.hpp"

namespace quillon::line {

/// On start, checks the level-data line of all 80 levels of each block pack
/// (`Levels_4x4_Practice` ... `Levels_6x6_Extreme`) and logs every character that is not
/// "b", then "Done!!" after each pack. A pack that is missing or too short gets an error
/// line and the check goes on with the next one.
class GenBestMoveData : public engine::Component {
 public:
  SolvedGridCheck check;  ///< the shared fields of the line tools; not used by the check
  std::vector<std::string> leveldatabyline;
  std::vector<std::string> currentLeveldatabyline;
  std::string CurrentLevelData;
  std::string CurrentLevelValues;
  std::vector<std::string> filesWritten;

  void Start() override;
  /// Appends name + "(" + length + "): {" + data + "}" and an empty line to
  /// "/RunBestMoveData.txt"; false when the write failed.
  bool WriteFile(const std::string& bestMoveData, int tmpLength, const std::string& tmplevelDataName);
};

}  // namespace quillon::line
