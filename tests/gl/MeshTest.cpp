/** @file The models: closed, outward-facing meshes, sized for the board's cells. */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gl/MeshBuilder.hpp"
#include "engine/gl/ModelLibrary.hpp"

namespace quillon::engine {
namespace {

// Every triangle's winding agrees with its vertices' normals (counter-clockwise seen from
// outside), indices are in range and normals are unit length.
void expectWellFormed(const MeshData& m, const std::string& name) {
  ASSERT_FALSE(m.indices.empty()) << name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size()) << name;
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    Vec3 face = Vec3::cross(b.position - a.position, c.position - a.position);
    if (face.sqrMagnitude() < 1e-12f) continue;  // the sphere's poles
    Vec3 n = a.normal + b.normal + c.normal;
    EXPECT_GT(Vec3::dot(face, n), 0) << name << " triangle " << i / 3 << " faces inwards";
  }
  for (const auto& v : m.vertices) EXPECT_NEAR(v.normal.magnitude(), 1, 1e-4) << name;
}

TEST(Models, EveryModelIsWellFormed) {
  for (const auto& [name, model] : ModelLibrary::instance().all()) expectWellFormed(model.mesh, name);
  expectWellFormed(MeshBuilder::cylinder(0.3f, 2, 7), "cylinder of 7 sides");
  expectWellFormed(MeshBuilder::sphere(2, 5, 6), "coarse sphere");
}

// The figure's probes run 0.9 below the pivot: walls must reach there; a crate stands on
// the floor 1 below the pivot, inside its cell, and covers the target ring under it.
TEST(Models, BoardPiecesFitTheirCells) {
  const auto& lib = ModelLibrary::instance();
  const Model* wall = lib.find("wall");
  const Model* box = lib.find("box");
  const Model* target = lib.find("target");
  ASSERT_TRUE(wall && box && target && lib.find("floor") && lib.find("cube"));
  EXPECT_EQ(wall->mesh.boundsMin(), (Vec3{-1, -1, -1}));
  EXPECT_EQ(wall->mesh.boundsMax(), (Vec3{1, 1, 1}));
  EXPECT_FLOAT_EQ(box->mesh.boundsMin().y, -1);
  EXPECT_GT(box->mesh.boundsMax().y, -0.9f);
  EXPECT_LT(box->mesh.boundsMax().x, 1);
  EXPECT_GT(box->mesh.boundsMax().x, 0.6f);
  EXPECT_GT(target->mesh.boundsMin().y, -1);  // above the floor...
  EXPECT_LT(target->mesh.boundsMax().y, -0.95f);  // ...and flat
  EXPECT_LT(target->mesh.boundsMax().x, box->mesh.boundsMax().x);  // hidden under a crate
  EXPECT_EQ(lib.find("no such model"), nullptr);
}

TEST(Models, AppendMovesVerticesAndTurnsNormals) {
  MeshData m;
  m.append(MeshBuilder::plane(2), Mat4::trs({0, 5, 0}, Quat::axisAngle({1, 0, 0}, 90), {1, 1, 1}));
  ASSERT_EQ(m.vertices.size(), 4u);
  EXPECT_NEAR(m.vertices[0].position.y, 5 - 1, 1e-5);  // the plane's z = +1 edge turned down
  EXPECT_NEAR(m.vertices[0].normal.z, 1, 1e-5);
}

}  // namespace
}  // namespace quillon::engine
