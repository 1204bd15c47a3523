/** @file The redraw fingerprint changes with everything the picture shows and with nothing else. */
#include <functional>

#include <gtest/gtest.h>

#include "engine/Animator.hpp"
#include "engine/Camera.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/gl/RedrawSignature.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon::engine {
namespace {

// Builds a small world with one of each thing the fingerprint is tested on: a drawn and animated
// cube, a camera, and a canvas whose label carries a text and a toggle. The pointers are borrowed
// from the world and never freed here, so a test must not destroy the objects behind them.
class Signature : public testing::EngineTest {
 protected:
  void SetUp() override {
    cube = &world().Create("Cube");
    cube->AddComponent<MeshRenderer>().mesh = "box";
    cube->AddComponent<Animator>();
    GameObject& cam = world().Create("Main Camera");
    camera = &cam.AddComponent<Camera>();
    GameObject& canvas = world().Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().stretch();
    label = &world().Create("Label", &canvas.transform());
    label->AddComponent<RectTransform>().place({0.5f, 0.5f}, {}, {200, 50});
    text = &label->AddComponent<Text>();
    text->text = "12";
    toggle = &label->AddComponent<Toggle>();
    // One frame runs before any test takes a fingerprint, so the comparisons start from a scene
    // that has been stepped and not from one just put together.
    engine->step();
  }
  // The window size is fixed, so two results can differ only through the world itself.
  std::uint64_t now() { return RedrawSignature::compute(world(), 1280, 720); }

  GameObject* cube = nullptr;
  GameObject* label = nullptr;
  Camera* camera = nullptr;
  Text* text = nullptr;
  Toggle* toggle = nullptr;
};

// The changes pile up and are never undone, so the order of the rows matters: each must set a
// value that differs from what the rows above left behind, or the fingerprint rightly stays the
// same.
TEST_F(Signature, EveryVisibleChangeChangesIt) {
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"move",
       [&] {
         cube->transform().setPosition({2, 0, 0});
       }},
      {"turn",
       [&] {
         cube->transform().setEulerAngles({0, 90, 0});
       }},
      {"colour", [&] { cube->GetComponent<MeshRenderer>()->color = Color::rgb(1, 2, 3); }},
      {"model", [&] { cube->GetComponent<MeshRenderer>()->mesh = "wall"; }},
      {"picture cell",
       [&] {
         cube->GetComponent<MeshRenderer>()->textureOffset = {0.5f, 0};
       }},
      {"picture scale",
       [&] {
         cube->GetComponent<MeshRenderer>()->textureScale = {0.5f, 1};
       }},
      {"shader", [&] { cube->GetComponent<MeshRenderer>()->shader = "Unlit/Texture"; }},
      {"animator flag", [&] { cube->GetComponent<Animator>()->SetBool("walk", true); }},
      {"surface", [&] { cube->GetComponent<MeshRenderer>()->surface = Surface::Bricks; }},
      {"highlight", [&] { cube->GetComponent<MeshRenderer>()->highlight = 0.5f; }},
      {"highlight colour", [&] { cube->GetComponent<MeshRenderer>()->highlightColor = Color::rgb(9, 8, 7); }},
      {"contact shadow", [&] { cube->GetComponent<MeshRenderer>()->contactShadow = 1.15f; }},
      {"batched", [&] { cube->GetComponent<MeshRenderer>()->batched = true; }},
      {"blended", [&] { cube->GetComponent<MeshRenderer>()->blended = true; }},
      {"pose",
       [&] {
         // The walk set here is what makes the 0.25 s of the next row count. Were the figure idle,
         // its pose time would leave the fingerprint alone, as the other test checks.
         cube->GetComponent<MeshRenderer>()->pose = {PoseState::Walk, 0};
       }},
      {"walking on", [&] { cube->GetComponent<MeshRenderer>()->pose.seconds = 0.25f; }},
      {"projection", [&] { camera->orthographic = true; }},
      {"camera move",
       [&] {
         camera->transform().setPosition({0, 3, 0});
       }},
      {"text", [&] { text->text = "13"; }},
      {"layout",
       [&] {
         label->GetComponent<RectTransform>()->anchoredPosition = {10, 0};
       }},
      {"pivot",
       [&] {
         label->GetComponent<RectTransform>()->pivot = {0, 0};
       }},
      {"stretch",
       [&] {
         label->GetComponent<RectTransform>()->anchorMax = {0.9f, 0.5f};
       }},
      // The label stays as laid out, but its canvas is scaled to another size: it moves.
      {"canvas scale",
       [&] {
         world().Find("Canvas")->GetComponent<Canvas>()->referenceSize = {1280, 720};
       }},
      {"toggle", [&] { toggle->SetIsOnWithoutNotify(!toggle->isOn()); }},
      {"hide", [&] { cube->SetActive(false); }},  // last: a hidden object's changes do not show
  };
  // The fingerprint is taken afresh before each change, so a failure names the one row that did
  // not show, whatever the earlier rows did.
  for (const auto& [what, change] : changes) {
    std::uint64_t before = now();
    change();
    EXPECT_NE(now(), before) << what;
  }
  std::uint64_t before = now();
  // Both sizes have the same shape, 1280/720 = 1920/1080 = 1.78, so the fingerprint has to take in
  // the size itself and not just the aspect ratio.
  EXPECT_NE(RedrawSignature::compute(world(), 1920, 1080), before) << "window size";
}

TEST_F(Signature, FramesThatChangeNothingKeepIt) {
  std::uint64_t before = now();
  // Ten engine frames pass with nothing touched, which would expose a running clock or frame
  // counter that had found its way into the fingerprint.
  engine->runFrames(10);
  EXPECT_EQ(now(), before);
  cube->transform().setPosition({2, 0, 0});
  // No fingerprint is taken between the two moves. The result must depend on where the cube stands
  // now, not on how often it was set.
  cube->transform().setPosition({0, 0, 0});
  EXPECT_EQ(now(), before) << "moved and back again looks the same";
  // A figure standing idle looks the same however long it has stood.
  auto& r = *cube->GetComponent<MeshRenderer>();
  r.pose = {PoseState::Idle, 0};
  // The baseline is taken again after the switch to idle, since setting the pose may change the
  // fingerprint by itself. Only the step from 0 to 3 seconds is under test.
  before = now();
  r.pose.seconds = 3;
  EXPECT_EQ(now(), before) << "idle time";
}

}  // namespace
}  // namespace quillon::engine
