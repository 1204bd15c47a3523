/** @file Object lifecycle: wake, start, update order, deferred destruction, weak references, scene loads. */
#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "engine/GameObject.hpp"
#include "engine/Routine.hpp"

namespace quillon::engine::testing {
namespace {

// Runs a world through object creation, destruction and scene loads and checks what each object
// did and in which frame. Probe components write their lifecycle calls to this one list, and the
// tests compare it whole where order matters or count entries where only the number does. Much of
// the work is put off to a later point of the frame or to the next one, so many tests look once
// before and once after an engine step.
std::vector<std::string> calls;

// The label is read at the moment of each call, so an entry shows whether it was already set by
// then: a probe that wakes before its label is given writes "awake:unset".
class Probe : public Component {
 public:
  std::string label = "unset";
  void Awake() override { calls.push_back("awake:" + label); }
  void Start() override { calls.push_back("start:" + label); }
  void Update() override { calls.push_back("update:" + label); }
  void OnDestroy() override { calls.push_back("destroy:" + label); }
};

class WorldTest : public EngineTest {
 protected:
  // The list outlives the single test, while the fixture is built anew for each, so clearing it
  // here gives every test an empty one.
  WorldTest() { calls.clear(); }
};

TEST_F(WorldTest, SceneContentWakesAfterTheBuilderSetItsFields) {
  // The labels are set only after AddComponent returns. Entries "awake:a" and "awake:b" therefore
  // prove that waking waits until the builder is done.
  World::RegisterScene("probe", [](World& w) {
    auto& a = w.Create("A").AddComponent<Probe>();
    a.label = "a";
    auto& b = w.Create("B").AddComponent<Probe>();
    b.label = "b";
  });
  ASSERT_TRUE(world().LoadSceneNow("probe"));
  EXPECT_EQ(calls, (std::vector<std::string>{"awake:a", "awake:b"}));
  engine->step();
  // All starts come before the first update, rather than each object starting and updating in
  // turn.
  EXPECT_EQ(calls, (std::vector<std::string>{"awake:a", "awake:b", "start:a", "start:b", "update:a", "update:b"}));
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesReferences) {
  auto& o = world().Create("victim");
  auto& p = o.AddComponent<Probe>();
  Ref<GameObject> ref(&o);
  Ref<Probe> pref(&p);
  world().Destroy(o);
  EXPECT_TRUE(ref);  // still there during the frame
  // From the call to Destroy on, a search by name no longer finds the object, although references
  // to it still hold.
  EXPECT_EQ(world().Find("victim"), nullptr);
  engine->step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  // The label was never given, hence "unset".
  EXPECT_NE(std::find(calls.begin(), calls.end(), "destroy:unset"), calls.end());
}

TEST_F(WorldTest, DestroyingAParentDestroysItsChildren) {
  auto& parent = world().Create("parent");
  auto& child = world().Create("child", &parent.transform());
  Ref<GameObject> c(&child);
  // Only the parent is handed over; the child goes with it because it hangs below it.
  world().Destroy(parent);
  engine->step();
  EXPECT_FALSE(c);
}

TEST_F(WorldTest, InactiveObjectsAreSkippedByUpdateAndTagSearch) {
  auto& o = world().Create("hidden");
  o.tag = "box";
  o.AddComponent<Probe>().label = "h";
  o.SetActive(false);
  engine->step();
  EXPECT_TRUE(world().FindAllWithTag("box").empty());
  // A search by name still finds a hidden object, unlike the search by tag.
  EXPECT_EQ(world().Find("hidden"), &o);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update:h"), 0);
  o.SetActive(true);
  engine->step();
  EXPECT_EQ(world().FindAllWithTag("box").size(), 1u);
  // The start was held back while the object was hidden and comes in its first active frame,
  // together with its first update.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "start:h"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update:h"), 1);
}

// Hiding an object that already runs stops its per-frame steps at once, its children's too,
// and showing it again resumes them without a second start.
TEST_F(WorldTest, HidingAStartedObjectStopsItsAndItsChildrenSteps) {
  auto& parent = world().Create("parent");
  parent.AddComponent<Probe>().label = "p";
  world().Create("child", &parent.transform()).AddComponent<Probe>().label = "c";
  engine->step();
  parent.SetActive(false);
  engine->runFrames(2);
  // The one update is from the frame before hiding; the two hidden frames add none.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update:p"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update:c"), 1);
  parent.SetActive(true);
  engine->step();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update:p"), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update:c"), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "start:p"), 1);
}

