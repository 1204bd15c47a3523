/** @file Building the level scene's JSON snapshot. */
#include "app/Snapshot.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Camera.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/LevelControl.hpp"
#include "game/LevelMove.hpp"
#include "scenes/GameHud.hpp"
#include "scenes/MenuSnapshot.hpp"
#include "screens/SettingsPopup.hpp"

namespace quillon::app {

using engine::Json;

namespace {

// The list is a function-local static, built on the first call, so AddSection works even from
// another file's static initialiser, before main runs. AddSection writes the list and Take reads
// it, both through the reference returned here.
std::vector<Snapshot::Section>& sections() {
  static std::vector<Snapshot::Section> list;
  return list;
}

/// The progress entry of a level, or null for a number outside 1 to 750.
Json entry(const LevelControl::LevelArray& values, int level) {
  // Levels count from 1 and the array from 0, so level 750 reads index 749. levelKeys also asks
  // for currentLevel + 1: on level 750 that is 751, which gives null here instead of a read past
  // the end.
  if (level < 1 || level > static_cast<int>(values.size())) return nullptr;
  return values[static_cast<std::size_t>(level - 1)];
}

Json cellJson(std::pair<int, int> cell) { return Json::object().set("row", cell.first).set("col", cell.second); }

const char* directionName(rules::Direction d) {
  switch (d) {
    case rules::Direction::Up:
      return "up";
    case rules::Direction::Down:
      return "down";
    case rules::Direction::Left:
      return "left";
    case rules::Direction::Right:
      return "right";
  }
  // Reached only by a value that is none of the four enumerators.
  return "";
}

/// The answer of the last hint for the position on the board, null when none shows.
Json hintJson(const LevelControl& lc) {
  const engine::GameObject* arrow = lc.HintArrow.get();
  Json j = Json::object()
               .set("tableReady", lc.hintTableReady())
               .set("tableBuilding", lc.hintTableBuilding())
               .set("pending", lc.hintPending())
               .set("arrow", arrow && arrow->activeSelf());
  // The table, pending and arrow keys are already set at this point, so a reader can tell a hint
  // still being worked out from one that was never asked for.
  if (!lc.hintAnswer) return j.set("answer", nullptr);
  using Verdict = search::HintAnswer::Verdict;
  const search::HintAnswer& a = *lc.hintAnswer;
  // "solvable" has three states: true, false, and null for any other verdict. "push" is plain
  // false when there is no next move, so only a non-null "direction" tells that a move exists.
  // "movesLeft" is a number only under a Solvable verdict.
  Json answer = Json::object()
                    .set("solvable", a.verdict == Verdict::Solvable     ? Json(true)
                                     : a.verdict == Verdict::Unsolvable ? Json(false)
                                                                        : Json(nullptr))
                    .set("direction", a.next ? Json(directionName(a.next->direction)) : Json(nullptr))
                    .set("push", a.next && a.next->push)
                    .set("movesLeft", a.verdict == Verdict::Solvable ? Json(a.movesLeft) : Json(nullptr))
                    .set("undosToSolvable", lc.hintUndos ? Json(*lc.hintUndos) : Json(nullptr))
                    .set("source", a.source == search::HintAnswer::Source::Table    ? "table"
                                   : a.source == search::HintAnswer::Source::Stored ? "stored"
                                                                                    : "forward")
                    .set("message", a.message);
  return j.set("answer", std::move(answer));
}

/// The proved best of a collection level: its count, "pending" before its proof ended, or
/// "none" when the proof found nothing within its budget.
Json provedJson(const OwnCollection& own, int level) {
  // The result is a number in one case and a string in the others, so a reader has to check its
  // type first. NotYet leaves the switch for the "pending" below.
  switch (own.proof(level)) {
    case OwnCollection::Proof::Proved:
      return Json(own.provedBest(level));
    case OwnCollection::Proof::NoneFound:
      return Json("none");
    case OwnCollection::Proof::NotYet:
      break;
  }
  return Json("pending");
}

void levelKeys(Json& j, engine::World& world, const LevelControl& lc) {
  j["level"] = lc.currentLevel;
  j["steps"] = lc.Steps;
  j["stepsHistory"] = lc.StepsHistory;
  j["completed"] = lc.Completed;
  j["targets"] = lc.Targets;

  if (engine::GameObject* player = world.Find("Player")) {
    const engine::Vec3 p = player->transform().position();
    Json pj = cellJson(lc.cellAt(p));
    pj["position"] = p;
    pj["facing"] = player->transform().eulerAngles().y;
    j["player"] = std::move(pj);
  } else {
    j["player"] = nullptr;
  }

  std::vector<std::pair<int, int>> cells;
  // The tag alone is not enough: an object tagged "box" counts only if its name also contains
  // "Level".
  for (engine::GameObject* box : world.FindAllWithTag("box"))
    if (box->name.find("Level") != std::string::npos) cells.push_back(lc.cellAt(box->transform().position()));
  // Pairs sort by row, then column, so the output does not depend on the order in which the world
  // lists its objects: (3,1), (2,5), (2,4) come out as (2,4), (2,5), (3,1). An index in "boxes"
  // therefore does not follow one box from snapshot to snapshot.
  std::sort(cells.begin(), cells.end());
  Json boxes = Json::array();
  for (const auto& c : cells) boxes.push(cellJson(c));
  j["boxes"] = std::move(boxes);

  // Without a figure the keys below still appear: no redo steps, false for the flags, and null for
  // "runCompleted".
  const LevelMove* figure = LevelMove::Instance.get();
  j["redoSteps"] = figure ? static_cast<int>(figure->redoSteps().size()) : 0;
  j["restartUndoable"] = figure && figure->restartUndoable();
  j["tap"] =
      Json::object()
          .set("selected", lc.selectedBox ? cellJson({lc.selectedBox->row, lc.selectedBox->column}) : Json(nullptr))
          .set("refused", lc.tapRefused)
          .set("walking", figure && figure->following());
  Json dead = Json::array();
  for (const rules::Cell& c : lc.deadlockBoxes) dead.push(cellJson({c.row, c.column}));
  j["deadlock"] = std::move(dead);
  j["undoOffer"] = lc.undoOffered();
  j["hint"] = hintJson(lc);
  j["lockControlPad"] = lc.lockControlPad;
  j["runCompleted"] = figure ? Json(figure->RunCompleted) : Json(nullptr);
  j["isAutoSolving"] = lc.IsAutoSolving;
  j["coins"] = lc.coins;
  // The 750 levels' record says nothing about a collection level, which has its own keys.
  const OwnCollection* own = lc.collection();
  // In a collection these keys stay present as null, so the snapshot keeps its shape. Reading the
  // record there would show the built-in level that happens to share the number.
  j["levelBestSteps2"] = own ? Json(nullptr) : entry(lc.levelBestSteps2, lc.currentLevel);
  j["levelStars2"] = own ? Json(nullptr) : entry(lc.levelStars2, lc.currentLevel);
  j["nextLevelBestSteps2"] = own ? Json(nullptr) : entry(lc.levelBestSteps2, lc.currentLevel + 1);
  if (own) {
    Json skipped = Json::array();
    for (const std::string& line : own->skippedLines()) skipped.push(line);
    j["collection"] = Json::object()
                          .set("name", own->name())
                          .set("key", own->key())
                          .set("levels", own->count())
                          .set("title", lc.currentLevel >= 1 && lc.currentLevel <= own->count()
                                            ? Json(own->level(lc.currentLevel).title)
                                            : Json(nullptr))
                          .set("bestSteps", lc.levelSource().playerBestSteps(lc.currentLevel))
                          .set("stars", lc.levelSource().playerStars(lc.currentLevel))
                          .set("provedBest", provedJson(*own, lc.currentLevel))
                          .set("proofRunning", lc.bestProofRunning())
                          .set("skipped", std::move(skipped));
  } else {
    j["collection"] = nullptr;
  }
}

void viewKeys(Json& j, engine::World& world, const LevelControl& lc) {
  // The object is found by name and may lack the component; a missing object and a missing
  // component both end as null. The light below is handled the same way.
  engine::GameObject* camObject = world.Find("Main Camera");
  const engine::Camera* cam = camObject ? camObject->GetComponent<engine::Camera>() : nullptr;
  if (cam)
    j["camera"] = Json::object()
                      .set("orthographic", cam->orthographic)
                      .set("size", cam->orthographicSize)
                      .set("position", cam->transform().position())
                      .set("rotation", cam->transform().eulerAngles());
  else
    j["camera"] = nullptr;
  j["camPosition"] = lc.camPosition;
  engine::GameObject* lightObject = world.Find("Directional light");
  const engine::Light* light = lightObject ? lightObject->GetComponent<engine::Light>() : nullptr;
  if (light)
    j["light"] = Json::object().set("rotation", light->transform().eulerAngles()).set("intensity", light->intensity);
  else
    j["light"] = nullptr;
}

// Something that taps like a finger (a browser test, a tool on a phone) needs to know where a
// control is. A control counts only when a press at its centre reaches it, so one covered by a
// popup or scrolled off the screen is left out, as it is for a player. Rows count from the top
// of the screen, as a browser's canvas and a screenshot count them.
void buttonKeys(Json& j, engine::World& world) {
  const int width = engine::Input::screenWidth(), height = engine::Input::screenHeight();
  j["screenSize"] = Json::object().set("width", width).set("height", height);
  Json buttons = Json::object();
  world.forEachObject([&](engine::GameObject& o) {
    // Names are the keys, so the first control recorded under a name wins. Only recorded ones
    // block later ones: a covered button does not hide a pressable one of the same name further
    // on.
    if (o.destroyed() || buttons.find(o.name)) return;
    if (!o.GetComponent<engine::Button>() && !o.GetComponent<engine::Toggle>()) return;
    const auto* rt = o.GetComponent<engine::RectTransform>();
    if (!rt) return;
    const engine::Rect r = rt->screenRect();
    const engine::Vec2 centre = r.center();
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(width) || centre.y > static_cast<float>(height))
      return;
    // The call returns the reason a press would fail, and an empty text means the press gets
    // through.
    if (!engine::EventSystem::whyNotPressable(world, o).empty()) return;
    // Screen rectangles have y growing upwards from the bottom edge, so y is turned over to give
    // the control's top edge: on a screen 720 high, a rectangle at y 100 with height 40 is written
    // as 720 - 100 - 40 = 580.
    buttons[o.name] = Json::object()
                          .set("x", r.x)
                          .set("y", static_cast<float>(height) - r.y - r.height)
                          .set("width", r.width)
                          .set("height", r.height);
  });
  j["buttons"] = std::move(buttons);
}

}  // namespace

