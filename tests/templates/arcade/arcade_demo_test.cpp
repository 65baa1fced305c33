// The arcade demo scenes played headless through their blocks of the autoplay script:
// each block plays its scene to the end, the scene is recorded as completed and pays what its
// play earned; two plays with one seed are the same frame for frame.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/saved_data.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "scene/coin_wallet.h"
#include "scene/play_obj.h"
#include "tests/scene/demo_fixture.h"

namespace TemplatesTest {
namespace {

using Vellum::SceneStatusList;

class ArcadeDemoTest : public VellumTest::DemoFixture {
 protected:
  struct Play {
    bool finished = false;  // the block played out
    bool left = false;      // and the scene was left
    int coins = 0;          // what the play added to the wallet
    std::string trace;      // positions of the scene's objects every 20 frames
  };
  Play PlayScene(const std::string& scene, uint32_t seed, int maxFrames = 60 * 60) {
    Play p;
    kiln::Random::InitState(seed);
    kiln::ScriptedInput script;
    EXPECT_TRUE(script.Load(Block(scene)));
    EXPECT_TRUE(script.SkipToScene(scene));
    int hook = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.autoplay",
                                         [&] { script.Poll(kiln::Time::timeAsDouble(), kiln::Time::frameCount()); }, -100);
    auto wallet = [] { return Vellum::CoinWallet::instance() ? Vellum::CoinWallet::instance()->Coins() : 0; };
    Open(scene);
    const int before = wallet();
    std::ostringstream trace;
    for (int frame = 0; frame < maxFrames; ++frame) {
      Frame();
      if (ActiveName() != scene) {
        p.left = true;
        break;
      }
      if (frame % 20 == 0) {
        trace << frame << ":";
        for (Vellum::PlayObj* o : kiln::FindObjectsOfType<Vellum::PlayObj>()) {
          kiln::Vector3 w = o->transform()->position();
          trace << " " << o->name() << "(" << w.x << "," << w.y << ")";
        }
        trace << "\n";
      }
    }
    kiln::PlayerLoop::RemoveHook(hook);
    p.finished = script.finished();
    p.coins = wallet() - before;
    p.trace = trace.str();
    return p;
  }
};

TEST_F(ArcadeDemoTest, EachSceneIsPlayedToItsEndByItsBlock) {
  struct Case { const char* scene; int coins; };
  const Case cases[] = {
      {"juice_bar", 3 * 10},   // three perfect orders
      {"mole_garden", 7 * 2},  // seven taps, one of them on the bee
      {"ladybird_cups", 20},   // the right cup
      {"fruit_sorting", 14 * 5},  // every fruit on show sorted right; how many come depends on the draws
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Play p = PlayScene(c.scene, 7);
    EXPECT_TRUE(p.finished) << "the block played out";
    EXPECT_TRUE(p.left) << "the scene ended and led on";
    EXPECT_TRUE(SceneStatusList::GetSceneStatus(c.scene, SceneStatusList::COMPLETED));
    EXPECT_EQ(Quorvik::SavedData::GetInt(std::string(c.scene) + "_completed"), 1);
    EXPECT_EQ(p.coins, c.coins);
  }
}

TEST_F(ArcadeDemoTest, APlayRepeatsWithItsSeed) {
  for (const char* scene : {"juice_bar", "mole_garden", "ladybird_cups", "fruit_sorting"}) {
    SCOPED_TRACE(scene);
    Play a = PlayScene(scene, 11);
    Quorvik::SavedData::Clear();
    Play b = PlayScene(scene, 11);
    EXPECT_FALSE(a.trace.empty());
    EXPECT_EQ(a.trace, b.trace);
  }
}

}  // namespace
}  // namespace TemplatesTest
