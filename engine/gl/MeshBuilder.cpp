/** @file Mesh construction. */
#include "engine/gl/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillon::engine {

namespace {
// Builds indexed triangle meshes around flat quads and angle-stepped rims. Flat shapes go through
// one helper that gives each face its own four vertices, so edges keep separate normals and
// coordinates. Round shapes repeat their first column at the end, and the cylinder joins its side
// and two discs with `append`, which renumbers the indices.
constexpr float kPi = 3.14159265358979f;

// The corners must run counter-clockwise about `n`: the winding comes from their order alone and
// is not checked against the normal. For the second face of a box `base` is 4, giving indices 4,
// 5, 6 and 4, 6, 7.
void quadFace(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {0, 1}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}
}  // namespace

void MeshData::append(const MeshData& other, const Mat4& t) {
  // Taken before any vertex is added, since the other mesh's index 0 must land on the first new
  // one.
  auto base = static_cast<std::uint32_t>(vertices.size());
  // Normalizing again keeps normals at unit length when the transform scales.
  for (const auto& v : other.vertices)
    vertices.push_back({t.transformPoint(v.position), t.transformVector(v.normal).normalized(), v.uv});
  for (auto i : other.indices) indices.push_back(base + i);
}

Vec3 MeshData::boundsMin() const {
  // Any finite vertex replaces the infinities. An empty mesh returns them as they are, so its
  // minimum lies above its maximum.
  float inf = std::numeric_limits<float>::infinity();
  Vec3 r{inf, inf, inf};
  for (const auto& v : vertices) r = {std::min(r.x, v.position.x), std::min(r.y, v.position.y), std::min(r.z, v.position.z)};
  return r;
}

Vec3 MeshData::boundsMax() const {
  float inf = -std::numeric_limits<float>::infinity();
  Vec3 r{inf, inf, inf};
  for (const auto& v : vertices) r = {std::max(r.x, v.position.x), std::max(r.y, v.position.y), std::max(r.z, v.position.z)};
  return r;
}

MeshData MeshBuilder::box(Vec3 lo, Vec3 hi) {
  MeshData m;
  // Each face listed counter-clockwise as seen from outside, starting at its lower left.
  quadFace(m, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, 1});
  // For the -z normal the corners run from hi.x to lo.x; the order used for +z would turn these
  // triangles inwards.
  quadFace(m, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {0, 0, -1});
  quadFace(m, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {1, 0, 0});
  quadFace(m, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {-1, 0, 0});
  quadFace(m, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 1, 0});
  quadFace(m, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0});
  return m;
}

MeshData MeshBuilder::disc(float radius, float y, int segments) {
  MeshData m;
  // Fewer than three segments would enclose no area, and zero would divide by zero below.
  segments = std::max(segments, 3);
  m.vertices.push_back({{0, y, 0}, {0, 1, 0}, {0.5f, 0.5f}});
  // The rim gets segments + 1 points, the last on top of the first: 40 segments make 42 vertices
  // with the centre.
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float x = std::cos(a) * radius, z = std::sin(a) * radius;
    m.vertices.push_back({{x, y, z}, {0, 1, 0}, {0.5f + x / (2 * radius), 0.5f + z / (2 * radius)}});
  }
  for (int i = 1; i <= segments; ++i) {
    // Seen from above (+y) the rim runs clockwise in x-z, so the centre comes first, then i+1.
    m.indices.push_back(0);
    // The centre is vertex 0, so the rim starts at 1. At i = segments this is the closing copy,
    // and no wrap-around is needed.
    m.indices.push_back(static_cast<std::uint32_t>(i + 1));
    m.indices.push_back(static_cast<std::uint32_t>(i));
  }
  return m;
}

MeshData MeshBuilder::sphere(float radius, int rings, int segments) {
  MeshData m;
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  // Rows run from the top pole (v = 0) to the bottom one (v = 1). Each pole is a whole row of
  // coinciding points that differ in u.
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float phi = v * kPi;
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float theta = u * 2 * kPi;
      Vec3 n{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
      m.vertices.push_back({n * radius, n, {u, v}});
    }
  }
  auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // `a` is the cell's upper corner and `b` the one below it in the next row. With 24 segments
      // a row holds 25 vertices, so r = 1, s = 2 gives a = 27, b = 52 and triangles 27, 52, 28 and
      // 28, 52, 53.
      std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      std::uint32_t b = a + row;
      for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
    }
  return m;
}

MeshData MeshBuilder::cylinder(float radius, float height, int segments) {
  MeshData m;
  segments = std::max(segments, 3);
  float h = height / 2;
  for (int s = 0; s <= segments; ++s) {
    float u = static_cast<float>(s) / static_cast<float>(segments);
    float a = u * 2 * kPi;
    Vec3 n{std::sin(a), 0, std::cos(a)};
    // Vertices come in pairs, bottom at the even index and top at the odd one, which the index
    // loop relies on.
    m.vertices.push_back({{n.x * radius, -h, n.z * radius}, n, {u, 0}});
    m.vertices.push_back({{n.x * radius, h, n.z * radius}, n, {u, 1}});
  }
  for (int s = 0; s < segments; ++s) {
    auto a = static_cast<std::uint32_t>(s * 2);
    for (std::uint32_t i : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) m.indices.push_back(i);
  }
  // A half turn about x takes the disc from h to -h and its normal from +y to -y. Being a rotation
  // it keeps the winding, which a mirroring scale would reverse.
  Mat4 bottom = Mat4::trs({0, 0, 0}, Quat::axisAngle({1, 0, 0}, 180), {1, 1, 1});
  m.append(disc(radius, h, segments), Mat4::identity());
  m.append(disc(radius, h, segments), bottom);
  return m;
}

MeshData MeshBuilder::plane(float size) {
  MeshData m;
  float h = size / 2;
  quadFace(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
  return m;
}

MeshData MeshBuilder::quad(float size) {
  MeshData m;
  float h = size / 2;
  // Going from +x to -x keeps the order counter-clockwise about -z, so u grows towards -x.
  quadFace(m, {h, -h, 0}, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {0, 0, -1});
  return m;
}

}  // namespace quillon::engine
