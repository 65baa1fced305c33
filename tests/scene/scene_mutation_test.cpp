// The demo's scene files with random edits of types and values (seeded, so every run makes
// the same mutants): each mutant loads and plays a few frames with taps, and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "tests/scene/demo_fixture.h"

namespace VellumTest {
namespace {

class SceneMutationTest : public DemoFixture {};

// Every value of the tree, in document order.
void Collect(kiln::Json& j, std::vector<kiln::Json*>& out) {
  out.push_back(&j);
  if (j.is_structured())
    for (auto& child : j) Collect(child, out);
}

// A value of another type or an extreme value in place of `v`.
kiln::Json Replacement(std::mt19937& rng) {
  static const kiln::Json kinds[] = {
      nullptr, true, 0, -1, 7, 4294967297.0, 1e308, -1e308, 1e-320, "nan", "inf", "", "CLICK", "x",
      "prefab:scenes/garden.json", kiln::Json::array(), kiln::Json::array({1e300, "a"}), kiln::Json::object(),
      kiln::Json{{"id", "nobody"}}, kiln::Json{{"type", 5}}};
  return kinds[rng() % std::size(kinds)];
}

void Mutate(kiln::Json& scene, std::mt19937& rng) {
  int edits = 1 + int(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    std::vector<kiln::Json*> values;
    Collect(scene, values);
    kiln::Json* target = values[1 + rng() % (values.size() - 1)];
    switch (rng() % 4) {
      case 0: *target = Replacement(rng); break;
      case 1:  // drop a key or an element
        if (target->is_object() && !target->empty()) target->erase(std::next(target->begin(), rng() % target->size()));
        else if (target->is_array() && !target->empty()) target->erase(rng() % target->size());
        break;
      case 2:  // repeat an element (two transforms, two ids ...)
        if (target->is_array() && !target->empty()) target->push_back((*target)[rng() % target->size()]);
        break;
      default:  // a number moved far off
        if (target->is_number()) *target = target->get<double>() * (rng() % 2 ? 1e30 : -1e7);
        else *target = Replacement(rng);
    }
  }
}

TEST_F(SceneMutationTest, EveryMutantOfTheDemoScenesLoadsAndPlays) {
  kiln::AudioSystem::UseNullDevice();
  std::mt19937 rng(20240611);  // no engine-wide random source yet: a fixed seed keeps the mutants the same
  constexpr int kMutantsPerScene = 25;
  int played = 0;
  for (const char* name : {"loading", "garden", "pond", "meadow"}) {
    std::string text;
    ASSERT_TRUE(kiln::ReadFile(dataFolder() + "/scenes/" + name + ".json", text));
    const kiln::Json original = kiln::Json::parse(text);
    for (int m = 0; m < kMutantsPerScene; ++m) {
      kiln::Json mutant = original;
      Mutate(mutant, rng);
      SCOPED_TRACE(std::string(name) + " mutant " + std::to_string(m) + ": " + mutant.dump().substr(0, 200));
      kiln::SceneManager::LoadSceneFromJson(mutant, name, kiln::SceneManager::GetBuildIndexByName(name));
      for (int f = 0; f < 20; ++f) {
        if (f % 5 == 2) {
          kiln::Vector2 p{float(rng() % 1024), float(rng() % 768)};
          kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(p));
          kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(p));
        }
        Frame();
      }
      ++played;
    }
  }
  EXPECT_EQ(played, 4 * kMutantsPerScene);
}

}  // namespace
}  // namespace VellumTest
