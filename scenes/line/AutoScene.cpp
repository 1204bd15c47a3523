/** @file AutoScene.cpp Scene and catalog entry of the editor variant `Auto`: end-point palette, size buttons. */
#include "scenes/ToolCatalog.hpp"
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/Auto.hpp"

namespace quillon::scenes::line {

using quillon::line::Auto;

void buildAutoScene(engine::World& world) {
  LineStage stage = makeStage(world);
  engine::GameObject& holder = world.Create("Auto");
  auto& tool = holder.AddComponent<Auto>();
  fillDrawingTool(stage, tool);
  tool.ModeText = &label(stage, "ModeText", {0, 1}, {280, -40}, {500, 60}, 40, "Setup");
  tool.CreateValueText =
      &label(stage, "CreateValueText", {1, 1}, {-220, -340}, {400, 60}, 34, Auto::createValueCaption(tool.CreateValue));

  engine::Ref<Auto> ref = &tool;
  auto run = [ref](auto fn) {
    return [ref, fn] {
      if (auto* t = ref.get()) fn(*t);
    };
  };
  int slot = 0;
  auto place = [&](const std::string& name, const std::string& caption, std::function<void()> fn) {
    const float x = 80.0f + static_cast<float>(slot % 4) * 125.0f;
    const float y = -110.0f - static_cast<float>(slot / 4) * 66.0f;
    button(stage, name, {0, 1}, {x, y}, {120, 58}, caption, std::move(fn));
    ++slot;
  };
  for (char letter = 'A'; letter <= 'K'; ++letter)
    place(std::string("CreateValue") + letter, std::string(1, letter),
          run([letter](Auto& t) { t.SetCreateValue(letter); }));
  slot = (slot + 3) / 4 * 4;
  for (int d = 4; d <= 9; ++d)
    place("create" + std::to_string(d) + "x" + std::to_string(d), std::to_string(d) + "x" + std::to_string(d),
          run([d](Auto& t) { t.createSize(d); }));
  slot = (slot + 3) / 4 * 4;
  place("switchMode", "Mode", run([](Auto& t) { t.switchMode(); }));
  place("Restart", "Restart", run([](Auto& t) { t.Restart(); }));
  place("WriteFile", "Save", run([](Auto& t) { t.WriteFile(); }));
  place("updateData", "Data", run([](Auto& t) { t.updateData(); }));
}

ToolSpec autoTool() {
  ToolSpec tool = drawingSpec("Auto", "line-puzzle editor variant: end points, solutions to LineLevelData.data");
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
