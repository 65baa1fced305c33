// Scene files of every hostile kind load what they can, with one line per problem, and never
// crash, hang or recurse without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/scene/player_loop.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/core/fixture.h"

namespace kiln::test {
namespace {

// Feeds scene texts to the loader as already parsed values and checks the logged lines and what
// was still built; the file-reading tests below go through SceneFile and the build list instead.
class HostileSceneTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Application::SetDataPath(std::string(KILN_SOURCE_DIR) + "/tests/engine/scene/fixtures");
  }
  // The text becomes a Json value here, so these cases never touch the file reader. Two frames
  // follow the load, so a crash or hang in the new objects' first frames also fails the test.
  Scene* Load(const std::string& text) {
    Json j = Json::parse(text);
    Scene* s = SceneManager::LoadSceneFromJson(j, "hostile");
    PlayerLoop::Frames(2);
    return s;
  }
  // Matches part of any line gathered since `warnings` was last emptied, so a loop over cases has
  // to clear it first or an old line could satisfy a new case.
  bool Logged(const std::string& part) const {
    for (const auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(HostileSceneTest, ValuesOfTheWrongTypeKeepTheirDefaultWithThePath) {
  struct Case {
    const char* scene;
    const char* expect;
  };
  // The numbers are valid JSON that fits a double: 1e308 is beyond the largest float (about
  // 3.4e38) and would turn infinite in a Vector3. JSON has no literal for nan or inf, so those
  // arrive as texts.
  std::vector<Case> cases = {
      {R"({"objects": [{"name": {"a": 1}}]})", "objects[0].name: expected a text"},
      {R"({"objects": [{"name": "n", "tag": [1]}]})", "objects[0].tag: expected a text"},
      {R"({"objects": [{"id": "a", "components": [{"type": "Recorder"}]},
                       {"name": "n", "components": [{"type": "Recorder",
                        "other": {"id": "a", "component": "Recorder", "index": "first"}}]}]})", "index: expected a number"},
      {R"({"objects": [{"name": "n", "position": [1e308, 0, 0]}]})", "position: expected a finite number"},
      {R"({"objects": [{"name": "n", "position": ["nan", "inf", 0]}]})", "position: expected a finite number"},
      {R"({"objects": [{"name": "n", "components": [{"type": "Recorder", "value": 1e300}]}]})", "value: number out of range"},
  };
  for (const Case& c : cases) {
    warnings.clear();
    Scene* s = Load(c.scene);
    ASSERT_NE(s, nullptr) << c.scene;
    EXPECT_TRUE(Logged(c.expect)) << c.scene << "\n" << (warnings.empty() ? "" : warnings[0]);
    // Checked for each case, including those without a position: a refused vector must leave the
    // whole default, not the components that were readable.
    for (GameObject* go : s->GetRootGameObjects()) EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
  }
  // The last case's object is still there: a bad field costs only that field, not its object.
  EXPECT_NE(GameObject::Find("n"), nullptr);
}

TEST_F(HostileSceneTest, APrefabThatContainsItselfIsRefusedWithOneLine) {
  for (const char* path : {"prefabs/self.json", "prefabs/ping.json", "prefabs/mirror.json"}) {
    warnings.clear();
    // Each path starts without the prefabs of the round before, so its own load has to detect the
    // cycle.
    Prefabs::Clear();
    // The quotes around the path belong to the raw strings: the first ends in an opening quote and
    // the last begins with the closing one.
    Load(std::string(R"({"objects": [{"prefab": ")") + path + R"("}]})");
    EXPECT_TRUE(Logged("contains itself")) << path;
  }
}

TEST_F(HostileSceneTest, ASecondTransformOnOneObjectIsIgnored) {
  Scene* s = Load(R"({"objects": [{"name": "t", "components": [{"type": "Transform"}, {"type": "Transform"}]}]})");
  EXPECT_TRUE(Logged("a second transform component on one object is ignored"));
  EXPECT_EQ(s->rootCount(), 1);
}

TEST_F(HostileSceneTest, DeepNestingIsCutWithOneLine) {
  std::string text = R"({"objects": [)";
  // Each level opens an object and its children array, closed in the next loop by "]}". With the
  // outer pair that makes 302 nested brackets, which still parse, while the 150 object levels
  // exceed the loader's 100.
  for (int i = 0; i < 150; ++i) text += R"({"name": "d", "children": [)";
  for (int i = 0; i < 150; ++i) text += "]}";
  text += "]}";
  Load(text);
  EXPECT_TRUE(Logged("nested deeper than 100 levels"));

  // Far deeper than that is refused as text, before any value is built.
  std::string deep = std::string(200000, '[') + std::string(200000, ']');
  auto path = std::filesystem::temp_directory_path() / ("kiln_deep_" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary, closed and flushed at the end of this statement, so the file is
  // complete before Read opens it.
  std::ofstream(path) << deep;
  Json out;
  EXPECT_FALSE(SceneFile::Read(path.string(), out));
  EXPECT_TRUE(Logged("nested too deep"));
  std::filesystem::remove(path);
}

TEST_F(HostileSceneTest, SyntaxErrorsSayFileLineAndColumn) {
  auto dir = std::filesystem::temp_directory_path() / ("kiln_syntax_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "bad.json") << "{\n  \"objects\": [\n    {\"name\": \"x\",}\n  ]\n}\n";
  std::ofstream(dir / "build.json") << "{\"scenes\": [\"bad.json\",]\n";
  Application::SetDataPath(dir.string());
  Json out;
  EXPECT_FALSE(SceneFile::Read("bad.json", out));
  EXPECT_TRUE(Logged("\"bad.json\" is not valid JSON (line 3, column 18)")) << (warnings.empty() ? "" : warnings.back());
  EXPECT_FALSE(SceneManager::LoadBuildList());
  EXPECT_TRUE(Logged("build list \"build.json\" is not valid JSON (line 1, column 24)")) << warnings.back();
  std::filesystem::remove_all(dir);
}

TEST_F(HostileSceneTest, ManyRootsUnloadInLinearTime) {
  // Two hundred thousand roots took seconds when each removal scanned the whole list.
  Scene* s = World::CreateScene("many");
  World::BeginCreation(s);
  for (int i = 0; i < 200000; ++i) World::NewObject("r");
  World::EndCreation();
  GameObject* holder = GameObject::Create("holder");
  std::vector<GameObject*> last;
  // Walks a copy, because SetParent takes objects out of the scene's root list while the loop
  // runs.
  for (GameObject* go : s->GetRootGameObjects()) last.push_back(go);
  // There are 200001 roots with the holder, so this starts at index 199000 and covers 1001 of
  // them. The holder is among them and skipped, which leaves the 1000 children expected below.
  for (size_t i = last.size() - 1001; i < last.size(); ++i)
    if (last[i] != holder) last[i]->transform()->SetParent(holder->transform(), false);
  EXPECT_EQ(holder->transform()->childCount(), 1000);
  World::UnloadScene(s);
  EXPECT_EQ(GameObject::Find("r"), nullptr);
}

}  // namespace
}  // namespace kiln::test
