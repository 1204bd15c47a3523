/** @file LineSceneKit.hpp Shared content of the line tools' scenes and catalog entries: stage, templates, snapshots. */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Json.hpp"
#include "engine/World.hpp"
#include "engine/ui/Widgets.hpp"
#include "scenes/ToolCatalog.hpp"

namespace quillon::line {
class LineDrawingTool;
class LineEditorTool;
}  // namespace quillon::line

namespace quillon::scenes::line {

/// A tool scene's frame: the main camera (orthographic, looking along +z), a light and the UI canvas.
struct LineStage {
  engine::World& world;
  engine::Transform& canvas;
};
LineStage makeStage(engine::World& world);

/// A text label named `name` (the snapshot lists labels by object name).
engine::Text& label(LineStage& stage, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                    engine::Vec2 size, float fontSize, const std::string& text = {});
/// A button named like the operation it runs, so that `click:NAME` presses it.
engine::Button& button(LineStage& stage, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                       engine::Vec2 size, const std::string& caption, std::function<void()> onClick);
/// A hidden panel with a message and a close button ("Close" + name).
engine::GameObject& popup(LineStage& stage, const std::string& name, const std::string& message);

/// The colour a colour tag is drawn in (0..15).
engine::Color tagColour(int colour);
/// The square, end-point and link templates in the sixteen colours, and the tool's labels.
void fillDrawingTool(LineStage& stage, quillon::line::LineDrawingTool& tool);

/// The drawing tool's state for the snapshot: grid, links by name, moves, drag, popups.
void drawingSnapshot(const quillon::line::LineDrawingTool& tool, engine::Json& j);
/// Cell tokens: touch:N, move:N, end, drag:N,N,..., mouse:N. False for any other token.
bool cellToken(quillon::line::LineDrawingTool& tool, const std::string& token, ToolScriptContext& ctx);
/// The scene's shown labels by object name, button captions left out.
engine::Json toolLabels();
/// Paths as a JSON array, each once.
engine::Json fileList(const std::vector<std::string>& files);
/// The editors' snapshot: labels, the drawing, the mode, the chosen value and the files written.
void editorSnapshot(const quillon::line::LineEditorTool& tool, engine::Json& j);

/// Splits "a|b|c" into its fields (a trailing '|' ends with an empty one).
std::vector<std::string> fields(const std::string& text);
[[nodiscard]] bool startsWith(const std::string& s, const std::string& prefix);

/// The catalog entry of a drawing tool: its scene of the same name, in the window unless headless.
ToolEntry drawingSpec(const std::string& name, const std::string& summary);
/// The catalog entry of a batch tool: its scene of the same name, headless.
ToolEntry batchSpec(const std::string& name, const std::string& summary);

}  // namespace quillon::scenes::line
