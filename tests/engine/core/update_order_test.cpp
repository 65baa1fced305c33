// The per-frame update loop while behaviours change under it: what one behaviour does to another
// during its Update takes effect in the same frame for those whose turn has not come, and places
// in the update order survive disabling, destruction of others and later starts. Each case runs
// with behaviours called one by one and with a run of one class called by its class's loop.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/world.h"
#include "engine/scene/player_loop.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {

// A recorder class that updates before the others.
class FrontRecorder : public Recorder {
  KILN_COMPONENT(FrontRecorder, Recorder)
};

// Behaviours that take one per-frame callback only.
class FixedOnly : public MonoBehaviour {
  KILN_COMPONENT(FixedOnly, MonoBehaviour)
 public:
  void Start() override { Log().push_back("Start fixed"); }
  void FixedUpdate() override { Log().push_back("FixedUpdate"); }
};
class LateOnly : public MonoBehaviour {
  KILN_COMPONENT(LateOnly, MonoBehaviour)
 public:
  void Start() override { Log().push_back("Start late"); }
  void LateUpdate() override { Log().push_back("LateUpdate"); }
};

}  // namespace kiln::test

KILN_COMPONENT_IMPL(kiln::test::FixedOnly)
KILN_COMPONENT_IMPL(kiln::test::LateOnly)
KILN_COMPONENT_IMPL(kiln::test::FrontRecorder)
KILN_EXECUTION_ORDER(kiln::test::FrontRecorder, -10)

