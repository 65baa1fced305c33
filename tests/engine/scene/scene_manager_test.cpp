/*
 * Loads the fixture scenes through SceneManager and checks which scene is active, which objects
 * survive and what is logged. LoadSceneNow is finished when it returns, LoadScene takes effect at
 * the end of a frame, and LoadSceneAsync needs both frames and real time, since its read runs on a
 * worker. The fixture reads the build list and then empties the warnings, so tests can count the
 * exact lines their own loads cause. The last test uses the plain world fixture and follows
 * application pause events to a behaviour.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/scene/player_loop.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {
namespace {

// Every test here starts with the build list read but no scene of it loaded, so each loads its own
// starting scene.
class SceneManagerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Application::SetDataPath(std::string(KILN_SOURCE_DIR) + "/tests/engine/scene/fixtures");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a list that
    // was not read.
    ASSERT_TRUE(SceneManager::LoadBuildList());
    // The build list names one file that does not exist: reported at start, once.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("scene 3 \"missing.json\" does not exist"), std::string::npos) << warnings[0];
    warnings.clear();
  }
  // Runs frames until the async operation is done (bounded).
  void RunUntilDone(AsyncOperation& op, int maxFrames = 200) {
    for (int i = 0; i < maxFrames && !op.isDone(); ++i) PlayerLoop::Frame();
  }
};

TEST_F(SceneManagerTest, BuildListNamesScenesByIndex) {
  // The entry whose file is missing still counts and keeps its index, so the scenes after it do
  // not shift.
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 5);
  EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "second");
  EXPECT_EQ(SceneManager::GetBuildIndexByName("first"), 0);
  EXPECT_EQ(SceneManager::GetBuildIndexByName("nope"), -1);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  SceneManager::LoadSceneNow(0);
  auto op = SceneManager::LoadSceneAsync("second");
  ASSERT_NE(op, nullptr);
  // Has to be set before the first frame runs, or the load could activate as soon as its read is
  // done.
  op->allowSceneActivation = false;
  // The sleep gives the worker real time, as frames alone could all pass before the read ends. The
  // bound is 400 rounds of 5 ms, about two seconds.
  for (int i = 0; i < 400 && op->progress() < 0.9f; ++i) {
    PlayerLoop::Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  // Thirty more frames show that the load is held at 0.9 and not just passing through it.
  PlayerLoop::Frames(30);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "first");
  op->allowSceneActivation = true;
  PlayerLoop::Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "second");
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 1);
  // An object of the first scene is gone, so activation replaced that scene instead of adding to
  // it.
  EXPECT_EQ(GameObject::Find("local"), nullptr);
}

TEST_F(SceneManagerTest, KeptObjectSurvivesASceneChangeAndReferencesStay) {
  SceneManager::LoadSceneNow(0);
  GameObject* keeper = GameObject::Find("keeper");
  DontDestroyOnLoad(keeper);
  std::vector<std::string> loaded;
  // Added after the first scene is loaded, so the list holds only the change to the second.
  SceneManager::AddSceneLoaded([&](Scene* s, LoadSceneMode) { loaded.push_back(s->name); });
  PlayerLoop::Frame();
  // Drops what was logged up to here; the log read after the change then holds only what the
  // change caused.
  TakeLog();
  ASSERT_TRUE(SceneManager::LoadScene("second"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "first") << "a load takes effect at the end of the frame";
  PlayerLoop::Frame();
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "second");
  // Compares pointers: the kept object must be the same one, not a fresh object of the same name.
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
  EXPECT_EQ(loaded, (std::vector<std::string>{"second"}));
  std::vector<std::string> log = TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "OnDestroy first"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "OnDestroy keeper"), log.end());
}

TEST_F(SceneManagerTest, PrefabsAreCopiedWithTheirOverrides) {
  SceneManager::LoadSceneNow(1);
  GameObject* a = GameObject::Find("star a");
  GameObject* b = GameObject::Find("star b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 0));
  EXPECT_EQ(b->transform()->localScale(), Vector3(2, 2, 1));
  EXPECT_EQ(a->GetComponent<Recorder>()->value, 5);
  // Children of the prefab come along with the copy.
  EXPECT_NE(a->transform()->Find("glow"), nullptr);
  EXPECT_EQ(GameObject::Find("star"), nullptr) << "the prefab itself is never found";
  EXPECT_EQ(a->scene(), SceneManager::GetActiveScene());
}

TEST_F(SceneManagerTest, BadScenesFailAndTheCurrentSceneStays) {
  SceneManager::LoadSceneNow(0);
  struct Case {
    std::function<bool()> request;
    const char* expect;
  };
  std::vector<Case> cases = {
      {[] { return SceneManager::LoadScene("not in build"); }, "not in the build list"},
      {[] { return SceneManager::LoadScene(42); }, "not in the build list"},
      {[] { return SceneManager::LoadScene("broken"); }, "not valid JSON"},
      {[] { return SceneManager::LoadScene("missing"); }, "not found"},
      {[] { return SceneManager::LoadSceneAsync("broken") != nullptr; }, "not valid JSON"},
  };
  for (auto& c : cases) {
    warnings.clear();
    // The result is not looked at, since the checks are the same whether a request is refused at
    // once or fails later: the first scene stays active and one line is logged.
    c.request();
    // The asynchronous read runs on a worker: give it real time too (bounded).
    for (int i = 0; i < 400 && SceneManager::loading(); ++i) {
      PlayerLoop::Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "first") << c.expect;
    // Exactly one line, so a failure must not be reported again on the frames that follow.
    ASSERT_EQ(warnings.size(), 1u) << c.expect;
    EXPECT_NE(warnings[0].find(c.expect), std::string::npos) << warnings[0];
  }
}

TEST_F(SceneManagerTest, OddSceneLoadsWhatItCanWithOneLinePerProblem) {
  Scene* s = SceneManager::LoadSceneNow(4);
  ASSERT_NE(s, nullptr);
  // The five roots are the objects looked up below by plain name; "child by id" sits under "ok"
  // and is not counted.
  EXPECT_EQ(s->rootCount(), 5);
  EXPECT_EQ(GameObject::Find("ok")->GetComponent<Recorder>()->value, 7);
  // The unknown component is left out and the object stays, with one component remaining.
  EXPECT_EQ(GameObject::Find("unknown class")->components().size(), 1u);
  EXPECT_EQ(GameObject::Find("unknown field")->GetComponent<Recorder>()->label, "uf");
  EXPECT_FALSE(GameObject::Find("broken ref")->GetComponent<Recorder>()->target);
  EXPECT_EQ(GameObject::Find("bad value")->GetComponent<Recorder>()->value, 0);
  EXPECT_EQ(GameObject::Find("ok/child by id")->name, "child by id");
  // The lines are compared by position, so the order of the problems is checked along with their
  // number.
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_NE(warnings[0].find("NoSuchComponent"), std::string::npos);
  EXPECT_NE(warnings[1].find("colour"), std::string::npos);
  EXPECT_NE(warnings[2].find("nobody"), std::string::npos);
  EXPECT_NE(warnings[3].find("many"), std::string::npos);
}

TEST_F(SceneManagerTest, SavedSceneLoadsBackTheSame) {
  SceneManager::LoadSceneNow(0);
  // Changed after loading, so the save has to take the live value and not repeat the scene file.
  GameObject::Find("local")->transform()->set_localPosition({4, 5, 6});
  Json saved = SceneFile::Save(SceneManager::GetActiveScene());
  SceneManager::LoadSceneFromJson(saved, "copy");
  auto* r = GameObject::Find("local")->GetComponent<Recorder>();
  EXPECT_EQ(r->label, "first");
  // The reference must lead to the keeper that is found now, so links between objects are restored
  // along with plain values.
  EXPECT_EQ(r->target.get(), GameObject::Find("keeper"));
  EXPECT_EQ(GameObject::Find("local")->transform()->localPosition(), Vector3(4, 5, 6));
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace kiln::test

namespace kiln::test {
namespace {

struct PauseListener : MonoBehaviour {
  std::vector<bool> pauses;
  void OnApplicationPause(bool p) override { pauses.push_back(p); }
};

TEST_F(WorldTest, PauseReachesBehavioursAlsoAfterTheApplicationIsReset) {
  // The second round repeats the first after both resets. A lost connection would leave the list
  // empty, and a doubled one would give true, true, false, false.
  for (int round = 0; round < 2; ++round) {
    PlayerLoop::ResetAll();
    Application::ResetForTests();
    auto* l = GameObject::Create("l")->AddComponent<PauseListener>();
    PlayerLoop::Frame();
    Application::RaisePause(true);
    Application::RaisePause(false);
    EXPECT_EQ(l->pauses, (std::vector<bool>{true, false})) << "round " << round;
  }
}

}  // namespace
}  // namespace kiln::test
