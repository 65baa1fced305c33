// The per-frame update loop while behaviours change under it: what one behaviour does to another
// during its Update takes effect in the same frame for those whose turn has not come, and places
// in the update order survive disabling, destruction of others and later starts.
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

class UpdateOrderTest : public WorldTest {
 protected:
  // Three started actors "A", "B", "C" on objects of the same names, in this order.
  void Build() {
    for (const char* label : {"A", "B", "C"}) {
      auto* a = GameObject::Create(label)->AddComponent<Actor>();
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
  for (const Case& c : cases) {
    PlayerLoop::ResetAll();
    Time::UseFixedStep(1.0 / 60.0);
    actors.clear();
    Build();
    actors[static_cast<size_t>(c.actor)]->act = [&] { c.action(actors); };
    PlayerLoop::Frame();
    EXPECT_EQ(TakeLog(), c.thisFrame) << c.what;
    PlayerLoop::Frame();
    EXPECT_EQ(TakeLog(), c.nextFrame) << c.what << " (next frame)";
  }
}

TEST_F(UpdateOrderTest, PlacesSurviveDisablingDestructionAndLaterStarts) {
  Build();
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

TEST_F(UpdateOrderTest, TheFirstMemberOfAnEmptyListRunsInItsFirstFrame) {
  // Frames of 1/120 s take a fixed step every other frame; a hook marks each step.
  Time::UseFixedStep(1.0 / 120.0);
  int hook = PlayerLoop::AddHook(PlayerLoop::Stage::FixedStep, "test.step", [] { Log().push_back("step"); });
  for (int round = 0; round < 3; ++round) {
    PlayerLoop::Frames(round);  // another phase of the steps each round
    TakeLog();
    GameObject* late = GameObject::Create("late");
    late->AddComponent<LateOnly>();
    GameObject* fixed = GameObject::Create("fixed");
    fixed->AddComponent<FixedOnly>();
    for (int f = 0; f < 3; ++f) {
      PlayerLoop::Frame();
      Strings log = TakeLog();
      // Both start in the first frame before anything else; every step of every frame has
      // its FixedUpdate, and every frame its LateUpdate.
      Strings expected;
      if (f == 0) expected = {"Start late", "Start fixed"};
      for (const std::string& l : log)
        if (l == "step") expected.insert(expected.end(), {"FixedUpdate", "step"});
      expected.push_back("LateUpdate");
      EXPECT_EQ(log, expected) << "round " << round << " frame " << f;
    }
    // Gone again: the lists are empty for the next round.
    Destroy(late);
    Destroy(fixed);
    PlayerLoop::Frame();
  }
  PlayerLoop::RemoveHook(hook);
  Time::UseFixedStep(1.0 / 60.0);
}

TEST_F(UpdateOrderTest, AThrowingUpdateIsLoggedOnceAndTheOthersRunInOrder) {
  struct Thrower : Recorder {
    bool disableFirst = false;
    void Update() override {
      Recorder::Update();
      if (disableFirst) set_enabled(false);
      throw std::runtime_error("boom " + label);
    }
  };
  for (bool disableFirst : {false, true}) {
    PlayerLoop::ResetAll();
    Time::UseFixedStep(1.0 / 60.0);
    warnings.clear();
    GameObject::Create("a")->AddComponent<Recorder>()->label = "a";
    auto* t = GameObject::Create("t")->AddComponent<Thrower>();
    t->label = "t";
    t->disableFirst = disableFirst;
    GameObject::Create("c")->AddComponent<Recorder>()->label = "c";
    PlayerLoop::Frame();
    Strings log = TakeLog();
    Strings updates;
    for (auto& l : log)
      if (l.rfind("Update ", 0) == 0) updates.push_back(l);
    EXPECT_EQ(updates, (Strings{"Update a", "Update t", "Update c"})) << disableFirst;
    ASSERT_EQ(warnings.size(), 1u) << disableFirst;
    EXPECT_NE(warnings[0].find("Update of"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("on \"t\" threw: boom t"), std::string::npos) << warnings[0];
  }
}

}  // namespace
}  // namespace kiln::test
