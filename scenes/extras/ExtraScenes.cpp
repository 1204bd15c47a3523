/** @file Registration of the extras' demo scenes, their tool entries, snapshots and script tokens. */
#include "scenes/extras/ExtraScenes.hpp"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/AudioSource.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "extras/SoundController.hpp"
#include "extras/ST_PuzzleDisplay.hpp"
#include "extras/ST_PuzzleTile.hpp"
#include "scenes/ToolCatalog.hpp"
#include "scenes/extras/MixerPanel.hpp"
#include "settings/Settings.hpp"

namespace quillon::extras {

using engine::Json;

namespace {

engine::World* world() { return engine::World::hasCurrent() ? &engine::World::current() : nullptr; }

template <class T>
T* find() {
  engine::World* w = world();
  return w ? w->FindComponent<T>() : nullptr;
}

engine::ParticleSystem* systemNamed(const std::string& name) {
  engine::World* w = world();
  engine::GameObject* o = w ? w->Find(name) : nullptr;
  return o ? o->GetComponent<engine::ParticleSystem>() : nullptr;
}

/** How many times each clip was played, from the audio device's record. */
Json playCounts() {
  std::map<std::string, int> counts;
  if (engine::Engine::hasCurrent())
    for (const std::string& clip : engine::Engine::current().backend().audio().played()) ++counts[clip];
  Json j = Json::object();
  for (const auto& [clip, n] : counts) j[clip] = n;
  return j;
}

/** "C,R" as two whole numbers, or false. */
bool parseCell(const std::string& text, int& c, int& r) {
  int used = 0;
  return std::sscanf(text.c_str(), "%d,%d%n", &c, &r, &used) == 2 && used == static_cast<int>(text.size());
}

}  // namespace

void registerExtraScenes() {
  engine::World::RegisterScene("SoundController", buildMixerScene);
  engine::World::RegisterScene("ParticleSystemSound", buildFireworksScene);
  engine::World::RegisterScene("UVMapping", buildCubeScene);
  engine::World::RegisterScene("ST_PuzzleDisplay", buildPuzzleScene);
}

Json mixerSnapshot() {
  Json j = Json::object();
  SoundController* sc = SoundController::instance.get();
  if (!sc) return j;
  j["masterVol"] = sc->_masterVol;
  j["musicChannel"] = sc->_musicChannel;
  Json music = Json::array();
  for (const auto& m : sc->_musicChannels)
    if (engine::AudioSource* s = m.get())
      music.push(Json::object().set("clip", s->clip).set("volume", s->volume).set("playing", s->isPlaying()));
  j["music"] = std::move(music);
  j["lastChannel"] = sc->lastChannel();
  Json busy = Json::array();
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
  if (!r) return j;
  j["mesh"] = r->mesh;
  j["picture"] = r->picture;
  j["uv"] = r->uv;
  j["rotation"] = cube->transform().localEulerAngles();
  return j;
}

Json puzzleSnapshot() {
  Json j = Json::object();
  ST_PuzzleDisplay* b = find<ST_PuzzleDisplay>();
  if (!b) return j;
  j["width"] = b->Width;
  j["height"] = b->Height;
  j["shuffled"] = b->shuffled();
  j["complete"] = b->Complete;
  // Rows from the top (the highest row first), each listing the home number (1 = home cell
  // (0, 0), counting along rows) of the tile in each cell; 0 marks the hole.
  std::vector<std::vector<int>> cells(static_cast<size_t>(std::max(0, b->Height)), std::vector<int>(static_cast<size_t>(std::max(0, b->Width)), -1));
  int home = 0;
  for (int c = 0; c < b->Width; ++c)
    for (int r = 0; r < b->Height; ++r)
      if (ST_PuzzleTile* t = b->tileAt(c, r)) {
        int gc = static_cast<int>(t->GridLocation.x), gr = static_cast<int>(t->GridLocation.y);
        int number = t->Active ? r * b->Width + c + 1 : 0;
        if (gc >= 0 && gr >= 0 && gc < b->Width && gr < b->Height)
          cells[static_cast<size_t>(b->Height - 1 - gr)][static_cast<size_t>(gc)] = number;
        home += t->CorrectLocation ? 1 : 0;
      }
  Json rows = Json::array();
  for (const auto& row : cells) rows.push(Json(row));
  j["rows"] = std::move(rows);
  j["tilesAtHome"] = home;
  return j;
}

void registerExtraTools() {
  static bool done = false;
  if (done) return;
  done = true;
  using scenes::ToolCatalog;
  using scenes::ToolSpec;

  // Every demo is a window scene that also runs headless, with its own part of the snapshot.
  auto demo = [](const char* name, const char* summary, const char* key, Json (*state)()) {
    ToolSpec t;
    t.name = name;
    t.summary = summary;
    t.registerScenes = registerExtraScenes;
    t.scene = name;
    t.interactive = true;
    t.snapshot = [key, state](Json& j) { j[key] = state(); };
    return t;
  };
  ToolCatalog::Add(demo("SoundController", "sound channels: one-shots on a pool of channels, music switched or cross-faded",
                        "mixer", mixerSnapshot));
  ToolCatalog::Add(demo("ParticleSystemSound", "firework sounds: rockets launch, burst and crackle", "fireworks",
                        fireworksSnapshot));
  ToolCatalog::Add(demo("UVMapping", "cube texture mapping: six cells of one picture on six faces", "cube", cubeSnapshot));
  ToolSpec puzzle = demo("ST_PuzzleDisplay",
                         "sliding-tile puzzle over our picture; tokens shuffle (wait for the shuffle), tap:C,R", "puzzle",
                         puzzleSnapshot);
  puzzle.token = [](const std::string& token, scenes::ToolScriptContext& ctx) {
    if (token == "shuffle") {
      // Frames until the shuffle has ended and every tile has come to rest.
      for (int i = 0; i < 60 * 60; ++i) {
        ST_PuzzleDisplay* b = find<ST_PuzzleDisplay>();
        if (!b || b->shuffled()) break;
        engine::Engine::current().step();
      }
      engine::Engine::current().runFrames(90);
      return true;
    }
    int c = 0, r = 0;
    if (token.rfind("tap:", 0) == 0 && parseCell(token.substr(4), c, r)) {
      // A touch on the middle of cell (C, R) of the board, through the camera, as a player's.
      ST_PuzzleDisplay* b = find<ST_PuzzleDisplay>();
      engine::Camera* cam = engine::ScreenQuery::MainCamera();
      if (!b || !cam) return false;
      for (int col = 0; col < b->Width; ++col)
        for (int row = 0; row < b->Height; ++row)
          if (ST_PuzzleTile* t = b->tileAt(col, row);
              t && static_cast<int>(t->GridLocation.x) == c && static_cast<int>(t->GridLocation.y) == r) {
            engine::Vec3 at = b->transform().localToWorld().transformPoint(t->TargetPosition);
            ctx.backend.tapMouse(engine::ScreenQuery::WorldToScreenPoint(*cam, at));
            ctx.settle();
            engine::Engine::current().runFrames(90);
            return true;
          }
      // A cell off the board: the tap lands nowhere, as a player's would.
      return true;
    }
    return false;
  };
  ToolCatalog::Add(std::move(puzzle));
}

}  // namespace quillon::extras