namespace kiln::test {
namespace {

using Strings = std::vector<std::string>;

// A recorder that runs a one-off action after logging its Update.
class Actor : public Recorder {
 public:
  std::function<void()> act;
  void Update() override {
    Recorder::Update();
    if (auto a = std::move(act)) {
      act = nullptr;
      a();
    }
  }
};

// The same actor declared with its class hooks: consecutive ones are called by its class loop.
class ListedActor : public Actor {
  KILN_COMPONENT(ListedActor, Actor)
};
KILN_COMPONENT_IMPL(ListedActor)

// A recorder subclass declared without the hooks, with its own Update.
class Shouter : public Recorder {
 public:
  void Update() override { Log().push_back("Shout " + label); }
};

class UpdateOrderTest : public WorldTest {
 protected:
  // Three started actors "A", "B", "C" on objects of the same names, in this order; `listed`
  // makes them of a class with its own loop.
  void Build(bool listed = false) {
    for (const char* label : {"A", "B", "C"}) {
      Actor* a = listed ? GameObject::Create(label)->AddComponent<ListedActor>()
                        : GameObject::Create(label)->AddComponent<Actor>();
      a->label = label;
      actors.push_back(a);
    }
    PlayerLoop::Frame();
    TakeLog();
  }
  std::vector<Actor*> actors;
};

TEST_F(UpdateOrderTest, ChangesMadeDuringAnUpdate) {
  struct Case {
    const char* what;
    int actor;  // whose Update acts
    std::function<void(std::vector<Actor*>&)> action;
    Strings thisFrame, nextFrame;
  };
  const Strings all = {"Update A", "Update B", "Update C", "LateUpdate A", "LateUpdate B", "LateUpdate C"};
  std::vector<Case> cases = {
      {"a later one disabled", 0, [](auto& a) { a[2]->set_enabled(false); },
       {"Update A", "OnDisable C", "Update B", "LateUpdate A", "LateUpdate B"},
       {"Update A", "Update B", "LateUpdate A", "LateUpdate B"}},
      {"a later one disabled and enabled again", 0,
       [](auto& a) {
         a[2]->set_enabled(false);
         a[2]->set_enabled(true);
       },
       {"Update A", "OnDisable C", "OnEnable C", "Update B", "Update C", "LateUpdate A", "LateUpdate B", "LateUpdate C"},
       all},
      {"an earlier one disabled", 1, [](auto& a) { a[0]->set_enabled(false); },
       {"Update A", "Update B", "OnDisable A", "Update C", "LateUpdate B", "LateUpdate C"},
       {"Update B", "Update C", "LateUpdate B", "LateUpdate C"}},
      {"itself disabled", 0, [](auto& a) { a[0]->set_enabled(false); },
       {"Update A", "OnDisable A", "Update B", "Update C", "LateUpdate B", "LateUpdate C"},
       {"Update B", "Update C", "LateUpdate B", "LateUpdate C"}},
      {"a later one destroyed", 0, [](auto& a) { Destroy(a[2]); },
       {"Update A", "Update B", "LateUpdate A", "LateUpdate B", "OnDisable C", "OnDestroy C"},
       {"Update A", "Update B", "LateUpdate A", "LateUpdate B"}},
      {"a later object destroyed at once", 0, [](auto& a) { DestroyImmediate(a[2]->gameObject()); },
       {"Update A", "OnDisable C", "OnDestroy C", "Update B", "LateUpdate A", "LateUpdate B"},
       {"Update A", "Update B", "LateUpdate A", "LateUpdate B"}},
      {"the middle object destroyed", 0, [](auto& a) { Destroy(a[1]->gameObject()); },
       {"Update A", "Update C", "LateUpdate A", "LateUpdate C", "OnDisable B", "OnDestroy B"},
       {"Update A", "Update C", "LateUpdate A", "LateUpdate C"}},
      {"a later object deactivated", 0, [](auto& a) { a[2]->gameObject()->SetActive(false); },
       {"Update A", "OnDisable C", "Update B", "LateUpdate A", "LateUpdate B"},
       {"Update A", "Update B", "LateUpdate A", "LateUpdate B"}},
      {"a new one added", 0, [](auto&) { GameObject::Create("D")->AddComponent<Recorder>()->label = "D"; },
       {"Update A", "Awake ", "OnEnable ", "Update B", "Update C", "LateUpdate A", "LateUpdate B", "LateUpdate C"},
       {"Start D", "Update A", "Update B", "Update C", "Update D", "LateUpdate A", "LateUpdate B", "LateUpdate C",
        "LateUpdate D"}},
      {"a new one added and the starts run at once", 0,
       [](auto&) {
         GameObject::Create("D")->AddComponent<Recorder>()->label = "D";
         World::RunStarts();
       },
       {"Update A", "Awake ", "OnEnable ", "Start D", "Update B", "Update C", "LateUpdate A", "LateUpdate B",
        "LateUpdate C", "LateUpdate D"},
       {"Update A", "Update B", "Update C", "Update D", "LateUpdate A", "LateUpdate B", "LateUpdate C",
        "LateUpdate D"}},
  };
  for (bool listed : {false, true}) {
    for (const Case& c : cases) {
      PlayerLoop::ResetAll();
      Time::UseFixedStep(1.0 / 60.0);
      actors.clear();
      Build(listed);
      actors[static_cast<size_t>(c.actor)]->act = [&] { c.action(actors); };
      PlayerLoop::Frame();
      EXPECT_EQ(TakeLog(), c.thisFrame) << c.what << (listed ? " (class loop)" : "");
      PlayerLoop::Frame();
      EXPECT_EQ(TakeLog(), c.nextFrame) << c.what << (listed ? " (class loop)" : "") << " (next frame)";
    }
  }
}

class PlacesTest : public UpdateOrderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlacesTest, PlacesSurviveDisablingDestructionAndLaterStarts) {
  Build(GetParam());
  // Off for a frame, then on again: back in its first place.
  actors[0]->set_enabled(false);
  PlayerLoop::Frame();
  actors[0]->set_enabled(true);
  TakeLog();
  PlayerLoop::Frame();
  EXPECT_EQ(TakeLog(), (Strings{"Update A", "Update B", "Update C", "LateUpdate A", "LateUpdate B", "LateUpdate C"}));