// Nothing removes a section, so one added twice runs twice in each snapshot.
void Snapshot::AddSection(Section section) { sections().push_back(std::move(section)); }

Json Snapshot::Take(engine::World& world) {
  Json j = Json::object();
  // Without a level controller, as in a scene that has no level, "level" is null and the other
  // level and view keys are absent altogether. The keys from "popups" on are written in either
  // case.
  if (const LevelControl* lc = LevelControl::control.get()) {
    levelKeys(j, world, *lc);
    viewKeys(j, world, *lc);
  } else {
    j["level"] = nullptr;
  }

  Json popups = Json::array();
  for (const SettingsPopup* popup : world.FindComponents<SettingsPopup>())
    if (popup->isOpen()) popups.push(popup->gameObject().name);
  j["popups"] = std::move(popups);
  scenes::addHudSnapshot(j, world);
  scenes::addMenuSnapshot(j, world);
  buttonKeys(j, world);

  // Each section gets the snapshot itself, so it can read or replace keys set above. A section
  // must not call AddSection: growing the list during this loop would invalidate the iteration.
  for (const auto& section : sections()) section(j, world);

  Json log = Json::array();
  // Read after the sections have run, so lines they log are included. Only errors get a prefix;
  // lines of other levels appear as bare text.
  for (const auto& line : engine::Log::Lines())
    log.push((line.level == engine::LogLevel::Error ? "error: " : "") + line.text);
  j["log"] = std::move(log);
  return j;
}

}  // namespace quillon::app
