/** @file The cube demo: a turning box whose six faces show the six numbered cells of one picture. */
#include "engine/GameObject.hpp"
#include "engine/MeshRenderer.hpp"
#include "extras/UVMapping.hpp"
#include "scenes/extras/ExtraScenes.hpp"
#include "scenes/extras/ExtrasStage.hpp"
#include "scenes/extras/Spin.hpp"

namespace quillon::extras {

void buildCubeScene(engine::World& world) {
  ExtrasStage stage(world, {0, 1.3f, -4}, {18, 0, 0});
  stage.camera().fieldOfView = 45;
  engine::GameObject& cube = world.Create("Cube");
  cube.transform().setLocalScale({1.6f, 1.6f, 1.6f});
  auto& r = cube.AddComponent<engine::MeshRenderer>();
  r.mesh = "mappedCube";
  r.picture = "CubeCells";
  cube.AddComponent<UVMapping>();
  auto& spin = cube.AddComponent<Spin>();

  stage.label("Title", {960, -60}, {1200, 80}, 48, "Cube texture mapping");
  engine::Ref<Spin> ref = &spin;
  stage.button("SpinToggle", "Pause / turn", [ref] {
    if (Spin* s = ref.get()) s->spinning = !s->spinning;
  });
  // Six fixed views, one per face, in the order of the cells' numbers on the picture.
  const engine::Vec3 faces[6] = {{0, 0, 0}, {0, 180, 0}, {0, 90, 0}, {0, -90, 0}, {90, 0, 0}, {-90, 0, 0}};
  engine::Ref<engine::GameObject> cubeRef = &cube;
  for (int i = 0; i < 6; ++i) {
    engine::Vec3 e = faces[i];
    stage.button("Face" + std::to_string(i + 1), "Face " + std::to_string(i + 1), [ref, cubeRef, e] {
      if (Spin* s = ref.get()) s->spinning = false;
      if (engine::GameObject* c = cubeRef.get()) c->transform().setLocalEulerAngles(e);
    });
  }
}

}  // namespace quillon::extras