  // A later start of an early class goes in front; the middle one leaves; the one disabled
  // afterwards is the one that stops.
  GameObject::Create("T")->AddComponent<FrontRecorder>()->label = "T";
  PlayerLoop::Frame();
  Destroy(actors[1]->gameObject());
  PlayerLoop::Frame();
  actors[2]->set_enabled(false);
  TakeLog();
  PlayerLoop::Frame();
  EXPECT_EQ(TakeLog(), (Strings{"Update T", "Update A", "LateUpdate T", "LateUpdate A"}));
  actors[2]->set_enabled(true);
  actors[0]->set_enabled(false);
  TakeLog();
  PlayerLoop::Frame();
  EXPECT_EQ(TakeLog(), (Strings{"Update T", "Update C", "LateUpdate T", "LateUpdate C"}));
}
INSTANTIATE_TEST_SUITE_P(OneByOneAndClassLoop, PlacesTest, ::testing::Bool());

TEST_F(UpdateOrderTest, MixedClassesUpdateInSceneOrderEachThroughItsOwnCallback) {
  // Runs of one class, lone members and subclasses declared without the hooks (which a run of
  // their base class must not take in) in one list; later members join and leave runs.
  struct Member {
    const char* label;
    int kind;  // 0 Recorder, 1 listed actor, 2 shouter
  };
  std::vector<Member> members = {{"a", 0}, {"b", 0}, {"s", 2}, {"c", 0}, {"d", 1}, {"e", 1}, {"t", 2}, {"u", 2}, {"f", 0}};
  auto add = [](const Member& m) {
    GameObject* go = GameObject::Create(m.label);
    Recorder* r = m.kind == 0 ? go->AddComponent<Recorder>()
                  : m.kind == 1 ? static_cast<Recorder*>(go->AddComponent<ListedActor>())
                                : go->AddComponent<Shouter>();
    r->label = m.label;
    return r;
  };
  std::vector<Recorder*> made;
  for (const Member& m : members) made.push_back(add(m));
  PlayerLoop::Frame();
  TakeLog();
  PlayerLoop::Frame();
  Strings expected;
  for (const Member& m : members) expected.push_back((m.kind == 2 ? "Shout " : "Update ") + std::string(m.label));
  for (const Member& m : members) expected.push_back("LateUpdate " + std::string(m.label));
  EXPECT_EQ(TakeLog(), expected);

  // "c" leaves (its neighbours "b" and "d" stay in their places); then objects made one per
  // frame join at the end, of the last class, of a new class, twice of one class, then another.
  Destroy(made[3]->gameObject());
  PlayerLoop::Frame();
  std::vector<Member> joining = {{"g", 0}, {"h", 1}, {"i", 1}, {"j", 1}, {"k", 2}, {"l", 0}};
  for (const Member& m : joining) {
    add(m);
    PlayerLoop::Frame();
  }
  TakeLog();
  PlayerLoop::Frame();
  Strings updates;
  for (const std::string& l : TakeLog())
    if (l.rfind("LateUpdate", 0) != 0) updates.push_back(l);
  EXPECT_EQ(updates, (Strings{"Update a", "Update b", "Shout s", "Update d", "Update e", "Shout t", "Shout u",
                              "Update f", "Update g", "Update h", "Update i", "Update j", "Shout k", "Update l"}));
}

TEST_F(UpdateOrderTest, AnUpdateLoopRunFromAnUpdateLeavesTheOuterLoopInItsRun) {
  // The first one's Update runs the whole update stage once more. A list of one run keeps the
  // bound of its loop for both loops: one disabled by the inner loop is skipped by the outer too.
  struct Case {
    const char* what;
    Strings labels;    // capitals are of a class with its own loop
    bool disableLast;  // the second one's Update, in the inner loop, disables the last one
    Strings updates;
  };
  std::vector<Case> cases = {
      {"two runs of one class each", {"A", "B", "c", "d"}, false,
       {"Update A", "Update A", "Update B", "Update c", "Update d", "Update B", "Update c", "Update d"}},
      {"one run", {"A", "B", "C", "D"}, false,
       {"Update A", "Update A", "Update B", "Update C", "Update D", "Update B", "Update C", "Update D"}},
      {"one run, the last disabled in the inner loop", {"A", "B", "C", "D"}, true,
       {"Update A", "Update A", "Update B", "Update C", "Update B", "Update C"}},
  };
  for (const Case& c : cases) {
    PlayerLoop::ResetAll();
    Time::UseFixedStep(1.0 / 60.0);
    std::vector<Recorder*> made;
    for (const std::string& label : c.labels) {
      GameObject* go = GameObject::Create(label);
      Recorder* r = label[0] < 'a' ? go->AddComponent<ListedActor>() : go->AddComponent<Recorder>();
      r->label = label;
      made.push_back(r);
    }
    PlayerLoop::Frame();
    TakeLog();
    static_cast<ListedActor*>(made[0])->act = [] { World::RunUpdate(); };
    if (c.disableLast) static_cast<ListedActor*>(made[1])->act = [&] { made.back()->set_enabled(false); };
    PlayerLoop::Frame();
    Strings updates;
    for (const std::string& l : TakeLog())
      if (l.rfind("Update", 0) == 0) updates.push_back(l);
    EXPECT_EQ(updates, c.updates) << c.what;
  }
}

// A recorder whose Update throws when told to, declared with its class hooks (its runs go
// through its class loop).
class ListedThrower : public Recorder {
  KILN_COMPONENT(ListedThrower, Recorder)

