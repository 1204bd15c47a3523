/** @file The 3D pass, one function a pass: backdrop, still pieces in batches, single pieces, posed models, shadows and
 * marks, particles. */
#include "engine/gl/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/Camera.hpp"
#include "engine/GameObject.hpp"
#include "engine/Mesh.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/World.hpp"
#include "engine/gl/FigurePose.hpp"
#include "engine/gl/GlFunctions.hpp"

namespace quillon::engine {

namespace {

// [SECTION] Shaders

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMat;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(uNormalMat) * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * w;
}
)";

// Patterns are drawn from the face's own 0..1 coordinates (crates, bricks, rings) or from
// the world position (floor tiles, one per 2-unit cell with edges on even coordinates, where
// cell borders lie), so no texture files are needed and every size stays sharp.
const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform int uPattern;
uniform vec3 uLightDir;
uniform float uLight;
uniform vec3 uEye;
uniform float uOnTarget;
uniform int uTextured;
uniform int uUnlit;
uniform sampler2D uTex;
uniform vec4 uFogColor;
uniform vec2 uFog;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
uniform vec4 uPalette[8];
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float edgeDist(vec2 uv) { return min(min(uv.x, 1.0 - uv.x), min(uv.y, 1.0 - uv.y)); }

vec3 crate(vec3 base, vec2 uv) {
  float e = edgeDist(uv);
  float frame = 1.0 - smoothstep(0.125, 0.135, e);
  float row = floor(uv.y * 4.0);
  float plank = fract(uv.y * 4.0);
  float gap = smoothstep(0.0, 0.06, plank) * (1.0 - smoothstep(0.94, 1.0, plank));
  float grain = 0.94 + 0.06 * sin(uv.x * 46.0 + hash(vec2(row, 3.0)) * 6.28);
  vec3 inner = base * (0.7 + 0.3 * gap) * grain * (0.92 + 0.1 * hash(vec2(row, 7.0)));
  float brace = 1.0 - smoothstep(0.06, 0.075, abs(uv.x - uv.y));
  inner = mix(inner, base * 1.05, brace);
  vec3 frameColor = mix(base * 0.68, vec3(1.0, 0.93, 0.55), uOnTarget * 0.75);
  vec3 c = mix(inner, frameColor, frame);
  c *= mix(0.5, 1.0, smoothstep(0.0, 0.025, e));
  vec2 q = abs(uv - 0.5);
  float nail = 1.0 - smoothstep(0.018, 0.026, length(q - vec2(0.437)));
  return mix(c, vec3(0.22, 0.2, 0.18), nail);
}

vec3 bricks(vec3 base, vec2 uv, vec3 n) {
  if (n.y > 0.5) {
    // The top of a block: a cap stone with a chamfered rim and a faint inset.
    float e = edgeDist(uv);
    float inset = 1.0 - 0.06 * (smoothstep(0.1, 0.11, e) - smoothstep(0.12, 0.13, e));
    return base * 1.08 * inset * mix(0.7, 1.0, smoothstep(0.0, 0.05, e));
  }
  float r = floor(uv.y * 4.0);
  float x = uv.x * 2.0 + mod(r, 2.0) * 0.5;
  vec2 b = vec2(fract(x), fract(uv.y * 4.0));
  float mortar = max(1.0 - smoothstep(0.03, 0.05, min(b.x, 1.0 - b.x)), 1.0 - smoothstep(0.05, 0.09, min(b.y, 1.0 - b.y)));
  vec3 c = base * (0.86 + 0.22 * hash(vec2(floor(x), r)));
  return mix(c, base * 0.58, mortar);
}

vec3 floorTiles(vec3 base, vec3 w) {
  vec2 t = w.xz * 0.5;
  vec2 f = fract(t);
  float e = min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y));
  float checker = mod(floor(t.x) + floor(t.y), 2.0);
  vec3 c = base * (0.93 + 0.07 * checker);
  return c * mix(0.8, 1.0, smoothstep(0.0, 0.035, e));
}

