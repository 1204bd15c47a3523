/** @file CreateScene.cpp Scene and catalog entry of the level editor `Create`: palette, size and save buttons. */
#include "engine/MeshRenderer.hpp"
#include "scenes/ToolCatalog.hpp"
#include "scenes/line/ButtonGrid.hpp"
#include "scenes/line/ItemGlyph.hpp"
#include "scenes/line/LineSceneKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/Create.hpp"
#include "tools/line/EndItemValue.hpp"
#include "tools/line/MiddleItemValue.hpp"

namespace quillon::scenes::line {

using quillon::line::Create;
using quillon::line::LineGrid;

namespace {

/// The port directions our item templates carry: arrows open one way, straight pieces two
/// opposite ways, corners two neighbouring ways, the bridges left and right.
void describeItem(engine::GameObject& o, char letter) {
  const char up = LineGrid::toUpper(letter);
  if (up == 'U' || up == 'D' || up == 'L' || up == 'R') {
    o.AddComponent<quillon::line::EndItemValue>().OpenPortDirection1 = std::string(1, up);
    return;
  }
  auto& m = o.AddComponent<quillon::line::MiddleItemValue>();
  switch (up) {
    case 'V':
      m.OpenPortDirection1 = "U";
      m.OpenPortDirection2 = "D";
      break;
    case 'W':
      m.OpenPortDirection1 = "U";
      m.OpenPortDirection2 = "R";
      break;
    case 'X':
      m.OpenPortDirection1 = "R";
      m.OpenPortDirection2 = "D";
      break;
    case 'Y':
      m.OpenPortDirection1 = "D";
      m.OpenPortDirection2 = "L";
      break;
    case 'Z':
      m.OpenPortDirection1 = "L";
      m.OpenPortDirection2 = "U";
      break;
    default:
      m.OpenPortDirection1 = "L";
      m.OpenPortDirection2 = "R";
      break;  // H and the bridge B
  }
}

/// The item's letter or arrow in front of its square, one small block per lit cell of the
/// glyph, dark on a light square and light on a dark one.
void drawGlyph(engine::GameObject& o, char letter, float squareSize, engine::Color square) {
  const auto rows = ItemGlyph::of(letter);
  if (!rows) return;
  const float brightness = 0.299f * square.r + 0.587f * square.g + 0.114f * square.b;
  const engine::Color ink = brightness > 0.5f ? engine::Color::rgb(25, 28, 36) : engine::Color::rgb(250, 250, 250);
  const float cell = squareSize * 0.8f / ItemGlyph::kSize;
  const float half = (ItemGlyph::kSize - 1) * 0.5f;
  for (int row = 0; row < ItemGlyph::kSize; ++row)
    for (int col = 0; col < ItemGlyph::kSize; ++col) {
      if ((*rows)[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] != '#') continue;
      engine::GameObject& px = o.world().Create(o.name + "Glyph", &o.transform());
      // Nearer the camera than the square's face; rows go down the screen.
      px.transform().setLocalPosition(
          {(static_cast<float>(col) - half) * cell, (half - static_cast<float>(row)) * cell, 4.3f});
      px.transform().setLocalScale({cell, cell, 0.05f});
      auto& r = px.AddComponent<engine::MeshRenderer>();
      r.mesh = "cube";
      r.color = ink;
    }
}

engine::Prefab itemPrefab(char letter) {
  return {LineGrid::itemTemplateName(letter), [letter](engine::GameObject& o) {
            describeItem(o, letter);
            engine::GameObject& look = o.world().Create(o.name + "Look", &o.transform());
            // Upper-case items are drawn large, lower-case ones small, in front of the links.
            const float s = LineGrid::isUpperLetter(letter) ? 0.7f : 0.45f;
            look.transform().setLocalPosition({0, 0, 4.5f});
            look.transform().setLocalScale({s, s, 0.2f});
            auto& r = look.AddComponent<engine::MeshRenderer>();
            r.mesh = "cube";
            // Items whose letter is also a colour's (B, D, H and b, d, h) read as that colour.
            const auto colour = LineGrid::colourOf(letter);
            r.color = colour ? tagColour(*colour) : engine::Color::rgb(200, 200, 210);
            drawGlyph(o, letter, s, r.color);
          }};
}

}  // namespace

void buildCreateScene(engine::World& world) {
  LineStage stage = makeStage(world);
  engine::GameObject& holder = world.Create("Create");
  auto& tool = holder.AddComponent<Create>();
  fillDrawingTool(stage, tool);
  for (std::size_t i = 0; i < LineGrid::kItemLetters.size(); ++i)
    tool.Slides[i] = itemPrefab(LineGrid::kItemLetters[i]);
  tool.ModeText = &label(stage, "ModeText", {0, 1}, {280, -40}, {500, 60}, 40, "Setup");
  tool.LevelText = &label(stage, "LevelText", {1, 1}, {-220, -270}, {400, 60}, 34, "1");
  tool.CreateValueText = &label(stage, "CreateValueText", {1, 1}, {-220, -340}, {400, 60}, 34,
                                Create::createValueCaption(tool.CreateValue));
  engine::Text& sign = label(stage, "CompletedSign", {0.5f, 1}, {0, -120}, {400, 70}, 48, "Saved");
  sign.gameObject().SetActive(false);
  tool.CompletedSign = &sign.gameObject();

  engine::Ref<Create> ref = &tool;
  // Palette: 22 items, then the eleven letters A to K, five buttons to a row.
  ButtonGrid palette(stage, {60, -110}, {105, 58}, {100, 50}, 5);
  for (char letter : LineGrid::kItemLetters)
    palette.add(std::string("CreateValue_") + letter, std::string(1, letter),
                onTool(ref, [letter](Create& t) { t.SetCreateValue(letter); }));
  for (char letter = 'A'; letter <= 'K'; ++letter)
    palette.add(std::string("CreateValue") + letter, std::string(1, letter) + "*",
                onTool(ref, [letter](Create& t) { t.SetCreateValue(letter); }));
  palette.endRow();
  for (int d = 4; d <= 9; ++d)
    palette.add("create" + std::to_string(d) + "x" + std::to_string(d), std::to_string(d) + "x" + std::to_string(d),
                onTool(ref, [d](Create& t) { t.createSize(d); }));
  palette.endRow();
  palette.add("switchMode", "Mode", onTool(ref, [](Create& t) { t.switchMode(); }));
  palette.add("Restart", "Restart", onTool(ref, [](Create& t) { t.Restart(); }));
  palette.add("WriteFile", "Save", onTool(ref, [](Create& t) { t.WriteFile(); }));
  palette.add("WriteFile2", "Sol.", onTool(ref, [](Create& t) { t.WriteFile2(); }));
  palette.add("updateData", "Data", onTool(ref, [](Create& t) { t.updateData(); }));
  // Where the saved level's label comes from: a number stepped with two buttons.
  engine::Ref<engine::Text> levelText = tool.LevelText;
  auto stepLabel = [levelText](int delta) {
    return [levelText, delta] {
      if (auto* t = levelText.get()) {
        int n = 1;
        try {
          n = std::stoi(t->text);
        } catch (...) {
        }
        t->text = std::to_string(std::max(1, n + delta));
      }
    };
  };
  palette.add("PreviousLevelText", "No.-", stepLabel(-1));
  palette.add("NextLevelText", "No.+", stepLabel(+1));
}

ToolEntry createTool() {
  ToolEntry tool = drawingSpec("Create", "line-puzzle level editor: items, lines, saves to Varnex.data");
  tool.snapshot = [](engine::Json& j) {
    if (auto* t = findInScene<Create>()) {
      editorSnapshot(*t, j);
      if (t->CompletedSign && t->CompletedSign->activeSelf()) j["popups"].push("CompletedSign");
      j["LevelText"] = t->LevelText ? t->LevelText->text : std::string();
    }
  };
  tool.token = [](const std::string& token, ToolScriptContext& ctx) {
    auto* t = findInScene<Create>();
    return t && cellToken(*t, token, ctx);
  };
  return tool;
}

}  // namespace quillon::scenes::line