 public:
  bool throws = false;
  bool disableFirst = false;
  void Update() override {
    Recorder::Update();
    if (!throws) return;
    if (disableFirst) set_enabled(false);
    throw std::runtime_error("boom " + label);
  }
};
KILN_COMPONENT_IMPL(ListedThrower)

TEST_F(UpdateOrderTest, AThrowingUpdateIsLoggedOnceAndTheOthersRunInOrder) {
  struct Thrower : Recorder {
    bool disableFirst = false;
    void Update() override {
      Recorder::Update();
      if (disableFirst) set_enabled(false);
      throw std::runtime_error("boom " + label);
    }
  };
  // Alone between recorders, or in the middle of a run of its class (the run goes on after it).
  for (bool inRun : {false, true}) {
    for (bool disableFirst : {false, true}) {
      PlayerLoop::ResetAll();
      Time::UseFixedStep(1.0 / 60.0);
      warnings.clear();
      auto add = [&](const char* label, bool throws) -> Recorder* {
        GameObject* go = GameObject::Create(label);
        Recorder* r;
        if (inRun) {
          auto* l = go->AddComponent<ListedThrower>();
          l->throws = throws;
          l->disableFirst = disableFirst;
          r = l;
        } else if (throws) {
          auto* t = go->AddComponent<Thrower>();
          t->disableFirst = disableFirst;
          r = t;
        } else {
          r = go->AddComponent<Recorder>();
        }
        r->label = label;
        return r;
      };
      add("a", false);
      add("t", true);
      add("c", false);
      std::string what = std::string(inRun ? "in a run" : "alone") + (disableFirst ? ", disabled first" : "");
      for (int frame = 0; frame < 2; ++frame) {
        warnings.clear();
        PlayerLoop::Frame();
        Strings log = TakeLog();
        Strings updates;
        for (auto& l : log)
          if (l.rfind("Update ", 0) == 0) updates.push_back(l);
        // Disabled before it threw: it is not called again the next frame.
        Strings expected = frame == 1 && disableFirst ? Strings{"Update a", "Update c"}
                                                      : Strings{"Update a", "Update t", "Update c"};
        EXPECT_EQ(updates, expected) << what << ", frame " << frame;
        ASSERT_EQ(warnings.size(), expected.size() == 3 ? 1u : 0u) << what << ", frame " << frame;
        if (warnings.empty()) continue;
        EXPECT_NE(warnings[0].find("Update of"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("on \"t\" threw: boom t"), std::string::npos) << warnings[0];
      }
    }
  }
}

}  // namespace
}  // namespace kiln::test
