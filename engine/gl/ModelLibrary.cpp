/** @file The model table. */
#include "engine/gl/ModelLibrary.hpp"

namespace quillon::engine {

// Holds the fixed table of named models, built on the first call of `instance` and constant from
// then on. Lookups never insert, and the pointers they return stay good as long as the table does.
const ModelLibrary& ModelLibrary::instance() {
  static const ModelLibrary lib;
  return lib;
}

ModelLibrary::ModelLibrary() {
  models_["wall"] = {MeshBuilder::box({-1, -1, -1}, {1, 1, 1}), Color::rgb(86, 104, 150), SurfacePattern::Bricks};
  float c = kCrateHalf;
  // The crate spans y from -1 to 0.64, with 0.18 left free on each side of its cell.
  models_["box"] = {MeshBuilder::box({-c, -1, -c}, {c, -1 + 2 * c, c}), Color::rgb(214, 150, 78), SurfacePattern::Crate};
  // At y = -0.98 the disc clears the floor's plane.
  models_["target"] = {MeshBuilder::disc(0.78f, -1 + kTargetLift, 40), Color::rgb(255, 86, 110), SurfacePattern::TargetRing};
  models_["floor"] = {MeshBuilder::plane(1), Color::rgb(74, 84, 112), SurfacePattern::FloorTiles};
  models_["cube"] = {MeshBuilder::box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), Color{}, SurfacePattern::Plain};
  models_["sphere"] = {MeshBuilder::sphere(0.5f, 16, 24), Color{}, SurfacePattern::Plain};
  models_["cylinder"] = {MeshBuilder::cylinder(0.5f, 1, 20), Color{}, SurfacePattern::Plain};
  models_["quad"] = {MeshBuilder::quad(1), Color{}, SurfacePattern::Plain};
}

const Model* ModelLibrary::find(const std::string& name) const {
  auto it = models_.find(name);
  return it == models_.end() ? nullptr : &it->second;
}

}  // namespace quillon::engine
