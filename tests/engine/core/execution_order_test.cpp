// Execution order between component classes: a class with a lower order starts and updates
// first, whatever the order of objects in the scene file; subclasses inherit it.
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {

// A class of its own with no fields of its own: passing the table on to Base::Fields is what lets
// a scene file still set label.
class EarlyRecorder : public Recorder {
  KILN_COMPONENT(EarlyRecorder, Recorder)
 public:
  template <class T>
  static void Fields(FieldTable<T>& t) { Base::Fields(t); }
};
class EarlySubRecorder : public EarlyRecorder {
  KILN_COMPONENT(EarlySubRecorder, EarlyRecorder)
 public:
  template <class T>
  static void Fields(FieldTable<T>& t) { Base::Fields(t); }
};
class LateRecorder : public Recorder {
  KILN_COMPONENT(LateRecorder, Recorder)
 public:
  template <class T>
  static void Fields(FieldTable<T>& t) { Base::Fields(t); }
};

}  // namespace kiln::test

// Registration lets scene files name these classes as a component type. EarlySubRecorder is given
// no order here, so the tests can see it take -100 from its parent; plain Recorder stays at 0.
KILN_REGISTER(kiln::test::EarlyRecorder)
KILN_REGISTER(kiln::test::EarlySubRecorder)
KILN_REGISTER(kiln::test::LateRecorder)
KILN_EXECUTION_ORDER(kiln::test::EarlyRecorder, -100)
KILN_EXECUTION_ORDER(kiln::test::LateRecorder, 50)

namespace kiln::test {
namespace {

using Strings = std::vector<std::string>;

// Turns (type, label) pairs into scene JSON, one root object per pair in the given order. The
// label is both the object's name and the Recorder's label, so it can be recognised in the log.
std::string SceneOf(const std::vector<std::pair<std::string, std::string>>& objects) {
  Json scene = {{"objects", Json::array()}};
  for (auto& [type, label] : objects)
    scene["objects"].push_back({{"name", label}, {"components", {{{"type", type}, {"label", label}}}}});
  return scene.dump();
}

class ExecutionOrderTest : public WorldTest {};

TEST_F(ExecutionOrderTest, StartsFollowTheClassOrderWhateverTheFileOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> objects;
  };
  std::vector<Case> cases = {
      {"early last in the file", {{"LateRecorder", "late"}, {"Recorder", "entry"}, {"EarlyRecorder", "template"}}},
      {"early first in the file", {{"EarlyRecorder", "template"}, {"Recorder", "entry"}, {"LateRecorder", "late"}}},
      {"subclass inherits", {{"Recorder", "entry"}, {"LateRecorder", "late"}, {"EarlySubRecorder", "template"}}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty loop, so objects of the previous scene cannot add to the log.
    // The fixed step is set again after the reset.
    PlayerLoop::ResetAll();
    Time::UseFixedStep(1.0 / 60.0);
    SceneManager::LoadSceneFromJson(Json::parse(SceneOf(c.objects)), "order");
    // Throws away what loading logged, leaving only the entries of the frame that follows.
    TakeLog();
    PlayerLoop::Frame();
    Strings log = TakeLog();
    Strings starts, updates;
    for (auto& l : log) {
      // rfind with position 0 tests for a prefix. The substr offsets are the prefix lengths:
      // "Start late" gives "late".
      if (l.rfind("Start ", 0) == 0) starts.push_back(l.substr(6));
      if (l.rfind("Update ", 0) == 0) updates.push_back(l.substr(7));
    }
    EXPECT_EQ(starts, (Strings{"template", "entry", "late"})) << c.what;
    EXPECT_EQ(updates, (Strings{"template", "entry", "late"})) << c.what;
  }
}

TEST_F(ExecutionOrderTest, EqualOrdersKeepSceneOrderAndLaterStartsKeepTheirPlace) {
  // Labels run b, a so that scene order cannot be mistaken for alphabetical order.
  SceneManager::LoadSceneFromJson(Json::parse(SceneOf({{"Recorder", "b"}, {"Recorder", "a"}})), "order");
  PlayerLoop::Frame();
  TakeLog();
  // An early behaviour that starts later still updates before the others.
  GameObject::Create("late template")->AddComponent<EarlyRecorder>()->label = "t";
  TakeLog();  // its Awake and OnEnable
  PlayerLoop::Frame();
  Strings log = TakeLog();
  // Stops here if the log is short, since the next line indexes four entries.
  ASSERT_GE(log.size(), 4u);
  // The newcomer is started in this frame and updated at its class's place, ahead of two
  // behaviours that were already running.
  EXPECT_EQ((Strings{log[0], log[1], log[2], log[3]}), (Strings{"Start t", "Update t", "Update b", "Update a"}));
  EXPECT_EQ(EarlySubRecorder().executionOrder(), -100);
  EXPECT_EQ(Recorder().executionOrder(), 0);
}

}  // namespace
}  // namespace kiln::test
