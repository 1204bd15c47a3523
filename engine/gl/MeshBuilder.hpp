/** @file Triangle meshes made in code: boxes, discs, spheres, cylinders and planes for the models. */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.hpp"

namespace quillon::engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

/** Indexed triangles; counter-clockwise seen from outside. */
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  /** Adds `other` moved by `transform` (normals are turned with it). */
  void append(const MeshData& other, const Mat4& transform);
  [[nodiscard]] Vec3 boundsMin() const;
  [[nodiscard]] Vec3 boundsMax() const;
};

/**
 * Every face of a box gets texture coordinates 0..1 of its own, so the shader's patterns
 * (crate planks, brick courses, bevelled edges) sit on each face the same way.
 */
class MeshBuilder {
 public:
  [[nodiscard]] static MeshData box(Vec3 min, Vec3 max);
  /** A flat disc facing +y at height `y`; uv is 0..1 over its bounding square. */
  [[nodiscard]] static MeshData disc(float radius, float y, int segments);
  [[nodiscard]] static MeshData sphere(float radius, int rings, int segments);
  /** Along y, centred on the origin, with both caps. */
  [[nodiscard]] static MeshData cylinder(float radius, float height, int segments);
  /** A square in the xz plane at y = 0, facing +y, `size` on a side, uv 0..1. */
  [[nodiscard]] static MeshData plane(float size);
  /** A square in the xy plane facing -z (towards a camera looking along +z), uv 0..1. */
  [[nodiscard]] static MeshData quad(float size);
};

}  // namespace quillon::engine
