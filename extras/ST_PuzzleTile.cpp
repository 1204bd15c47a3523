/** @file A sliding tile's moves and touches. */
#include "extras/ST_PuzzleTile.hpp"

#include <algorithm>

#include "engine/Collider.hpp"
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/Time.hpp"
#include "extras/ST_PuzzleDisplay.hpp"

namespace quillon::extras {

namespace {
// Glides a puzzle tile to its target a share of the way per frame and turns presses on its
// collider into requests to the parent board. The board's answer becomes TargetPosition, and the
// move routine records on arrival whether the tile is home. This threshold is compared with
// squared lengths, so 1e-10 stands for a distance of 0.00001.
constexpr float kAtRest = 1e-10f;
}

void ST_PuzzleTile::Start() {
  TargetPosition = transform().localPosition();
  StartRoutine(UpdatePosition());
}

void ST_PuzzleTile::LaunchPositionCoroutine(engine::Vec3 newPosition) {
  TargetPosition = newPosition;
  StartRoutine(UpdatePosition());
}

engine::Routine ST_PuzzleTile::UpdatePosition() {
  while ((transform().localPosition() - TargetPosition).sqrMagnitude() >= kAtRest) {
    // At 60 frames a second this is about a sixth of the remaining distance; the upper clamp keeps
    // frames longer than 0.1 s from overshooting.
    const float share = std::min(1.0f, std::max(0.0f, 10.0f * engine::Time::deltaTime()));
    const engine::Vec3 p = transform().localPosition();
    transform().setLocalPosition(p + (TargetPosition - p) * share);
    co_await engine::NextFrame();
  }
  const engine::Vec2 off = GridLocation - ArrayLocation;
  CorrectLocation = off.x * off.x + off.y * off.y < kAtRest;
  // Comes after the glide, so an inactive tile is hidden and stops taking presses only once it has
  // arrived.
  if (!Active) {
    if (auto* r = gameObject().GetComponentInChildren<engine::MeshRenderer>()) r->enabled = r->visible = false;
    if (auto* c = gameObject().GetComponentInChildren<engine::Collider>()) c->enabled = false;
  }
  co_await engine::NextFrame();
}

void ST_PuzzleTile::ExecuteAdditionalMove() {
  engine::Transform* parent = transform().parent();
  auto* board = parent ? parent->gameObject().GetComponent<ST_PuzzleDisplay>() : nullptr;
  if (!board) return;
  TargetPosition = board->GetTargetLocation(*this);
  StartRoutine(UpdatePosition());
}

void ST_PuzzleTile::OnTouched() { ExecuteAdditionalMove(); }

void ST_PuzzleTile::Update() {
  auto* mine = gameObject().GetComponent<engine::Collider>();
  if (!mine || !mine->enabled) return;
  for (engine::Vec2 press : engine::ScreenQuery::PressesThisFrame())
    if (engine::ScreenQuery::ColliderAt(press) == mine) OnTouched();
}

}  // namespace quillon::extras
