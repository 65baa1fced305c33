// Tests that play the bundled demo game: its assets as the data folder, silent audio, "world"
// points of scripts through the main camera, the blocks of the bundled road script, and no
// network (the kit takes its packed configuration at once, whatever the resolver does).
#pragma once

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "tests/scene/scene_fixture.h"

namespace VellumTest {

class DemoFixture : public SceneTest {
 protected:
  std::string dataFolder() const override { return std::string(KILN_SOURCE_DIR) + "/assets"; }
  void SetUp() override {
    SceneTest::SetUp();
    kiln::AudioSystem::UseNullDevice();
    // No name lookups of the kit's servers: offline, the configuration chain reaches its packed
    // copy in the first frame, so the ads and services it starts do not wait on the resolver.
    kiln::Application::SetInternetReachable(false);
    kiln::ScriptedInput::worldToScreen() = [](kiln::Vector2 w) {
      kiln::Camera* cam = kiln::Camera::main();
      if (!cam) return w;
      kiln::Vector3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
      return kiln::Vector2(s.x, s.y);
    };
  }
  void TearDown() override {
    kiln::ScriptedInput::worldToScreen() = nullptr;
    kiln::Application::SetInternetReachable(true);
    SceneTest::TearDown();
  }
  // The entries of the bundled road script from each anchor of `scene` up to the next anchor
  // (empty when the road has no block for it).
  static nlohmann::ordered_json Block(const std::string& scene) {
    std::ifstream in(std::string(KILN_SOURCE_DIR) + "/assets/autoplay.json");
    nlohmann::ordered_json all = nlohmann::ordered_json::parse(in, nullptr, false);
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    if (!all.is_object() || !all.contains("events") || !all["events"].is_array()) return out;
    bool inside = false;
    for (const auto& e : all["events"]) {
      if (e.value("type", "") == "scene") inside = e.value("name", "") == scene;
      if (inside) out.push_back(e);
    }
    return out;
  }
};

}  // namespace VellumTest
