/*
 * Checks the order in which the engine calls a behaviour's lifecycle methods when objects are
 * loaded from JSON, cloned, added in code, switched on and off, or destroyed. Recorder components
 * append each call to the shared log, PlayerLoop::Frame() drives the world one fixed step of 1/60
 * s at a time, and TakeLog() returns the lines gathered so far and empties the log. Each
 * expectation therefore covers just the calls since the previous TakeLog(), so adding or moving
 * one changes what the next compares.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/player_loop.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {

// Notes the siblings it is told were destroyed.
class SiblingWatcher : public MonoBehaviour {
  KILN_COMPONENT(SiblingWatcher, MonoBehaviour)
 public:
  std::vector<Component*> told;
  // Keeps the bare pointers in the order of the calls; the tests compare them by address and do
  // not follow them, since the components may be gone by then.
  void SiblingDestroyed(Component* c) override { told.push_back(c); }
};

}  // namespace kiln::test

KILN_COMPONENT_IMPL(kiln::test::SiblingWatcher)

namespace kiln::test {
namespace {

using Strings = std::vector<std::string>;

class LifecycleTest : public WorldTest {};

// A1 is a child of A and comes before B, so the expected logs show a parent first, then its
// children, then the next root.
const char* kTwoObjects = R"({"objects": [
  {"id": "a", "name": "A", "components": [{"type": "Recorder", "label": "A"}],
   "children": [{"name": "A1", "components": [{"type": "Recorder", "label": "A1"}]}]},
  {"id": "b", "name": "B", "components": [{"type": "Recorder", "label": "B"}]}
]})";

TEST_F(LifecycleTest, LoadedSceneWakesEverythingBeforeAnyStart) {
  SceneManager::LoadSceneFromJson(Json::parse(kTwoObjects), "two");
  // Awake and OnEnable come in pairs per object, not as two passes over the scene, and no Start
  // appears until a frame runs.
  EXPECT_EQ(TakeLog(), (Strings{"Awake A", "OnEnable A", "Awake A1", "OnEnable A1", "Awake B", "OnEnable B"}));
  PlayerLoop::Frame();
  EXPECT_EQ(TakeLog(), (Strings{"Start A", "Start A1", "Start B", "Update A", "Update A1", "Update B",
                                "LateUpdate A", "LateUpdate A1", "LateUpdate B"}));
}

TEST_F(LifecycleTest, InstantiateWakesTheCopyBeforeItsStart) {
  SceneManager::LoadSceneFromJson(Json::parse(kTwoObjects), "two");
  PlayerLoop::Frame();
  // Drops the originals' own wake, start and first update lines, so that the next check sees the
  // clone's calls alone.
  TakeLog();
  GameObject* copy = Instantiate(GameObject::Find("A"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "A(Clone)");
  EXPECT_EQ(TakeLog(), (Strings{"Awake A", "OnEnable A", "Awake A1", "OnEnable A1"}));
  PlayerLoop::Frame();
  Strings log = TakeLog();
  // The copies start before any update of the frame.
  ASSERT_GE(log.size(), 2u);
  // The copies carry the same labels as the originals, but the originals started in the earlier
  // frame, so these Start lines can come only from the copies.
  EXPECT_EQ(log[0], "Start A");
  EXPECT_EQ(log[1], "Start A1");
  EXPECT_EQ(log[2], "Update A");
}

TEST_F(LifecycleTest, AddedComponentAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
  GameObject* go = GameObject::Create("x");
  auto* r = go->AddComponent<Recorder>();
  // The label is still empty here because AddComponent has already run Awake and OnEnable by the
  // time it returns.
  EXPECT_EQ(TakeLog(), (Strings{"Awake ", "OnEnable "}));
  r->label = "r";
  PlayerLoop::Frame();
  EXPECT_EQ(TakeLog(), (Strings{"Start r", "Update r", "LateUpdate r"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenActivated) {
  GameObject* go = GameObject::Create("x");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->label = "r";
  PlayerLoop::Frame();
  // Even a whole frame calls nothing on a component added to an inactive object; its Awake waits
  // for SetActive(true).
  EXPECT_TRUE(TakeLog().empty());
  go->SetActive(true);
  EXPECT_EQ(TakeLog(), (Strings{"Awake r", "OnEnable r"}));
  go->SetActive(false);
  EXPECT_EQ(TakeLog(), (Strings{"OnDisable r"}));
  // Turned off while its object is inactive, so OnDisable has already been logged and is not
  // repeated; OnEnable then needs both the object active and the behaviour enabled.
  r->set_enabled(false);
  go->SetActive(true);
  EXPECT_TRUE(TakeLog().empty()) << "a disabled behaviour gets no OnEnable";
  r->set_enabled(true);
  EXPECT_EQ(TakeLog(), (Strings{"OnEnable r"}));
}

TEST_F(LifecycleTest, DestroyEmptiesHandlesAtOnceAndRemovesAtFrameEnd) {
  GameObject* go = GameObject::Create("doomed");
  auto* r = go->AddComponent<Recorder>();
  r->label = "d";
  PlayerLoop::Frame();
  TakeLog();
  Ref<GameObject> handle(go);
  Ref<Recorder> rh(r);
  // Counted before Destroy, since the object stays in the count until the frame ends, although
  // handles and Find already miss it.
  size_t before = World::ObjectCount();
  Destroy(go);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(rh);
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
  EXPECT_EQ(World::ObjectCount(), before) << "still there until the frame ends";
  PlayerLoop::Frame();
  EXPECT_EQ(World::ObjectCount(), before - 1);
  EXPECT_EQ(TakeLog(), (Strings{"OnDisable d", "OnDestroy d"})) << "no update after Destroy";
}

// A component destroyed on its own is told to its siblings at once, whether by Destroy (also
// with a delay, when it comes) or DestroyImmediate; one destroyed with its object is not.
TEST_F(LifecycleTest, AComponentDestroyedOnItsOwnIsToldToItsSiblingsAtOnce) {
  GameObject* go = GameObject::Create("host");
  auto* watcher = go->AddComponent<SiblingWatcher>();
  auto* a = go->AddComponent<Recorder>();
  auto* b = go->AddComponent<Recorder>();
  auto* c = go->AddComponent<Recorder>();
  PlayerLoop::Frame();
  Destroy(a);
  EXPECT_EQ(watcher->told, (std::vector<Component*>{a}));
  World::DestroyImmediate(b);
  EXPECT_EQ(watcher->told, (std::vector<Component*>{a, b}));
  World::Destroy(c, 0.5);
  EXPECT_EQ(watcher->told.size(), 2u) << "not before it is destroyed";
  // The delay of 0.5 s is 30 steps of 1/60 s, so 60 frames pass it with room to spare.
  for (int i = 0; i < 60; ++i) PlayerLoop::Frame();
  EXPECT_EQ(watcher->told, (std::vector<Component*>{a, b, c}));

  GameObject* other = GameObject::Create("other");
  auto* quiet = other->AddComponent<SiblingWatcher>();
  other->AddComponent<Recorder>();
  Destroy(other);
  // Checked with no frame in between, when the whole object has been marked for destruction, its
  // Recorder included.
  EXPECT_TRUE(quiet->told.empty());
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsForScaledTime) {
  GameObject* go = GameObject::Create("later");
  Ref<GameObject> h(go);
  Destroy(go, 0.5);
  PlayerLoop::Frames(20);  // 0.33 s
  EXPECT_TRUE(h);
  // Now 40 frames have run, about 0.67 s, which is past the 0.5 s delay.
  PlayerLoop::Frames(20);
  EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyImmediateFromAwakeStopsTheDuplicate) {
  const char* scene = R"({"objects": [
    {"name": "first", "components": [{"type": "Recorder", "label": "1"}]},
    {"name": "dup", "components": [{"type": "Recorder", "label": "2", "destroySelfInAwake": true}]},
    {"name": "third", "components": [{"type": "Recorder", "label": "3"}]}]})";
  SceneManager::LoadSceneFromJson(Json::parse(scene), "s");
  PlayerLoop::Frame();
  // The second object logs Awake and then OnDestroy, with no OnEnable, OnDisable or Start, because
  // it goes away inside its own Awake. Loading still carries on with the third.
  EXPECT_EQ(TakeLog(), (Strings{"Awake 1", "OnEnable 1", "Awake 2", "OnDestroy 2", "Awake 3", "OnEnable 3",
                                "Start 1", "Start 3", "Update 1", "Update 3", "LateUpdate 1", "LateUpdate 3"}));
  EXPECT_EQ(GameObject::Find("dup"), nullptr);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  struct Thrower : MonoBehaviour {
    void Update() override { throw std::runtime_error("boom"); }
  };
  GameObject::Create("t")->AddComponent<Thrower>();
  auto* r = GameObject::Create("r")->AddComponent<Recorder>();
  r->label = "r";
  PlayerLoop::Frame();
  Strings log = TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "Update r"), log.end());
  // Stops the test here when nothing was logged, as the next line reads the first element. The
  // fixture's hook collects messages of any type other than LogType::Log.
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("boom"), std::string::npos);
}

}  // namespace
}  // namespace kiln::test
