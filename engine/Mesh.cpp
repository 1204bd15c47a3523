/** @file The registry of logic-side meshes and the built-in box. */
#include "engine/Mesh.hpp"

#include <array>
#include <map>

namespace quillon::engine {

namespace {

struct Registry {
  std::map<std::string, std::shared_ptr<const Mesh>> meshes;
  Registry() { meshes["mappedCube"] = std::make_shared<const Mesh>(Mesh::mappedCube()); }
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Find(const std::string& name) {
  auto& m = registry().meshes;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

void Mesh::Register(const std::string& name, Mesh mesh) {
  registry().meshes[name] = std::make_shared<const Mesh>(std::move(mesh));
}

Mesh Mesh::mappedCube() {
  // One face: its outward normal, the directions that are "right" and "up" on it seen from
  // outside (right x up = normal, so corners taken lower left, lower right, upper right,
  // upper left run counter-clockwise), and which vertex index sits at each of those corners.
  struct Face {
    Vec3 normal, right, up;
    std::array<std::uint32_t, 4> corner;  // lower left, lower right, upper right, upper left
  };
  const std::array<Face, 6> faces{{
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, 1, 3, 2}},     // front
      {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {8, 9, 5, 4}},      // top
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {7, 6, 10, 11}},     // back
      {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}, {12, 15, 14, 13}},  // bottom
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {16, 19, 18, 17}},  // left
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {20, 23, 22, 21}},  // right
  }};
  Mesh m;
  m.vertices.resize(24);
  m.normals.resize(24);
  m.uv.resize(24);
  const std::array<Vec2, 4> cornerUv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  const std::array<Vec2, 4> cornerSign{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  for (const Face& f : faces) {
    for (size_t k = 0; k < 4; ++k) {
      std::uint32_t v = f.corner[k];
      m.vertices[v] = f.normal * 0.5f + f.right * (0.5f * cornerSign[k].x) + f.up * (0.5f * cornerSign[k].y);
      m.normals[v] = f.normal;
      m.uv[v] = cornerUv[k];
    }
    for (size_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.triangles.push_back(f.corner[k]);
  }
  return m;
}

}  // namespace quillon::engine