void main() {
  vec3 base = uColor.rgb;
  float alpha = uColor.a;
  float emissive = 0.0;
  if (uPattern == 7) {
    base = uPalette[int(vUv.x)].rgb;
  } else if (uPattern == 1) {
    base = floorTiles(base, vWorld);
  } else if (uPattern == 2) {
    base = crate(base, vUv);
    emissive = 0.22 * uOnTarget;
  } else if (uPattern == 3) {
    base = bricks(base, vUv, normalize(vNormal));
  } else if (uPattern == 4) {
    float r = length(vUv - 0.5) * 2.0;
    float ring = smoothstep(0.54, 0.6, r) * (1.0 - smoothstep(0.86, 0.92, r));
    float dotMark = 1.0 - smoothstep(0.2, 0.26, r);
    float a = max(ring, dotMark);
    if (a < 0.03) discard;
    alpha *= a;
    emissive = 0.35;
  } else if (uPattern == 5) {
    float r = length(vUv - 0.5) * 2.0;
    fragColor = vec4(0.05, 0.05, 0.12, (1.0 - smoothstep(0.25, 1.0, r)) * 0.42);
    return;
  } else if (uPattern == 6) {
    // A particle: a soft round spot, unlit.
    float r = length(vUv - 0.5) * 2.0;
    float a = 1.0 - smoothstep(0.2, 1.0, r);
    if (a <= 0.0) discard;
    fragColor = vec4(uColor.rgb, uColor.a * a);
    return;
  }
  // Texture coordinates run up the picture (v = 0 on its bottom row); pictures are stored
  // from the top row down.
  if (uTextured == 1) {
    vec2 t = uTexOffset + vUv * uTexScale;
    base *= texture(uTex, vec2(t.x, 1.0 - t.y)).rgb;
  }
  if (uUnlit == 1) {
    fragColor = vec4(base, alpha);
    return;
  }

  vec3 n = normalize(vNormal);
  vec3 l = -normalize(uLightDir);
  float diff = max(dot(n, l), 0.0);
  float hemi = 0.5 + 0.5 * n.y;
  vec3 ambient = mix(vec3(0.28, 0.29, 0.38), vec3(0.50, 0.50, 0.55), hemi);
  vec3 color = base * (ambient + diff * uLight * vec3(1.0, 0.97, 0.9));
  vec3 v = normalize(uEye - vWorld);
  vec3 h = normalize(v + l);
  color += pow(max(dot(n, h), 0.0), 40.0) * 0.18 * uLight;
  color = mix(color, base, emissive);
  float fog = smoothstep(uFog.x, uFog.y, distance(vWorld, uEye));
  fragColor = vec4(mix(color, uFogColor.rgb, fog), alpha);
}
)";

// A full-screen triangle with a soft vertical gradient and vignette behind the board.
const char* kBackdropVertex = R"(
out vec2 vPos;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vPos = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The visible part of the triangle spans vPos 0 to 1, with the vertices at (0,0), (2,0) and (0,2),
// so y runs from the darker bottom to the lighter top. The vignette is strongest in the corners,
// where dot(d, d) is 0.5 and the colour is scaled by 0.825.
const char* kBackdropFragment = R"(
in vec2 vPos;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  vec3 top = uColor.rgb * 1.35 + vec3(0.03, 0.03, 0.06);
  vec3 bottom = uColor.rgb * 0.62;
  vec3 c = mix(bottom, top, clamp(vPos.y, 0.0, 1.0));
  vec2 d = vPos - 0.5;
  c *= 1.0 - 0.35 * dot(d, d);
  fragColor = vec4(c, 1.0);
}
)";

// Both the drawn frame and danceBox take their matrix from here, so the box matches the pixels
// drawn. A height of zero gives an aspect of 1 instead of a division by zero.
Mat4 viewProjection(const Camera& cam, int width, int height) {
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  return cam.projectionMatrix(aspect) * cam.viewMatrix();
}

// Needed by drawMesh, which turns normals by the transposed inverse of the model matrix.
Mat4 transposed(const Mat4& a) {
  Mat4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.at(r, c) = a.at(c, r);
  return t;
}

// A colour set by the scene wins; an object left white gets the model's own colour.
Color tint(Color model, Color scene) {
  // The test for white is exact: a scene colour of (1, 1, 0.99) already replaces the model's. A
  // white object's alpha still counts, so white at alpha 0.5 shows a solid model half transparent
  // in its own colour.
  if (scene.r == 1 && scene.g == 1 && scene.b == 1) return {model.r, model.g, model.b, model.a * scene.a};
  return scene;
}

