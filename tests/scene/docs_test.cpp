// The examples of docs/scenes.md load: every json block is a build list, a scene (loaded with
// the demo's assets, without one warning) or an autoplay script.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/json.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/core/fixture.h"

namespace {

// Feeds each fenced json example of the guide to the loader that its top-level key selects, so an
// example that stops loading fails here. JsonBlocks collects the text between fences, and the test
// parses and loads the blocks in document order. A fence counts only when it is the whole line,
// and a block without a closing fence is dropped.
std::vector<std::string> JsonBlocks(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> blocks;
  std::string line, block;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside && line == "```json") {
      inside = true;
      block.clear();
    } else if (inside && line == "```") {
      inside = false;
      blocks.push_back(block);
    } else if (inside) {
      block += line + "\n";
    }
  }
  return blocks;
}

class DocsTest : public kiln::test::WorldTest {};

TEST_F(DocsTest, EveryExampleOfTheSceneGuideLoads) {
  kiln::Application::SetDataPath(KILN_SOURCE_DIR "/assets");
  auto blocks = JsonBlocks(KILN_SOURCE_DIR "/docs/scenes.md");
  ASSERT_GE(blocks.size(), 4u);
  int scenes = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE("json block " + std::to_string(i + 1));
    kiln::Json j = kiln::Json::parse(blocks[i], nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << blocks[i];
    // Cleared for each block, so a warning is reported under the block that raised it.
    warnings.clear();
    if (j.contains("scenes")) {
      ASSERT_TRUE(j["scenes"].is_array());
      for (const auto& s : j["scenes"]) EXPECT_TRUE(s.is_string());
    } else if (j.contains("objects")) {
      ++scenes;
      EXPECT_NE(kiln::SceneManager::LoadSceneFromJson(j, "docs_example"), nullptr);
      // Runs one frame, so warnings from the first update count as well as those from loading.
      kiln::PlayerLoop::Frame();
    } else {
      kiln::ScriptedInput script;
      EXPECT_TRUE(script.Load(j));
      // Equal sizes show that no event was dropped while loading.
      EXPECT_EQ(script.size(), j["events"].size());
    }
    for (const std::string& w : warnings) ADD_FAILURE() << w;
  }
  EXPECT_GE(scenes, 2);
}

}  // namespace
