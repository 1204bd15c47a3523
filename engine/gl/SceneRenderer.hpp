/** @file Draws the 3D scene: every MeshRenderer with its object's transform, seen by the scene camera under its light.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Math.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/gl/FigurePose.hpp"
#include "engine/gl/FrameCache.hpp"
#include "engine/gl/GlShader.hpp"
#include "engine/gl/GlTexture.hpp"
#include "engine/gl/ModelLibrary.hpp"

namespace quillon::engine {

class World;
class Camera;
class MeshRenderer;

/** What the 3D pass drew last, for the redraw decision and for tests. */
struct SceneStats {
  int objects = 0;
  int highlighted = 0;         ///< pieces drawn at least half highlighted
  bool poseAnimating = false;  ///< a posed model walks or pushes (drawn at the display's rate)
  bool dancing = false;        ///< a posed model dances (drawn at a low rate when nothing else moves)
  bool hasCamera = false;
  int particles = 0;  ///< live particles drawn (they move every frame)
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  bool init(bool es, std::string& error);
  /** Deletes everything held on the GPU (programs, meshes, batches); `init` makes it again. */
  void releaseGpu();
  /** Clears to the camera's backdrop and draws the scene into the current viewport. */
  SceneStats draw(World& world, int width, int height, PictureCache& pictures);

  /**
   * The pixels that the dancing posed models and their floor shadows cover on a screen of
   * `width` x `height`, in their pose of now (padded a little for the edges' smoothing); the
   * whole screen when one stands behind the camera's plane, empty when nothing dances.
   */
  [[nodiscard]] static PixelBox danceBox(World& world, int width, int height);

  /** The camera the scene is seen through: the one on "Main Camera" when active, else the first active one. */
  [[nodiscard]] static Camera* sceneCamera(World& world);

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  /** One renderer to draw this frame, with what it resolves to. */
  struct Item {
    MeshRenderer* renderer;
    const Model* model;  ///< null for a mesh the logic registered
    Mat4 matrix;
    const GlTexture* texture;
    std::string batchKey;  ///< empty when drawn on its own
  };
  void drawBackdrop(Color background);
  void setupLight(World& world, const Camera& cam, Color background, int width, int height);
  /** Still pieces, one call per model, colour and surface (opaque first, then the blended marks). */
  void drawBatches(bool blended);
  void drawSingles(bool blended, SceneStats& stats);
  void drawPosed(SceneStats& stats);
  void drawShadows();
  void drawParticles(World& world, const Camera& cam, SceneStats& stats);
  std::vector<Item> items_;

  GpuMesh upload(const MeshData& mesh);
  void drawMesh(const GpuMesh& mesh, const Mat4& model, Color color, SurfacePattern pattern, float onTarget,
                const GlTexture* texture);

  GlShader shader_, backdrop_;
  std::map<std::string, GpuMesh> meshes_;
  GpuMesh shadowDisc_;
  /** Models with texture coordinates of the logic's own, per renderer and model name. */
  std::map<std::pair<const MeshRenderer*, std::string>, std::pair<std::vector<Vec2>, GpuMesh>> customUv_;
  /** Meshes the logic registered with engine::Mesh, uploaded once per registration. */
  std::map<std::string, std::pair<const void*, GpuMesh>> logicMeshes_;
  const GpuMesh* logicMesh(const std::string& name, const std::vector<Vec2>& uv, const MeshRenderer& r);
  void release(GpuMesh& mesh);
  /**
   * One mesh holding copies of `model` at every matrix, rebuilt only when the matrices
   * change. Still pieces stand still for most of a scene, and a software rasteriser pays
   * dearly per draw call, so each kind is drawn in one call.
   */
  const GpuMesh& batch(const std::string& name, const MeshData& model, const std::vector<Mat4>& at);
  /** A posed model as one mesh: each part's colour is an index into a palette (in u). */
  const GpuMesh& figureMesh(const MeshRenderer& r, const std::vector<FigurePart>& parts, std::vector<Color>& palette);
  struct Batch {
    std::vector<Mat4> at;
    GpuMesh mesh;
  };
  std::map<std::string, Batch> batches_;
  struct FigureBatch {
    std::vector<Mat4> at;
    GpuMesh mesh;
    bool used = false;
  };
  std::map<const MeshRenderer*, FigureBatch> figures_;
  unsigned emptyVao_ = 0;
  Vec2 texOffset_{0, 0}, texScale_{1, 1};
  bool unlit_ = false;  // the next draw ignores light and fog
};

}  // namespace quillon::engine
