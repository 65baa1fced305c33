#pragma once
// The kit in a world, as the player runs it: the first scene holds the kit root (object
// "Quorvik"), loaded before the player loop has run a frame; the loop wires the application's
// pause and quit events to the world on its first frame. The configuration servers are closed
// ports and there is no packed copy, so nothing leaves the machine.
#include <string>
#include <vector>

#include "core/app_config.h"
#include "core/quorvik_root.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "tests/core/kit/kit_fixture.h"

namespace QuorvikTest {

class KitWorldTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Quorvik::AppConfig::packed_config_path = root + "/no_packed_copy";
    Quorvik::AppConfigEndpoints closed;
    closed.config_url_1 = closed.config_url_2 = "http://127.0.0.1:1/";
    Quorvik::AppConfig::endpoints_override = closed;
    Quorvik::QuorvikRoot::step_listener = [this](const std::string& step) { steps.push_back(step); };
  }
  // A scene with the kit root (and its "AdOverlay" child when asked) and one other object.
  kiln::Scene* LoadScene(const std::string& name, bool with_overlay = false) {
    kiln::Json root_object = {{"name", "Quorvik"}, {"components", kiln::Json::array({{{"type", "Quorvik"}}})}};
    if (with_overlay) root_object["children"] = kiln::Json::array({{{"name", "AdOverlay"}}});
    kiln::Json scene = {{"objects", kiln::Json::array({root_object, {{"name", "other"}}})}};
    return kiln::SceneManager::LoadSceneFromJson(scene, name);
  }
  // The root's steps heard since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(steps);
    return out;
  }
  std::vector<std::string> steps;
};

}  // namespace QuorvikTest
