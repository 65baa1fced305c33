// The bundled demo game played headless through its autoplay script: loading, the first
// scene, the next scenes, pause and continue, and home; then the saved completion records.
#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "engine/audio/audio_system.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "tests/scene/scene_fixture.h"

namespace VellumTest {
namespace {

using Quorvik::SavedData;
using Vellum::SceneStatusList;

class DemoTest : public SceneTest {
 protected:
  std::string dataFolder() const override { return std::string(KILN_SOURCE_DIR) + "/assets"; }
  void SetUp() override {
    SceneTest::SetUp();
    kiln::AudioSystem::UseNullDevice();
    kiln::ScriptedInput::worldToScreen() = [](kiln::Vector2 w) {
      kiln::Camera* cam = kiln::Camera::main();
      if (!cam) return w;
      kiln::Vector3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
      return kiln::Vector2(s.x, s.y);
    };
  }
  void TearDown() override {
    kiln::ScriptedInput::worldToScreen() = nullptr;
    SceneTest::TearDown();
  }
};

TEST_F(DemoTest, TheAutoplayScriptPlaysLoadingToHome) {
  kiln::ScriptedInput script;
  ASSERT_TRUE(script.LoadFile(std::string(KILN_SOURCE_DIR) + "/assets/autoplay.json"));
  int hook = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.autoplay",
                                       [&] { script.Poll(kiln::Time::timeAsDouble(), kiln::Time::frameCount()); }, -100);
  ASSERT_NE(kiln::SceneManager::LoadSceneNow(0), nullptr);
  std::vector<std::string> sequence = {ActiveName()};
  std::vector<int> pausedFrames;
  int after = 0;
  for (int frame = 0; frame < 3000 && after < 120 && !kiln::Application::quitRequested(); ++frame) {
    Frame();
    if (ActiveName() != sequence.back()) sequence.push_back(ActiveName());
    if (auto* t = Vellum::Template::activeInstance(); t && t->state == Vellum::Template::STAT_PAUSED) pausedFrames.push_back(frame);
    if (script.finished()) ++after;
  }
  kiln::PlayerLoop::RemoveHook(hook);

  EXPECT_EQ(sequence, (std::vector<std::string>{"loading", "garden", "pond", "meadow", "garden"}));
  EXPECT_FALSE(pausedFrames.empty()) << "the pause button paused the meadow";
  ASSERT_TRUE(script.finished());
  for (const char* scene : {"garden", "pond", "meadow"}) {
    EXPECT_TRUE(SceneStatusList::GetSceneStatus(scene, SceneStatusList::COMPLETED)) << scene;
    EXPECT_EQ(SavedData::GetInt(std::string(scene) + "_completed"), 1) << scene;
  }
  EXPECT_EQ(SavedData::GetString("completed_scene_id_1"), "true");
  EXPECT_EQ(SavedData::GetInt("completed_scene_3"), 1);
  EXPECT_EQ(SavedData::GetString("change_frame_scene_id_3").rfind("3,", 0), 0u);
  EXPECT_NE(kiln::GameObject::Find("Quorvik"), nullptr) << "the kit root stays across scenes";
}

}  // namespace
}  // namespace VellumTest
