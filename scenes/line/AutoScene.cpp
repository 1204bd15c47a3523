/** @file AutoScene.cpp Scene and catalog entry of the editor variant `Auto`: end-point palette, size buttons. */
#include "scenes/ToolCatalog.hpp"
#include "scenes/line/ButtonGrid.hpp"
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/Auto.hpp"

namespace quillon::scenes::line {

using quillon::line::Auto;

// Builds the editor's stage, attaches the tool to its drawing parts and labels, then lays out a
// palette whose buttons each call one operation on the tool. The palette fills in call order, so
// moving an add() or endRow() shifts the buttons after it. The catalog entry looks the tool up
// again for snapshots and cell tokens.
void buildAutoScene(engine::World& world) {
  LineStage stage = makeStage(world);
  engine::GameObject& holder = world.Create("Auto");
  auto& tool = holder.AddComponent<Auto>();
  fillDrawingTool(stage, tool);
  tool.ModeText = &label(stage, "ModeText", {0, 1}, {280, -40}, {500, 60}, 40, "Setup");
  // The caption is made from the tool's current value, so label and tool agree before any letter
  // is chosen.
  tool.CreateValueText =
      &label(stage, "CreateValueText", {1, 1}, {-220, -340}, {400, 60}, 34, Auto::createValueCaption(tool.CreateValue));

  engine::Ref<Auto> ref = &tool;
  // Four columns; the pitch exceeds the button size by 5 across and 8 down, which forms the gaps.
  ButtonGrid palette(stage, {80, -110}, {125, 66}, {120, 58}, 4);
  // Eleven letters take slots 0 to 10, so K lands in the third row at x = 80 + 2 * 125 = 330, y =
  // -110 - 2 * 66 = -242.
  for (char letter = 'A'; letter <= 'K'; ++letter)
    palette.add(std::string("CreateValue") + letter, std::string(1, letter),
                onTool(ref, [letter](Auto& t) { t.SetCreateValue(letter); }));
  palette.endRow();
  for (int d = 4; d <= 9; ++d)
    palette.add("create" + std::to_string(d) + "x" + std::to_string(d), std::to_string(d) + "x" + std::to_string(d),
                onTool(ref, [d](Auto& t) { t.createSize(d); }));
  // The six sizes end at slot 17; this skips 18 and 19, so Mode opens the row at y = -440.
  palette.endRow();
  palette.add("switchMode", "Mode", onTool(ref, [](Auto& t) { t.switchMode(); }));
  palette.add("Restart", "Restart", onTool(ref, [](Auto& t) { t.Restart(); }));
  palette.add("WriteFile", "Save", onTool(ref, [](Auto& t) { t.WriteFile(); }));
  palette.add("updateData", "Data", onTool(ref, [](Auto& t) { t.updateData(); }));
}

ToolEntry autoTool() {
  ToolEntry tool = drawingSpec("Auto", "line-puzzle editor variant: end points, solutions to LineLevelData.data");
  tool.snapshot = [](engine::Json& j) {
    if (auto* t = findInScene<Auto>()) editorSnapshot(*t, j);
  };
  tool.token = [](const std::string& token, ToolScriptContext& ctx) {
    auto* t = findInScene<Auto>();
    return t && cellToken(*t, token, ctx);
  };
  return tool;
}

}  // namespace quillon::scenes::line