// A highlighted piece takes the highlight colour, lifted a little so it reads on the floor.
Color highlighted(Color own, Color highlight, float amount) {
  // Each channel is squeezed into 0.1 to 0.95, so even a pure highlight colour has no channel at
  // zero.
  const Color lit{0.1f + 0.85f * highlight.r, 0.1f + 0.85f * highlight.g, 0.1f + 0.85f * highlight.b, 1};
  if (amount >= 1) return lit;
  // Alpha moves towards 1 along with the colour: a piece with alpha 0.4 at amount 0.5 is drawn
  // with 0.7. The amount has no lower bound here; drawSingles clamps it and calls this only above
  // zero.
  return {own.r + (lit.r - own.r) * amount, own.g + (lit.g - own.g) * amount, own.b + (lit.b - own.b) * amount,
          own.a + (lit.a - own.a) * amount};
}

// Surface::Model defers to the second argument, which is the library model's pattern, or Plain for
// a mesh the logic registered.
SurfacePattern patternOf(Surface surface, SurfacePattern model) {
  switch (surface) {
    case Surface::Model:
      return model;
    case Surface::Plain:
      return SurfacePattern::Plain;
    case Surface::FloorTiles:
      return SurfacePattern::FloorTiles;
    case Surface::Crate:
      return SurfacePattern::Crate;
    case Surface::Bricks:
      return SurfacePattern::Bricks;
    case Surface::TargetRing:
      return SurfacePattern::TargetRing;
  }
  // Reached only by a value that matches no case above; it is then treated like Surface::Model.
  return model;
}

// Pieces drawn together share a model, a colour and a surface, and have neither a picture nor
// coordinates of their own.
std::string batchKey(const MeshRenderer& r, bool hasTexture) {
  // An empty key sends the piece to drawSingles, where pictures and per-renderer coordinates are
  // handled.
  if (!r.batched || hasTexture || !r.uv.empty()) return {};
  char colour[64];
  // Hexadecimal floats avoid decimal rounding, which could give two slightly different colours the
  // same text and so draw both in the first one's colour. Whatever must differ between pieces of
  // one draw call has to be part of this key.
  std::snprintf(colour, sizeof colour, "|%a|%a|%a|%a|%d", static_cast<double>(r.color.r),
                static_cast<double>(r.color.g), static_cast<double>(r.color.b), static_cast<double>(r.color.a),
                static_cast<int>(r.surface));
  return r.mesh + colour;
}

}  // namespace

// Names that are zero are skipped, and the struct is zeroed afterwards, so releasing an entry that
// was never uploaded, or releasing it twice, does nothing.
void SceneRenderer::release(GpuMesh& m) {
  if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
  if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
  if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
  m = GpuMesh{};
}

// Looks up a mesh registered by the logic and uploads it on first use or after a change. The
// result points into one of the two map caches, whose entries keep their address until erased.
// Null tells drawSingles to fall back to a library model.
const SceneRenderer::GpuMesh* SceneRenderer::logicMesh(const std::string& name, const std::vector<Vec2>& uv,
                                                       const MeshRenderer& r) {
  std::shared_ptr<const Mesh> mesh = Mesh::Find(name);
  if (!mesh || mesh->vertices.empty()) return nullptr;
  // Normals or coordinates that are missing for a vertex are filled in, with straight up and (0,
  // 0), so arrays shorter than the vertex list are never read past their end.
  auto toData = [&](const std::vector<Vec2>& coords) {
    MeshData d;
    for (size_t i = 0; i < mesh->vertices.size(); ++i)
      d.vertices.push_back({mesh->vertices[i], i < mesh->normals.size() ? mesh->normals[i] : Vec3{0, 1, 0},
                            i < coords.size() ? coords[i] : Vec2{}});
    d.indices = mesh->triangles;
    return d;
  };
  // Coordinates of the renderer's own count only when there is exactly one per vertex. An empty or
  // mismatched list falls through to the shared upload below, which uses the mesh's own.
  if (uv.size() == mesh->vertices.size()) {
    // The renderer is part of the key because two renderers may show the same mesh with different
    // coordinates.
    auto& entry = customUv_[{&r, name}];
    // The coordinates last uploaded are kept beside the mesh, so the GPU copy is rebuilt only when
    // they differ or when nothing has been uploaded yet.
    if (entry.first != uv || !entry.second.vao) {
      release(entry.second);
      entry = {uv, upload(toData(uv))};
    }
    return &entry.second;
  }
  auto& entry = logicMeshes_[name];
  // The stored address is only compared, never followed: another Mesh object under the same name
  // replaces the upload.
  if (entry.first != mesh.get()) {
    release(entry.second);
    entry = {mesh.get(), upload(toData(mesh->uv))};
  }
  return &entry.second;
}