// An object destroyed during a frame takes no further step in that frame, though it lives
// until the frame ends: a component later in the list neither updates nor resumes its routine
// once an earlier one destroyed it.
TEST_F(WorldTest, AnObjectDestroyedMidFrameStepsNoFurther) {
  // The counts live outside the components, so they can still be read after the victim is gone.
  struct Counts {
    int updates = 0, resumed = 0;
  } counts;
  class Victim : public Component {
   public:
    // Has to be set before the first frame, since Start and Update both use it unchecked.
    Counts* counts = nullptr;
    void Start() override {
      // The counts go in as a parameter, not a capture. A coroutine keeps its parameters in its
      // own frame, while captures belong to the lambda object, which is gone once this statement
      // ends and before the routine resumes.
      StartRoutine([](Counts& c) -> Routine {
        for (;;) {
          co_await NextFrame();
          ++c.resumed;
        }
      }(*counts));
    }
    void Update() override { ++counts->updates; }
  };
  class Killer : public Component {
   public:
    // Empties itself when the victim is destroyed, so the check in Update keeps the second armed
    // frame from destroying it again.
    Ref<GameObject> target;
    bool armed = false;
    void Update() override {
      if (armed && target) gameObject().world().Destroy(*target);
    }
  };
  // Created before the victim, so that its update comes first in the frame; the other way round
  // the victim would already have taken its step.
  auto& killer = world().Create("killer").AddComponent<Killer>();
  auto& victim = world().Create("victim");
  victim.AddComponent<Victim>().counts = &counts;
  killer.target = &victim;
  // Two frames give two updates but one resume: the routine begins in the first frame, waits, and
  // goes on in the second.
  engine->runFrames(2);
  const Counts before = counts;
  ASSERT_EQ(before.updates, 2);
  ASSERT_EQ(before.resumed, 1);
  killer.armed = true;
  engine->runFrames(2);
  EXPECT_EQ(counts.updates, before.updates);
  EXPECT_EQ(counts.resumed, before.resumed);
  EXPECT_FALSE(killer.target);
}

TEST_F(WorldTest, PrefabCopiesWakeWithTheirTemplateFieldsAndGetPositionAndRotation) {
  // The build function sets the label after adding the probe, so "awake:box" shows that a copy too
  // wakes only when its template has run.
  Prefab box{"Box", [](GameObject& g) {
               g.tag = "box";
               g.AddComponent<Probe>().label = "box";
             }};
  auto& copy = world().Instantiate(box, {1, 2, 3}, {0, 90, 0});
  EXPECT_EQ(copy.tag, "box");
  EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(copy.transform().eulerAngles(), (Vec3{0, 90, 0}));
  EXPECT_EQ(calls, (std::vector<std::string>{"awake:box"}));
}

TEST_F(WorldTest, ObjectsCreatedDuringUpdateStartNextFrame) {
  class Spawner : public Component {
   public:
    void Update() override {
      // Without the flag each further frame would spawn another probe and the counts below would
      // not stay at 1.
      if (!done) {
        done = true;
        gameObject().world().Create("spawned").AddComponent<Probe>().label = "s";
      }
    }
    bool done = false;
  };
  world().Create("spawner").AddComponent<Spawner>();
  engine->step();
  EXPECT_NE(world().Find("spawned"), nullptr);  // found at once
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update:s"), 0);
  engine->step();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "start:s"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "update:s"), 1);
}

TEST_F(WorldTest, SceneLoadKeepsPersistentObjectsAndTheirChildren) {
  World::RegisterScene("one", [](World& w) {
    auto& keep = w.Create("Settings");
    World::DontDestroyOnLoad(keep);
    // Not marked itself; it outlives the load only because its parent does.
    w.Create("child", &keep.transform());
    w.Create("level thing");
  });
  World::RegisterScene("two", [](World& w) { w.Create("other"); });
  world().LoadSceneNow("one");
  // Only asks for the load, unlike LoadSceneNow, which has switched by the time it returns.
  world().LoadScene("two");
  EXPECT_NE(world().Find("level thing"), nullptr);  // loads happen at the end of the frame
  engine->step();
  EXPECT_EQ(world().activeScene(), "two");
  EXPECT_NE(world().Find("Settings"), nullptr);
  EXPECT_NE(world().Find("child"), nullptr);
  EXPECT_EQ(world().Find("level thing"), nullptr);
  EXPECT_NE(world().Find("other"), nullptr);
}

TEST_F(WorldTest, AsyncLoadReportsRisingProgressThenSwitches) {
  World::RegisterScene("async", [](World& w) { w.Create("arrived"); });
  auto load = world().LoadSceneAsync("async");
  std::vector<float> seen;
  while (!load->isDone) {
    engine->step();
    seen.push_back(load->progress);
    // Ends the loop with a failure should the load never finish.
    ASSERT_LT(seen.size(), 20u);
  }
  EXPECT_GT(seen.size(), 1u);
  // Equal neighbours pass as well; progress must only never fall back.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_NE(world().Find("arrived"), nullptr);
}

TEST_F(WorldTest, UnknownSceneIsAnErrorLineNotACrash) {
  EXPECT_FALSE(world().LoadSceneNow("nowhere"));
  // The log line has to name the scene that was asked for.
  EXPECT_TRUE(Log::Contains("nowhere"));
}

TEST_F(WorldTest, ChildTransformFollowsItsParent) {
  auto& parent = world().Create("p");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  auto& child = world().Create("c", &parent.transform());
  // The parent's quarter turn about y carries the child's local z axis onto the world's x axis, so
  // (0, 0, 1) ends up at 10 + 1 = 11 on x and 0 on z.
  child.transform().setLocalPosition({0, 0, 1});
  Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // Sets a world position. Taken as a local one it would leave the child on its parent, at x 10.
  child.transform().setPosition({0, 0, 0});
  EXPECT_NEAR(child.transform().position().x, 0, 1e-4);
}

}  // namespace
}  // namespace quillon::engine::testing
