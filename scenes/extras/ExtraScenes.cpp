/** @file Registration of the extras' demo scenes, their tool entries, snapshots and script tokens. */
#include "scenes/extras/ExtraScenes.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "engine/AudioSource.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "extras/ST_PuzzleDisplay.hpp"
#include "extras/ST_PuzzleTile.hpp"
#include "extras/SoundController.hpp"
#include "scenes/ToolCatalog.hpp"
#include "scenes/extras/MixerPanel.hpp"
#include "settings/Settings.hpp"

namespace quillon::extras {

using engine::Json;

namespace {

// Describes the four demo scenes in one table and derives from it their scene registration, their
// catalog entries and their part of the snapshot. registerExtraTools turns each row into a
// ToolEntry whose snapshot callback stores the result of the row's state function under the row's
// key. Those functions look up live objects at the time of the call and return an empty object
// when the main one is absent, so they can run without a loaded scene.
engine::World* world() { return engine::World::hasCurrent() ? &engine::World::current() : nullptr; }

// Null when no scene is loaded, when no object has the name, or when the object has no particle
// system.
engine::ParticleSystem* systemNamed(const std::string& name) {
  engine::World* w = world();
  engine::GameObject* o = w ? w->Find(name) : nullptr;
  return o ? o->GetComponent<engine::ParticleSystem>() : nullptr;
}

/** How many times each clip was played, from the audio device's record. */
Json playCounts() {
  // A sorted map, so the clips come out in the same order whatever order they were played in.
  std::map<std::string, int> counts;
  if (engine::Engine::hasCurrent())
    for (const std::string& clip : engine::Engine::current().backend().audio().played()) ++counts[clip];
  Json j = Json::object();
  for (const auto& [clip, n] : counts) j[clip] = n;
  return j;
}

/** One demo: its scene, its catalog entry's words, its key in the snapshot, its own tokens. */
struct Demo {
  const char* name;
  const char* summary;
  const char* key;
  void (*build)(engine::World&);
  // Called for each snapshot, not at registration, so it reports the state at that moment.
  Json (*state)();
  // Null for a demo without script tokens of its own.
  bool (*token)(const std::string&, scenes::ToolScriptContext&);
};

// The name serves as both the scene name and the tool name, so it must be unique in this table.
const std::array<Demo, 4> kDemos{{
    {"SoundController", "sound channels: one-shots on a pool of channels, music switched or cross-faded", "mixer",
     buildMixerScene, mixerSnapshot, nullptr},
    {"ParticleSystemSound", "firework sounds: rockets launch, burst and crackle", "fireworks", buildFireworksScene,
     fireworksSnapshot, nullptr},
    {"UVMapping", "cube texture mapping: six cells of one picture on six faces", "cube", buildCubeScene, cubeSnapshot,
     nullptr},
    {"ST_PuzzleDisplay", "sliding-tile puzzle over our picture; tokens shuffle (wait for the shuffle), tap:C,R",
     "puzzle", buildPuzzleScene, puzzleSnapshot, puzzleToken},
}};

}  // namespace

void registerExtraScenes() {
  for (const Demo& d : kDemos) engine::World::RegisterScene(d.name, d.build);
}

Json mixerSnapshot() {
  Json j = Json::object();
  SoundController* sc = SoundController::instance.get();
  if (!sc) return j;
  j["masterVol"] = sc->_masterVol;
  j["musicChannel"] = sc->_musicChannel;
  // Channels whose audio source is gone are skipped, so a position in this array need not equal
  // the channel number.
  Json music = Json::array();
  for (const auto& m : sc->_musicChannels)
    if (engine::AudioSource* s = m.get())
      music.push(Json::object().set("clip", s->clip).set("volume", s->volume).set("playing", s->isPlaying()));
  j["music"] = std::move(music);
  j["lastChannel"] = sc->lastChannel();
  Json busy = Json::array();
  // Lists just the sources that are playing, as "object: clip".
  for (const auto& c : sc->soundChannels())
    if (engine::AudioSource* s = c.get(); s && s->isPlaying()) busy.push(s->gameObject().name + ": " + s->clip);
  j["busyChannels"] = std::move(busy);
  j["fadeTimers"] = Json::object().set("up", sc->fadeUpTimersRunning()).set("down", sc->fadeDownTimersRunning());
  j["status"] = MixerPanel::describe();
  j["played"] = playCounts();
  return j;
}

Json fireworksSnapshot() {
  Json j = Json::object();
  Settings* s = Settings::control.get();
  // Without a settings object sound counts as enabled.
  j["soundEnabled"] = s ? s->IsSoundEnable : true;
  for (const char* name : {"Fireworks", "Sparks"})
    if (engine::ParticleSystem* p = systemNamed(name))
      j[name] = Json::object().set("live", p->particleCount()).set("born", p->bornCount()).set("died", p->diedCount());
  j["played"] = playCounts();
  return j;
}

Json cubeSnapshot() {
  Json j = Json::object();
  engine::World* w = world();
  engine::GameObject* cube = w ? w->Find("Cube") : nullptr;
  auto* r = cube ? cube->GetComponent<engine::MeshRenderer>() : nullptr;
  // Covers a missing scene, a missing cube and a missing renderer alike.
  if (!r) return j;
  j["mesh"] = r->mesh;
  j["picture"] = r->picture;
  j["uv"] = r->uv;
  j["rotation"] = cube->transform().localEulerAngles();
  return j;
}

Json puzzleSnapshot() {
  Json j = Json::object();
  ST_PuzzleDisplay* b = scenes::findInScene<ST_PuzzleDisplay>();
  if (!b) return j;
  j["width"] = b->Width;
  j["height"] = b->Height;
  j["shuffled"] = b->shuffled();
  j["complete"] = b->Complete;
  // Rows from the top (the highest row first), each listing the home number (1 = home cell
  // (0, 0), counting along rows) of the tile in each cell; 0 marks the hole.
  std::vector<std::vector<int>> cells(static_cast<size_t>(std::max(0, b->Height)),
                                      std::vector<int>(static_cast<size_t>(std::max(0, b->Width)), -1));
  int home = 0;
  for (int c = 0; c < b->Width; ++c)
    for (int r = 0; r < b->Height; ++r)
      if (ST_PuzzleTile* t = b->tileAt(c, r)) {
        // (c, r) is the tile's home, whereas GridLocation is where it stands now; the number comes
        // from the first, the cell from the second.
        int gc = static_cast<int>(t->GridLocation.x), gr = static_cast<int>(t->GridLocation.y);
        // In a grid 3 wide the tile with home c = 1, r = 2 gets 2 * 3 + 1 + 1 = 8. The inactive
        // tile is the hole.
        int number = t->Active ? r * b->Width + c + 1 : 0;
        // Keeps a location outside the grid from writing past the rows. A cell that no tile claims
        // stays -1.
        if (gc >= 0 && gr >= 0 && gc < b->Width && gr < b->Height)
          cells[static_cast<size_t>(b->Height - 1 - gr)][static_cast<size_t>(gc)] = number;
        // Counts the inactive tile too when its CorrectLocation is set.
        home += t->CorrectLocation ? 1 : 0;
      }
  Json rows = Json::array();
  for (const auto& row : cells) rows.push(Json(row));
  j["rows"] = std::move(rows);
  j["tilesAtHome"] = home;
  return j;
}

// Repeated calls do nothing, so several callers may ask for the tools without building the entries
// again.
void registerExtraTools() {
  static bool done = false;
  if (done) return;
  done = true;
  // Every demo is a window scene that also runs headless, with its own part of the snapshot.
  for (const Demo& d : kDemos) {
    scenes::ToolEntry t;
    t.name = d.name;
    t.summary = d.summary;
    t.registerScenes = registerExtraScenes;
    t.scene = d.name;
    t.interactive = true;
    // Copies the key and the function pointer, so the callback does not depend on the loop
    // variable.
    t.snapshot = [key = d.key, state = d.state](Json& j) { j[key] = state(); };
    if (d.token) t.token = d.token;
    scenes::ToolCatalog::Add(std::move(t));
  }
}

}  // namespace quillon::extras
