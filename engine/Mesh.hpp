/** @file Meshes the logic knows vertex by vertex: shared by name, drawn by the window back end, read by the logic. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.hpp"

namespace quillon::engine {

/**
 * Vertex data of a model named in MeshRenderer::mesh. The window back end's own models
 * ("wall", "box", "cube"...) live in the back end; a mesh registered here is one whose vertex
 * order the logic depends on (texture coordinates written per vertex index), so the engine,
 * not the back end, owns its layout. The window back end draws a MeshRenderer whose mesh name
 * is registered here from this data, with the renderer's `uv` in place of the mesh's own when
 * it has one entry per vertex.
 *
 * Built in: "mappedCube", a unit box (-0.5 to 0.5) of 24 vertices, four per face, laid out as
 * described at `mappedCube()`.
 */
class Mesh {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  /** Triangles as vertex index triples, counter-clockwise seen from outside. */
  std::vector<std::uint32_t> triangles;

  [[nodiscard]] int vertexCount() const { return static_cast<int>(vertices.size()); }

  /** The registered mesh of that name, or nullptr. */
  [[nodiscard]] static std::shared_ptr<const Mesh> Find(const std::string& name);
  /** Registers (or replaces) a mesh under a name, process-wide. */
  static void Register(const std::string& name, Mesh mesh);

  /**
   * The unit box whose faces are the vertex groups {0,1,2,3} front (-z), {4,5,8,9} top (+y),
   * {6,7,10,11} back (+z), {12,13,14,15} bottom (-y), {16,17,18,19} left (-x) and
   * {20,21,22,23} right (+x). Each face's own texture coordinates run 0 to 1 with its picture
   * upright seen from outside (for the top, "up" points to +z; for the bottom, to -z).
   */
  [[nodiscard]] static Mesh mappedCube();
};

}  // namespace quillon::engine
