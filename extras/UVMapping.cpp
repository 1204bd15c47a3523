/** @file The box texture-cell table and its application to a mesh. */
#include "extras/UVMapping.hpp"

#include <string>
#include <vector>

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Mesh.hpp"
#include "engine/MeshRenderer.hpp"

namespace quillon::extras {

// Gives a box mesh texture coordinates that show a separate cell of one texture on each face.
// Start finds the renderer, looks up its mesh by name and assigns the coordinates only after every
// check has passed, so an early return leaves the old ones in place. The table is built on the
// first call and shared by reference.
const std::array<engine::Vec2, 24>& UVMapping::table() {
  // The order follows the mesh's vertex numbers, so a cell isn't always four entries in a row: 4,
  // 5, 8 and 9 bound one cell, 6, 7, 10 and 11 the next.
  static const std::array<engine::Vec2, 24> t{{
      {0.0f, 0.0f},     {0.333f, 0.0f},   {0.0f, 0.333f},   {0.333f, 0.333f},  // 0-3
      {0.334f, 0.333f}, {0.666f, 0.333f}, {1.0f, 0.0f},     {0.667f, 0.0f},    // 4-7
      {0.334f, 0.0f},   {0.666f, 0.0f},   {1.0f, 0.333f},   {0.667f, 0.333f},  // 8-11
      {0.0f, 0.334f},   {0.0f, 0.666f},   {0.333f, 0.666f}, {0.333f, 0.334f},  // 12-15
      {0.334f, 0.334f}, {0.334f, 0.666f}, {0.666f, 0.666f}, {0.666f, 0.334f},  // 16-19
      {0.667f, 0.334f}, {0.667f, 0.666f}, {1.0f, 0.666f},   {1.0f, 0.334f},    // 20-23
  }};
  return t;
}

void UVMapping::Start() {
  auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (!renderer) {
    engine::Log::Error("UVMapping: object \"" + gameObject().name + "\" has no mesh renderer; nothing mapped.");
    return;
  }
  auto mesh = engine::Mesh::Find(renderer->mesh);
  if (!mesh) {
    engine::Log::Error("UVMapping: no vertex data for mesh \"" + renderer->mesh + "\" on \"" + gameObject().name +
                       "\"; nothing mapped.");
    return;
  }
  const int n = mesh->vertexCount();
  const auto& t = table();
  if (n < static_cast<int>(t.size())) {
    // The whole table or nothing: a half-mapped mesh would look broken in a way that hides why.
    engine::Log::Error("UVMapping: mesh \"" + renderer->mesh + "\" has " + std::to_string(n) +
                       " vertices, fewer than the 24 of a box; nothing mapped.");
    return;
  }
  // Sized by the mesh, not the table: with 30 vertices, 24 to 29 stay at (0, 0).
  std::vector<engine::Vec2> uv(static_cast<size_t>(n), engine::Vec2{0, 0});
  for (size_t i = 0; i < t.size(); ++i) uv[i] = t[i];
  renderer->uv = std::move(uv);
}

}  // namespace quillon::extras
