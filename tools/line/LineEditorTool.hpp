/** @file LineEditorTool.hpp What the two editors share: blank grids, setup and play modes, appending to a data file. */
#pragma once

#include <string>
#include <vector>

#include "tools/line/LineDrawingTool.hpp"

namespace quillon::line {

/// Base of `Create` and `Auto`: a size command makes an empty grid, a mode switch flips
/// between placing (setup) and drawing (play), and the saves append to a file in the data folder.
class LineEditorTool : public LineDrawingTool {
 public:
  bool isSetupMode = true;
  engine::Ref<engine::Text> ModeText;
  char CreateValue = 'A';
  /// Files appended so far in this run (for the snapshot).
  std::vector<std::string> filesWritten;

  /// Logs the data folder, where the saves go.
  void Start() override;

  /// Where the palette shows the chosen letter (none in a scene without it).
  engine::Ref<engine::Text> CreateValueText;

  /// Palette buttons: the letter the next placement uses, shown beside the palette.
  void SetCreateValue(char letter);
  /// The palette's caption for the chosen letter: "Placing: X".
  [[nodiscard]] static std::string createValueCaption(char letter) { return std::string("Placing: ") + letter; }
  /// `create4x4` ... `create9x9`.
  void createSize(int dimension);
  /// An empty grid of D x D. A grid that was already there is cleared first: squares named
  /// from a running counter over an old grid would map clicks to the wrong cells.
  void CreateBlankLevel(int dimension);
  /// Flips setup and play mode and names the new one.
  void switchMode();

 protected:
  /// Appends lines to a file of the data folder; on failure logs the reason and returns false.
  bool appendToData(const std::string& fileName, const std::vector<std::string>& lines);
  /// Clears cell n when it holds an object ("D" + n); true when it did.
  bool clearCell(int n);
};

}  // namespace quillon::line
