/** @file LineSceneKit.cpp Shared content of the line tools' scenes: camera, canvas, labels, buttons, templates. */
#include "scenes/line/LineSceneKit.hpp"

#include <algorithm>
#include <array>
#include <sstream>

#include "engine/Camera.hpp"
#include "engine/Collider.hpp"
#include "engine/Input.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "scenes/ToolCatalog.hpp"
#include "scenes/UiKit.hpp"
#include "scenes/line/LineToolScenes.hpp"
#include "tools/line/LineDrawingTool.hpp"
#include "tools/line/LineEditorTool.hpp"
#include "tools/line/LineGrid.hpp"

namespace quillon::scenes::line {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using quillon::line::LineDrawingTool;
using quillon::line::LineGrid;

namespace {

// The colour each tag is drawn in, by colour index (blue, red, green, yellow, ...).
constexpr std::array<Color, LineGrid::kColourCount> kTagColours = {
    Color::rgb(40, 110, 235), Color::rgb(225, 40, 40),   Color::rgb(40, 170, 60),   Color::rgb(240, 215, 40),
    Color::rgb(245, 140, 30), Color::rgb(20, 40, 140),   Color::rgb(245, 245, 245), Color::rgb(130, 80, 40),
    Color::rgb(20, 100, 40),  Color::rgb(240, 230, 200), Color::rgb(245, 130, 200), Color::rgb(140, 60, 190),
    Color::rgb(130, 20, 30),  Color::rgb(140, 140, 140), Color::rgb(190, 90, 10),   Color::rgb(200, 160, 110)};

constexpr Color kSquare = Color::rgb(52, 58, 70);
constexpr Color kButtonColour = Color::rgb(70, 110, 170);
constexpr Color kPanel = Color::rgb(30, 34, 44, 240);

/// A visible piece on a child object, so that its depth can differ from the object's own:
/// squares sit behind links and end points in front of them, whatever z the rules give the object.
void visual(GameObject& o, const std::string& mesh, Color colour, Vec3 scale, float worldZ) {
  // The look is a child, so `worldZ` is added to the parent's own z. The camera stands at z = -10
  // and looks along +z, so a smaller sum is nearer to it: a square at -5 with an offset of 6 is
  // drawn at 1, behind a link at 0.
  GameObject& v = o.world().Create(o.name + "Look", &o.transform());
  v.transform().setLocalPosition({0, 0, worldZ});
  v.transform().setLocalScale(scale);
  auto& r = v.AddComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.color = colour;
}

engine::Prefab squarePrefab() {
  return {"Square", [](GameObject& o) {
            o.tag = "square";
            auto& c = o.AddComponent<engine::Collider>();
            c.is2D = true;
            // The collider fills the whole unit while the cube covers only 0.94 of it, so the thin
            // gap drawn around a square still belongs to that square when it is hit.
            c.size = {1, 1, 1};
            // The object stands at z = -5; its look is pushed behind the links (z = 0).
            visual(o, "cube", kSquare, {0.94f, 0.94f, 0.05f}, 6.0f);
          }};
}

// `colour` must lie in 0 to `kColourCount` - 1, since it indexes the colour table unchecked. The
// builder captures it by value because it runs later, when the template is instantiated.
engine::Prefab dotPrefab(int colour) {
  return {LineGrid::dotTemplateName(colour), [colour](GameObject& o) {
            visual(o, "sphere", kTagColours[static_cast<std::size_t>(colour)], {0.66f, 0.66f, 0.2f}, 4.5f);
          }};
}

engine::Prefab linkPrefab(int colour) {
  return {LineGrid::linkTemplateName(colour), [colour](GameObject& o) {
            // The link's object carries its colour as a tag; end points get no tag from their
            // template.
            o.tag = std::string(LineGrid::colourTag(colour));
            // The bar is 1.0 long on its local x axis and 0.3 thick, so it lies horizontally until
            // its object is turned. An offset of 0 leaves it at the object's own depth.
            visual(o, "cube", kTagColours[static_cast<std::size_t>(colour)], {1.0f, 0.3f, 0.1f}, 0.0f);
          }};
}

}  // namespace

// The returned stage holds references to the world and its canvas, so it must not outlive them. A
// builder makes it first, because `label`, `button` and `popup` all attach to that canvas.
LineStage makeStage(engine::World& world) {
  GameObject& camera = world.Create("Main Camera");
  camera.transform().setPosition({0, 0, -10});
  auto& cam = camera.AddComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 5;
  cam.background = Color::rgb(24, 26, 32);
  GameObject& light = world.Create("Directional Light");
  light.transform().setEulerAngles({30, 20, 0});
  light.AddComponent<engine::Light>().intensity = 1;
  return {world, UiKit::canvas(world)};
}

engine::Text& label(LineStage& stage, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
                    const std::string& text) {
  return UiKit::label(stage.world, stage.canvas, name, anchor, position, size, {fontSize}, text);
}

engine::Button& button(LineStage& stage, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                       const std::string& caption, std::function<void()> onClick) {
  engine::Button& b = UiKit::button(stage.world, stage.canvas, name, anchor, position, size, kButtonColour, 10);
  UiKit::caption(stage.world, b, {26}, caption);
  b.AddListener(std::move(onClick));
  return b;
}

// The message and the close button are children of the panel, so switching the panel off hides
// them with it. The panel is built active and hidden as the last step; whoever needs it activates
// it.
GameObject& popup(LineStage& stage, const std::string& name, const std::string& message) {
  GameObject& panel = UiKit::node(stage.world, stage.canvas, name, {0.5f, 0.5f}, {}, {760, 360});
  UiKit::backdrop(panel, kPanel, 24);
  UiKit::label(stage.world, panel.transform(), name + "Message", {0.5f, 0.6f}, {}, {700, 120}, {}, message);
  // The click handler can outlive this call, so it keeps a `Ref` and tests it on each click
  // instead of holding the local reference.
  engine::Ref<GameObject> ref = &panel;
  engine::Button& close =
      UiKit::button(stage.world, panel.transform(), "Close" + name, {0.5f, 0.2f}, {}, {220, 80}, kButtonColour, 0);
  UiKit::caption(stage.world, close, {}, "OK");
  close.AddListener([ref] {
    if (auto* p = ref.get()) p->SetActive(false);
  });
  panel.SetActive(false);
  return panel;
}

// There is no range check: callers pass an index from 0 to 15, such as a value obtained from
// `LineGrid::colourOf`.
Color tagColour(int colour) { return kTagColours[static_cast<std::size_t>(colour)]; }

// Templates go in by colour index, so `Dots[c]` and `Links[c]` belong to the same colour. The
// labels are handed over as plain pointers to objects on the stage's canvas, which the world
// keeps.
void fillDrawingTool(LineStage& stage, LineDrawingTool& tool) {
  tool.Square = squarePrefab();
  for (int c = 0; c < LineGrid::kColourCount; ++c) {
    tool.Dots[static_cast<std::size_t>(c)] = dotPrefab(c);
    tool.Links[static_cast<std::size_t>(c)] = linkPrefab(c);
  }
  // Summary and diagnostics down the right-hand side, title at the top.
  tool.Titletext = &label(stage, "Titletext", {0.5f, 1}, {0, -45}, {900, 70}, 52);
  tool.Dimensiontext = &label(stage, "Dimensiontext", {1, 1}, {-220, -45}, {400, 60}, 40);
  tool.Linestext = &label(stage, "Linestext", {1, 1}, {-220, -130}, {420, 60}, 34);
  tool.checkCompltetdtext = &label(stage, "checkCompltetdtext", {1, 1}, {-220, -200}, {400, 60}, 34);
  tool.startObjecttext = &label(stage, "startObjecttext", {1, 0}, {-220, 260}, {400, 50}, 28);
  tool.endObjecttext = &label(stage, "endObjecttext", {1, 0}, {-220, 200}, {400, 50}, 28);
  tool.gameDatatext = &label(stage, "gameDatatext", {0.5f, 0}, {0, 40}, {1800, 60}, 22);
  tool.touchCounttext = &label(stage, "touchCounttext", {1, 0}, {-220, 140}, {400, 50}, 28);
  tool.Messagetext = &label(stage, "Messagetext", {1, 0}, {-220, 80}, {400, 50}, 28);
  tool.LevelCompleted = &popup(stage, "LevelCompleted", "Level completed!");
}

void drawingSnapshot(const LineDrawingTool& tool, engine::Json& j) {
  j["GameData"] = tool.GameData();
  j["Dimension"] = tool.Dimension;
  engine::Json links = engine::Json::array();
  for (const auto& l : tool.board.links()) links.push(l.name());
  j["links"] = std::move(links);
  j["Moves"] = tool.Moves();
  j["summary"] = tool.board.summary().text();
  // The board is asked for a name only when it has a start or an end; otherwise the key is still
  // written, with an empty string.
  j["startObject"] = tool.board.hasStart() ? tool.board.startObjectName() : std::string();
  j["endObject"] = tool.board.hasEnd() ? tool.board.endObjectName() : std::string();
  // The array is written even when no popup is open, so a tool's own snapshot can push further
  // names afterwards, as `Create` does with its saved sign. Such a push has to come after this
  // call, which replaces the array.
  engine::Json popups = engine::Json::array();
  if (tool.popupOpen()) popups.push("LevelCompleted");
  j["popups"] = std::move(popups);
}

engine::Json toolLabels() {
  engine::Json labels = engine::Json::object();
  // Without a current world the result is an empty object, not null.
  if (!engine::World::hasCurrent()) return labels;
  engine::World::current().forEachObject([&](GameObject& o) {
    // Testing the whole hierarchy also drops labels whose parent is hidden, such as the message
    // inside a closed popup.
    if (o.destroyed() || !o.activeInHierarchy()) return;
    const std::string& n = o.name;
    // The length test comes first because `n.size() - 7` is unsigned and would wrap around for a
    // shorter name.
    if (n.size() >= 7 && n.compare(n.size() - 7, 7, "Caption") == 0) return;
    if (auto* t = o.GetComponent<engine::Text>()) labels[n] = t->text;
  });
  return labels;
}

engine::Json fileList(const std::vector<std::string>& files) {
  engine::Json out = engine::Json::array();
  // Order of first appearance is kept: a, b, a becomes a, b. The linear search suits the short
  // lists that tools write.
  std::vector<std::string> seen;
  for (const auto& f : files) {
    if (std::find(seen.begin(), seen.end(), f) != seen.end()) continue;
    seen.push_back(f);
    out.push(f);
  }
  return out;
}

void editorSnapshot(const quillon::line::LineEditorTool& tool, engine::Json& j) {
  j["labels"] = toolLabels();
  drawingSnapshot(tool, j);
  j["isSetupMode"] = tool.isSetupMode;
  j["CreateValue"] = std::string(1, tool.CreateValue);
  j["files"] = fileList(tool.filesWritten);
}

// `getline` yields nothing after a final separator, so that empty field is added by hand: `a|`
// gives a and an empty field, `|` gives two empty fields, and an empty text gives none.
std::vector<std::string> fields(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, '|');) out.push_back(part);
  if (!text.empty() && text.back() == '|') out.emplace_back();
  return out;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is not scanned.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The name serves as both tool name and scene name, so it must equal a scene name in the table