// The copies are merged with their matrices already applied, which is why drawBatches draws the
// result with an identity model matrix.
const SceneRenderer::GpuMesh& SceneRenderer::batch(const std::string& name, const MeshData& model,
                                                   const std::vector<Mat4>& at) {
  Batch& b = batches_[name];
  // Matrices are compared exactly and in order, so a single moved, added or removed piece, or the
  // same pieces in another order, rebuilds the whole batch.
  auto same = [](const std::vector<Mat4>& x, const std::vector<Mat4>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (x[i].m != y[i].m) return false;
    return true;
  };
  if (!b.mesh.vao || !same(b.at, at)) {
    MeshData merged;
    // The final size is known beforehand: a model of 24 vertices standing in 50 places needs 1200,
    // reserved once instead of growing step by step.
    merged.vertices.reserve(model.vertices.size() * at.size());
    merged.indices.reserve(model.indices.size() * at.size());
    for (const Mat4& m : at) merged.append(model, m);
    // The old buffers have to go before the struct is overwritten, or their names would be lost
    // and the GPU memory leaked.
    release(b.mesh);
    b.mesh = upload(merged);
    b.at = at;
  }
  return b.mesh;
}

// Fills the palette on every call, since the caller sends it to the shader each frame, but
// rebuilds the geometry only when a part has moved.
const SceneRenderer::GpuMesh& SceneRenderer::figureMesh(const MeshRenderer& r, const std::vector<FigurePart>& parts,
                                                        std::vector<Color>& palette) {
  FigureBatch& b = figures_[&r];
  // Marks the entry for the sweep at the end of draw, which frees figures that were not drawn in
  // that frame.
  b.used = true;
  std::vector<Mat4> at;
  for (const FigurePart& p : parts) {
    at.push_back(p.local);
    auto found = std::find(palette.begin(), palette.end(), p.color);
    // Eight is the length of uPalette in the shader; parts of equal colour share an entry.
    if (found == palette.end() && palette.size() < 8) palette.push_back(p.color);
  }
  bool same = b.mesh.vao && b.at.size() == at.size();
  for (size_t i = 0; same && i < at.size(); ++i) same = b.at[i].m == at[i].m;
  if (!same) {
    MeshData merged;
    for (const FigurePart& p : parts) {
      const Model* m = ModelLibrary::instance().find(p.mesh);
      // A part whose model is not in the library is left out, and the rest of the figure is still
      // drawn.
      if (!m) continue;
      auto first = merged.vertices.size();
      merged.append(m->mesh, p.local);
      // The index travels in u and the shader cuts it back with int(): entry 2 is stored as 2.5
      // and read as 2, so small interpolation errors cannot tip it into a neighbour. A colour that
      // found no room in the palette gets the last entry, 7.
      auto index = static_cast<float>(std::find(palette.begin(), palette.end(), p.color) - palette.begin());
      for (size_t v = first; v < merged.vertices.size(); ++v) merged.vertices[v].uv = {std::min(index, 7.0f) + 0.5f, 0};
    }
    release(b.mesh);
    b.mesh = upload(merged);
    b.at = std::move(at);
  }
  return b.mesh;
}

SceneRenderer::~SceneRenderer() { releaseGpu(); }

void SceneRenderer::releaseGpu() {
  shader_.release();
  backdrop_.release();
  // When the GL functions were never loaded there can be no meshes to delete, and calling through
  // the null pointers would crash.
  if (!gl::DeleteBuffers) return;
  for (auto& [f, b] : figures_) release(b.mesh);
  for (auto& [n, b] : batches_) release(b.mesh);
  for (auto& [name, m] : meshes_) release(m);
  for (auto& [r, m] : customUv_) release(m.second);
  for (auto& [n, m] : logicMeshes_) release(m.second);
  release(shadowDisc_);
  if (emptyVao_) gl::DeleteVertexArrays(1, &emptyVao_);
  // Zeroed so that a second call, such as the destructor's after an explicit release, does not
  // delete the name again.
  emptyVao_ = 0;
  // Whatever is drawn next is uploaded again: the maps hold nothing that still names an object.
  figures_.clear();
  batches_.clear();
  meshes_.clear();
  customUv_.clear();
  logicMeshes_.clear();
}

