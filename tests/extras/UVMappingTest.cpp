/** @file The box texture cells: the table written per vertex, longer and shorter meshes, and the box it is laid out for. */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.hpp"
#include "engine/Mesh.hpp"
#include "engine/MeshRenderer.hpp"
#include "extras/UVMapping.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon::extras {
namespace {

using engine::Vec2;
using engine::Vec3;

engine::Mesh meshOf(int vertices) {
  engine::Mesh m;
  m.vertices.assign(static_cast<size_t>(vertices), Vec3{});
  return m;
}

class UVMappingTest : public engine::testing::EngineTest {
 protected:
  engine::MeshRenderer& mapped(const std::string& mesh, std::vector<Vec2> before = {}) {
    auto& o = world().Create("Cube");
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.uv = std::move(before);
    o.AddComponent<UVMapping>();
    engine->step();
    return r;
  }
};

TEST_F(UVMappingTest, ATwentyFourVertexBoxGetsExactlyTheTable) {
  auto& r = mapped("mappedCube");
  const auto& t = UVMapping::table();
  ASSERT_EQ(r.uv.size(), 24u);
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(r.uv[i], t[i]) << "vertex " << i;
  // Spot checks against the numbers as written down, so a mistyped table cannot pass.
  EXPECT_EQ(r.uv[6], (Vec2{1, 0}));
  EXPECT_EQ(r.uv[13], (Vec2{0, 0.666f}));
  EXPECT_EQ(r.uv[20], (Vec2{0.667f, 0.334f}));
  EXPECT_EQ(r.uv[23], (Vec2{1, 0.334f}));
}

TEST_F(UVMappingTest, ThirtyVerticesGetTheTableThenZeros) {
  engine::Mesh::Register("test30", meshOf(30));
  auto& r = mapped("test30");
  ASSERT_EQ(r.uv.size(), 30u);
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(r.uv[i], UVMapping::table()[i]) << i;
  for (size_t i = 24; i < 30; ++i) EXPECT_EQ(r.uv[i], (Vec2{0, 0})) << i;
}

TEST_F(UVMappingTest, FewerThanTwentyFourVerticesOrAnUnknownMeshLeaveTheRendererAlone) {
  engine::Mesh::Register("test20", meshOf(20));
  engine::Log::SetMuted(true);
  for (const char* mesh : {"test20", "noSuchMesh"}) {
    engine::Log::Clear();
    const std::vector<Vec2> before{{0.5f, 0.5f}};
    auto& r = mapped(mesh, before);
    EXPECT_EQ(r.uv, before) << mesh;
    ASSERT_EQ(engine::Log::Lines().size(), 1u) << mesh;
    EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Error);
  }
  engine::Log::SetMuted(false);
}

// The box the table is laid out for: each face's four vertices must read one cell of the
// texture, the right way up, as the face's own 0..1 coordinates say. A face whose vertex order
// disagrees with the table shows a twisted or split cell.
TEST(MappedCubeTest, EachFaceShowsOneWholeCellUpright) {
  const engine::Mesh box = engine::Mesh::mappedCube();
  ASSERT_EQ(box.vertexCount(), 24);
  const auto& t = UVMapping::table();
  for (size_t f = 0; f < 6; ++f) {
    // The four vertices of this face: the ones whose triangles come in this block of six.
    std::vector<std::uint32_t> verts(box.triangles.begin() + static_cast<long>(f * 6), box.triangles.begin() + static_cast<long>(f * 6 + 6));
    Vec2 lo{2, 2}, hi{-1, -1};
    for (auto v : verts) {
      lo = {std::min(lo.x, t[v].x), std::min(lo.y, t[v].y)};
      hi = {std::max(hi.x, t[v].x), std::max(hi.y, t[v].y)};
    }
    EXPECT_NEAR(hi.x - lo.x, 0.333f, 0.0015f) << "face " << f;
    EXPECT_NEAR(hi.y - lo.y, 0.333f, 0.0015f) << "face " << f;
    for (auto v : verts) {
      Vec2 own = box.uv[v];
      EXPECT_NEAR(t[v].x, lo.x + own.x * (hi.x - lo.x), 1e-6f) << "vertex " << v;
      EXPECT_NEAR(t[v].y, lo.y + own.y * (hi.y - lo.y), 1e-6f) << "vertex " << v;
    }
  }
}

TEST(MappedCubeTest, IsAClosedUnitBoxFacingOutwards) {
  const engine::Mesh box = engine::Mesh::mappedCube();
  ASSERT_EQ(box.triangles.size(), 36u);
  std::vector<int> uses(24, 0);
  for (size_t k = 0; k < box.triangles.size(); k += 3) {
    Vec3 a = box.vertices[box.triangles[k]], b = box.vertices[box.triangles[k + 1]], c = box.vertices[box.triangles[k + 2]];
    Vec3 n = box.normals[box.triangles[k]];
    EXPECT_GT(Vec3::dot(Vec3::cross(b - a, c - a), n), 0.0f) << "triangle " << k / 3;
    EXPECT_GT(Vec3::dot(a, n), 0.49f);  // on the face the normal points out of
    for (int j = 0; j < 3; ++j) uses[box.triangles[k + static_cast<size_t>(j)]]++;
  }
  for (const Vec3& v : box.vertices) {
    EXPECT_EQ(std::fabs(v.x), 0.5f);
    EXPECT_EQ(std::fabs(v.y), 0.5f);
    EXPECT_EQ(std::fabs(v.z), 0.5f);
  }
  for (int u : uses) EXPECT_GE(u, 1);
}

}  // namespace
}  // namespace quillon::extras
