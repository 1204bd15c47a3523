/** @file Maps six cells of one texture (three columns by two rows, lower two thirds) onto the six faces of a box mesh. */
#pragma once

#include <array>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace quillon::extras {

/**
 * On start, writes the texture coordinates of its object's MeshRenderer: one pair per vertex
 * of the object's mesh (looked up by name with engine::Mesh::Find), the first 24 from
 * `table()`, any further ones (0, 0). The faces are the vertex groups of the box mesh in use;
 * engine::Mesh::mappedCube() is laid out for this table. A mesh of fewer than 24 vertices, an
 * unknown mesh or a missing renderer is left unchanged with one error line.
 */
class UVMapping : public engine::Component {
 public:
  void Start() override;

  /** The 24 texture coordinates, by vertex index. Neighbouring cells are 0.001 apart. */
  [[nodiscard]] static const std::array<engine::Vec2, 24>& table();
};

}  // namespace quillon::extras