// Stops at the first program that fails to build and returns false, before any mesh is uploaded.
// On success every library model is on the GPU under its name, which drawSingles and drawParticles
// rely on when they look into meshes_.
bool SceneRenderer::init(bool es, std::string& error) {
  if (!shader_.build(kVertex, kFragment, es, error)) return false;
  if (!backdrop_.build(kBackdropVertex, kBackdropFragment, es, error)) return false;
  for (const auto& [name, model] : ModelLibrary::instance().all()) meshes_[name] = upload(model.mesh);
  // One disc serves all shadows; drawShadows scales it to each piece's size.
  shadowDisc_ = upload(MeshBuilder::disc(1, 0, 32));
  // The backdrop takes its corners from gl_VertexID and has no buffers, but core profiles still
  // require a vertex array to be bound for a draw.
  gl::GenVertexArrays(1, &emptyVao_);
  return true;
}

SceneRenderer::GpuMesh SceneRenderer::upload(const MeshData& mesh) {
  GpuMesh g;
  gl::GenVertexArrays(1, &g.vao);
  // Bound before the buffers so that it records the index buffer and the attribute layout;
  // drawMesh then needs to bind only this one object.
  gl::BindVertexArray(g.vao);
  gl::GenBuffers(1, &g.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
  gl::GenBuffers(1, &g.ibo);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
  auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  // Attributes 0, 1 and 2 must stay in step with the layout locations in kVertex, and the offsets
  // follow MeshVertex.
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // Unbinding the vertex array first keeps its index buffer attached, and later buffer bindings
  // cannot alter it.
  gl::BindVertexArray(0);
  // Counts indices, not triangles: 12 triangles give 36.
  g.count = static_cast<int>(mesh.indices.size());
  return g;
}

// Expects shader_ to be in use, as setupLight leaves it. Uniforms keep their value between draws,
// so each one that varies by piece is set every time, or a piece would inherit the last one's
// look.
void SceneRenderer::drawMesh(const GpuMesh& mesh, const Mat4& model, Color color, SurfacePattern pattern,
                             float onTarget, const GlTexture* texture) {
  shader_.set("uModel", model);
  // The transposed inverse keeps normals upright on unevenly scaled pieces. Stretching x by 2
  // turns a normal (1, 1, 0) into (0.5, 1, 0), still perpendicular to the stretched surface; the
  // shader restores its length.
  shader_.set("uNormalMat", transposed(model.affineInverse()));
  shader_.set("uColor", color);
  shader_.set("uPattern", static_cast<int>(pattern));
  shader_.set("uOnTarget", onTarget);
  shader_.set("uTextured", texture ? 1 : 0);
  shader_.set("uUnlit", unlit_ ? 1 : 0);
  // These two and unlit_ arrive through members set by drawSingles; other passes draw with their
  // defaults.
  shader_.set("uTexOffset", texOffset_);
  shader_.set("uTexScale", texScale_);
  if (texture) {
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture->id);
  }
  gl::BindVertexArray(mesh.vao);
  // With an index buffer bound, the null pointer means an offset of zero into it.
  gl::DrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

Camera* SceneRenderer::sceneCamera(World& world) {
  // An inactive object or a disabled camera under this name does not end the search; the loop
  // below then takes the first usable one.
  if (GameObject* main = world.Find("Main Camera"); main && main->activeInHierarchy())
    if (auto* cam = main->GetComponent<Camera>(); cam && cam->enabled) return cam;
  for (Camera* cam : world.FindComponents<Camera>())
    if (cam->enabled && cam->gameObject().activeInHierarchy()) return cam;
  return nullptr;
}

void SceneRenderer::drawBackdrop(Color background) {
  // Without the depth test the triangle covers every pixel and writes no depth, so no colour clear
  // is needed. Blending is off because the last pass of a frame or other drawing may have left it
  // on. Culling is not turned on again by the scene passes, so faces show from both sides.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  backdrop_.use();
  backdrop_.set("uColor", background);
  gl::BindVertexArray(emptyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
}

// Runs after items_ is filled, since the fog range is measured from it, and after drawBackdrop,
// since it switches to the scene's program and turns the depth test back on.
void SceneRenderer::setupLight(World& world, const Camera& cam, Color background, int width, int height) {
  // Used when no light is active; otherwise the first active one found decides and the rest are
  // ignored.
  Vec3 lightDir{0.3f, -1, 0.4f};
  float intensity = 0.8f;
  for (Light* l : world.FindComponents<Light>())
    if (l->enabled && l->gameObject().activeInHierarchy()) {
      lightDir = l->direction();
      intensity = l->intensity;
      break;
    }
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  // Has to come before the clear, because glClear leaves the depth buffer untouched while depth
  // writes are masked.
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  shader_.use();
  shader_.set("uViewProj", viewProjection(cam, width, height));
  shader_.set("uLightDir", lightDir);
  shader_.set("uLight", intensity);
  shader_.set("uEye", cam.transform().position());
  // Texture unit 0, the one drawMesh binds pictures to.
  shader_.set("uTex", 0);
  // Far ground fades into the backdrop, beyond two scene-distances from the camera; the
  // scene's distance is that of the middle of its still pieces (a board's walls and floor).
  const Vec3 eye = cam.transform().position();
  // Stands in when the scene has no still, opaque pieces. The fog then starts at 38 units from the
  // eye and is complete at 84.
  float focus = 20.0f;
  // The box starts inside out, so the first piece sets both of its corners.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  bool any = false;
  for (const Item& it : items_)
    if (it.renderer->batched && !it.renderer->blended) {
      const Vec3 p = it.renderer->transform().position();
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      any = true;
    }
  if (any) focus = Vec3::distance(eye, (lo + hi) * 0.5f);
  shader_.set("uFogColor", Color{background.r * 0.9f, background.g * 0.9f, background.b * 0.95f, 1});
  // Start and end of the fade, read by the shader's smoothstep. The constants keep the two apart
  // even when the camera sits at the scene's middle: a focus of 10 gives 22 and 52.
  shader_.set("uFog", Vec2{focus * 1.6f + 6, focus * 3.2f + 20});
}

void SceneRenderer::drawBatches(bool blended) {
  std::map<std::string, std::vector<Mat4>> groups;
  std::map<std::string, const Item*> first;
  // The exact counterpart of the test in drawSingles: a piece without a pose is drawn by one of
  // the two, never by both. A batch also needs a library model, as its vertices are merged on the
  // CPU.
  for (const Item& it : items_)
    if (it.renderer->blended == blended && it.renderer->pose.state == PoseState::None && !it.batchKey.empty() &&
        it.model) {
      groups[it.batchKey].push_back(it.matrix);
      // emplace keeps the first piece of each key. Any would do, as the key fixes model, colour
      // and surface, and the pointers hold because items_ does not change while drawing.
      first.emplace(it.batchKey, &it);
    }
  for (const auto& [key, at] : groups) {
    const Item& it = *first[key];
    const MeshRenderer& r = *it.renderer;
    drawMesh(batch(key, it.model->mesh, at), Mat4::identity(), tint(it.model->color, r.color),
             patternOf(r.surface, it.model->pattern), 0, nullptr);
  }
}

void SceneRenderer::drawSingles(bool blended, SceneStats& stats) {
  for (const Item& it : items_) {
    MeshRenderer& r = *it.renderer;
    // Skips what another pass draws: the other blend group, posed models, and pieces that
    // drawBatches has taken.
    if (r.blended != blended || r.pose.state != PoseState::None || (!it.batchKey.empty() && it.model)) continue;
    texOffset_ = r.textureOffset;
    texScale_ = r.textureScale;
    unlit_ = r.unlit();
    const GpuMesh* mesh = nullptr;
    const Model* m = it.model;
    if (!m) mesh = logicMesh(r.mesh, r.uv, r);
    Color color = r.color;
    SurfacePattern pattern = patternOf(r.surface, SurfacePattern::Plain);
    if (!mesh) {
      // A model of the library (an unknown name draws as a cube), maybe with coordinates of its own.
      if (!m) m = ModelLibrary::instance().find("cube");
      color = tint(m->color, r.color);
      pattern = patternOf(r.surface, m->pattern);
      // Reuses the upload made by init.
      mesh = &meshes_[it.model ? r.mesh : "cube"];
      // As in logicMesh, own coordinates apply only with one per vertex; otherwise the model keeps
      // the ones it came with.
      if (!r.uv.empty() && it.model && r.uv.size() == m->mesh.vertices.size()) {
        auto& entry = customUv_[{&r, r.mesh}];
        if (entry.first != r.uv || !entry.second.vao) {
          MeshData copy = m->mesh;
          for (size_t i = 0; i < copy.vertices.size(); ++i) copy.vertices[i].uv = r.uv[i];
          release(entry.second);
          entry = {r.uv, upload(copy)};
        }
        mesh = &entry.second;
      }
    }
    // The clamped value serves three ends: mixing the colour, the shader's uOnTarget, and the
    // statistics, where 0.5 counts as highlighted and 0.49 does not.
    const float glow = std::clamp(r.highlight, 0.0f, 1.0f);
    if (glow > 0) color = highlighted(color, r.highlightColor, glow);
    if (glow >= 0.5f) ++stats.highlighted;
    drawMesh(*mesh, it.matrix, color, pattern, glow, it.texture);
    // Back to the defaults, or the shadows, batches and particles that follow would be drawn with
    // this piece's settings.
    texOffset_ = {0, 0};
    texScale_ = {1, 1};
    unlit_ = false;
  }
}

void SceneRenderer::drawPosed(SceneStats& stats) {
  for (const Item& it : items_) {
    const MeshRenderer& r = *it.renderer;
    if (r.pose.state == PoseState::None) continue;
    const bool dance = r.pose.state == PoseState::Dance;
    // Dancing is reported apart from the other moving poses, so the caller can redraw it at a
    // lower rate.
    stats.poseAnimating = stats.poseAnimating || (!dance && FigurePose::animates(r.pose.state));
    stats.dancing = stats.dancing || dance;
    // One draw call for the whole posed model: a software rasteriser pays per call.
    std::vector<Color> palette;
    const GpuMesh& posed = figureMesh(r, FigurePose::pose(r.pose.state, r.pose.seconds), palette);
    std::vector<float> flat;
    for (Color c : palette) {
      Color t = tint(c, r.color);
      // A white object keeps its parts' own colours; any other colour paints every part alike.
      flat.insert(flat.end(), {t.r, t.g, t.b, t.a});
    }
    // Goes to the program setupLight put in use. Each colour is four floats, so a palette of 3
    // sends 12 and sets entries 0 to 2; no vertex refers to an entry beyond those.
    gl::Uniform4fv(gl::GetUniformLocation(shader_.id(), "uPalette"), static_cast<GLsizei>(palette.size()), flat.data());
    drawMesh(posed, it.matrix, Color{}, SurfacePattern::Palette, 0, nullptr);
  }
}

PixelBox SceneRenderer::danceBox(World& world, int width, int height) {
  PixelBox box;
  Camera* cam = sceneCamera(world);
  if (!cam) return box;
  const Mat4 viewProj = viewProjection(*cam, width, height);
  const PixelBox screen{0, 0, width, height};
  bool behind = false;
  world.forEachObject([&](GameObject& o) {
    // Once one dancer has made the answer the whole screen, the others need not be measured.
    if (behind || o.destroyed() || !o.activeInHierarchy()) return;
    auto* r = o.GetComponent<MeshRenderer>();
    if (!r || !r->visible || !r->enabled || r->pose.state != PoseState::Dance) return;
    // The posed parts' bounds in the model's own space, and the shadow's disc on the floor.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    auto grow = [&](Vec3 p) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    };
    // Every vertex of every part is moved by the pose, so raised arms or a tilted body are inside
    // the bounds.
    for (const FigurePart& part : FigurePose::pose(r->pose.state, r->pose.seconds))
      if (const Model* m = ModelLibrary::instance().find(part.mesh))
        for (const MeshVertex& v : m->mesh.vertices) grow(part.local.transformPoint(v.position));
    if (r->contactShadow > 0) {
      grow({-r->contactShadow, -1, -r->contactShadow});
      grow({r->contactShadow, -1, r->contactShadow});
    }
    // Still inside out, so no part had a model and there is no shadow: nothing to cover.
    if (lo.x > hi.x) return;
    const Mat4 toClip = viewProj * o.transform().localToWorld();
    for (int corner = 0; corner < 8; ++corner) {
      // The bits of the corner number choose the sides: corner 5 is binary 101 and takes hi.x,
      // lo.y, hi.z.
      const Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
      float c[4];
      for (int row = 0; row < 4; ++row)
        c[row] = toClip.at(row, 0) * p.x + toClip.at(row, 1) * p.y + toClip.at(row, 2) * p.z + toClip.at(row, 3);
      // At or behind the camera's plane the division by w would blow up or mirror the point, so no
      // box can be trusted.
      if (c[3] <= 1e-4f) {
        behind = true;
        return;
      }
      // Two pixels of margin: the edges' smoothing and the rounding to whole pixels.
      const float x = (c[0] / c[3] * 0.5f + 0.5f) * static_cast<float>(width);
      // Clip space points up, so y counts from the bottom row of the screen, as GL viewports do.
      const float y = (c[1] / c[3] * 0.5f + 0.5f) * static_cast<float>(height);
      // An x of 100.3 widens the box to 98 on the left and 103 on the right.
      box = box.united({static_cast<int>(std::floor(x)) - 2, static_cast<int>(std::floor(y)) - 2,
                        static_cast<int>(std::ceil(x)) + 2, static_cast<int>(std::ceil(y)) + 2});
    }
  });
  return behind ? screen : box.clipped(width, height);
}

void SceneRenderer::drawShadows() {
  // The floor lies one unit below a piece's pivot (pieces stand centred on their cell).
  for (const Item& it : items_)
    if (it.renderer->contactShadow > 0) {
      const float w = it.renderer->contactShadow;
      // The disc lies 0.012 above the floor so that the two do not flicker through each other. It
      // is placed in the piece's own space and so follows its movement and scale.
      drawMesh(shadowDisc_, it.matrix * Mat4::trs({0, -1 + 0.012f, 0}, Quat{}, {w, 1, w}), Color{},
               SurfacePattern::ContactShadow, 0, nullptr);
    }
}

void SceneRenderer::drawParticles(World& world, const Camera& cam, SceneStats& stats) {
  // Camera-facing soft spots, added to what lies behind (sparks) or blended over it.
  const Quat facing = cam.transform().rotation();
  for (ParticleSystem* ps : world.FindComponents<ParticleSystem>()) {
    if (!ps->enabled || !ps->gameObject().activeInHierarchy() || ps->particles().empty()) continue;
    // Sparks add their colour scaled by alpha and leave the target's alpha as it was; the other
    // kind covers what lies behind in proportion to its alpha.
    if (ps->additive)
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Particle& p : ps->particles()) {
      drawMesh(meshes_["quad"], Mat4::trs(p.position, facing, {p.size, p.size, p.size}), p.color,
               SurfacePattern::Particle, 0, nullptr);
      ++stats.particles;
    }
  }
}

// Gathers the visible renderers once, then runs the passes over that list. Opaque pieces come
// first so that the blended ones are tested against finished depth, and the caches are swept last,
// when it is known what this frame used.
SceneStats SceneRenderer::draw(World& world, int width, int height, PictureCache& pictures) {
  SceneStats stats;
  Camera* cam = sceneCamera(world);
  Color bg = cam ? cam->background : Color::rgb(40, 44, 52);
  gl::Viewport(0, 0, width, height);
  drawBackdrop(bg);
  // Emptied before the early return too, so that without a camera no pointers to the last frame's
  // renderers remain.
  items_.clear();
  if (!cam) return stats;
  stats.hasCamera = true;

  world.forEachObject([&](GameObject& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    auto* r = o.GetComponent<MeshRenderer>();
    if (!r || !r->visible || !r->enabled) return;
    const GlTexture* tex = pictures.get(r->picture);
    // Model, matrix, picture and batch key are resolved here once, so every pass sorts the piece
    // the same way.
    items_.push_back(
        {r, ModelLibrary::instance().find(r->mesh), o.transform().localToWorld(), tex, batchKey(*r, tex != nullptr)});
  });
  stats.objects = static_cast<int>(items_.size());

  setupLight(world, *cam, bg, width, height);
  drawBatches(false);
  drawSingles(false, stats);
  drawPosed(stats);
  // Shadows and marks are flat on the floor: blended, and never hiding one another.
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Only writing stops; the depth test stays on, so walls still hide the marks and particles
  // behind them.
  gl::DepthMask(GL_FALSE);
  drawShadows();
  drawSingles(true, stats);
  drawBatches(true);
  drawParticles(world, *cam, stats);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);

  // Frees the figures that drawPosed did not touch in this frame and clears the mark on the others
  // for the next one.
  for (auto it = figures_.begin(); it != figures_.end();) {
    if (it->second.used) {
      it->second.used = false;
      ++it;
    } else {
      release(it->second.mesh);
      it = figures_.erase(it);
    }
  }

  // Meshes of renderers that are gone (or no longer use their own coordinates) are freed, so
  // a renderer made later at the same address never finds another's mesh.
  std::set<std::pair<const MeshRenderer*, std::string>> live;
  for (const Item& it : items_)
    if (!it.renderer->uv.empty()) live.insert({it.renderer, it.renderer->mesh});
  // erase returns the next entry, so the loop advances by itself only when it keeps one.
  for (auto it = customUv_.begin(); it != customUv_.end();) {
    if (live.count(it->first)) {
      ++it;
    } else {
      release(it->second.second);
      it = customUv_.erase(it);
    }
  }
  return stats;
}

}  // namespace quillon::engine