// that `registerLineToolScenes` registers.
ToolEntry batchSpec(const std::string& name, const std::string& summary) {
  ToolEntry tool;
  tool.name = name;
  tool.summary = summary;
  tool.registerScenes = registerLineToolScenes;
  tool.scene = name;
  return tool;
}

ToolEntry drawingSpec(const std::string& name, const std::string& summary) {
  ToolEntry tool = batchSpec(name, summary);
  tool.interactive = true;
  return tool;
}

namespace {

// A `#` is put in front so that the grid's own object-name parser can read the number. Text that
// does not parse or gives a negative cell is refused, and `cell` then keeps its old value.
bool parseCell(const std::string& text, int& cell) {
  const auto parsed = LineGrid::cellOfObjectName("#" + text);
  if (!parsed || *parsed < 0) return false;
  cell = *parsed;
  return true;
}

Vec2 screenOf(const LineDrawingTool& tool, int cell) {
  const engine::Camera* camera = engine::ScreenQuery::MainCamera();
  // With no main camera the point falls back to (0, 0) and the caller still sends its input there.
  if (!camera) return {};
  return engine::ScreenQuery::WorldToScreenPoint(*camera, tool.cellPosition(cell));
}

}  // namespace

bool cellToken(LineDrawingTool& tool, const std::string& token, ToolScriptContext& ctx) {
  const auto colon = token.find(':');
  const std::string head = token.substr(0, colon);
  const std::string arg = colon == std::string::npos ? std::string() : token.substr(colon + 1);
  auto& backend = ctx.backend;
  // Being static, the position survives from one token to the next: `touch:4`, `move:5`, `end`
  // lifts the finger at cell 5. `mouse` and `drag` update it too.
  static Vec2 last{};  // where the finger is, for "end"
  int cell = 0;
  if (head == "end" && colon == std::string::npos) {
    const Vec2 at = last;
    // Scheduled input runs after this call has moved on, so each lambda captures its point by
    // value.
    backend.schedule([at] { engine::Input::touch(0, engine::TouchPhase::Ended, at); });
  } else if ((head == "touch" || head == "move" || head == "mouse") && parseCell(arg, cell)) {
    const Vec2 at = screenOf(tool, cell);
    last = at;
    if (head == "mouse") {
      backend.tapMouse(at);
    } else {
      const auto phase = head == "touch" ? engine::TouchPhase::Began : engine::TouchPhase::Moved;
      backend.schedule([at, phase] { engine::Input::touch(0, phase, at); });
    }
  } else if (head == "drag" && !arg.empty()) {
    // One stroke: press on the first cell, move over it and every cell listed, lift.
    std::vector<Vec2> path;
    // The whole list is parsed before anything is scheduled, so one bad cell refuses the token
    // without leaving a half-finished stroke.
    std::stringstream in(arg);
    for (std::string part; std::getline(in, part, ',');) {
      if (!parseCell(part, cell)) return false;
      path.push_back(screenOf(tool, cell));
    }
    if (path.empty()) return false;
    int frame = 0;
    // Each event gets its own frame. `drag:3,4,5` presses on 3 in frame 0, moves over 3, 4 and 5
    // in frames 1 to 3, and lifts on 5 in frame 4.
    backend.schedule([p = path.front()] { engine::Input::touch(0, engine::TouchPhase::Began, p); }, frame++);
    for (const Vec2& p : path)
      backend.schedule([p] { engine::Input::touch(0, engine::TouchPhase::Moved, p); }, frame++);
    backend.schedule([p = path.back()] { engine::Input::touch(0, engine::TouchPhase::Ended, p); }, frame);
    last = path.back();
  } else {
    return false;
  }
  // Reached only by accepted tokens, once their input has been scheduled.
  ctx.settle();
  return true;
}

}  // namespace quillon::scenes::line
