// The demo road's motion scenes played headless through their blocks of the bundled autoplay
// script under a fixed seed: the river runner, the flight over the meadow and the bubbles.
// Each plays to its end, completes and leaves, and pays what its block collected.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "core/saved_data.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics2d.h"
#include "engine/input/event_system.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "scene/scene_status_list.h"
#include "templates/arcade/moving_tap/template37.h"
#include "templates/arcade/moving_tap/template37_road_object.h"
#include "templates/arcade/side_runner/template26_road_object.h"
#include "templates/arcade/side_runner/template26.h"
#include "templates/arcade/side_runner/template26_player.h"
#include "templates/arcade/template50.h"
#include "templates/arcade/template50_player.h"
#include "templates/arcade/template50_road_object.h"
#include "tests/scene/demo_fixture.h"

namespace TemplatesTest {
namespace {

using Quorvik::SavedData;
using Vellum::SceneStatusList;
using Vellum::Template;

// The blocks are timed against the objects this seed brings out. With another seed the same taps
// would meet other objects, and the blocks would have to be written again.
constexpr uint32_t kSeed = 2020;

class MotionDemoTest : public VellumTest::DemoFixture {
 protected:
  void TearDown() override {
    // The hook sits in the global player loop, so it is taken out before the fixture goes down;
    // left in, it would go on feeding the script into later tests.
    kiln::PlayerLoop::RemoveHook(hook_);
    DemoFixture::TearDown();
  }

  // What one run showed. The defaults describe a scene that never completed and was never left, so
  // a run that hits the frame limit fails the checks on them.
  struct Played {
    bool blockFinished = false;
    bool left = false;        // another scene became active
    int completedAt = -1;     // frame of STAT_COMPLETED
    // Sums of single changes, not a difference between start and end: 3, 2, 3 lives give one lost
    // and one regained.
    int livesLost = 0, livesRegained = 0;
  };
  // Opens `scene` with the fixed seed and plays its block of the bundled script until the
  // block is over and the scene has been left (at most `maxFrames`).
  Played Play(const std::string& scene, const std::function<int()>& lives, int maxFrames = 2400) {
    script_ = std::make_shared<kiln::ScriptedInput>();
    nlohmann::ordered_json block = Block(scene);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_GT(block.size(), 1u) << "the bundled script has a block for " << scene;
    EXPECT_TRUE(script_->Load(block));
    EXPECT_TRUE(script_->SkipToScene(scene));
    // The script is polled in the loop's input stage with the game's own time and frame count, so
    // its taps arrive like a player's. The hook holds its own shared pointer, which keeps the
    // script alive as long as the hook.
    hook_ = kiln::PlayerLoop::AddHook(kiln::PlayerLoop::Stage::Input, "test.autoplay",
                                      [s = script_] { s->Poll(kiln::Time::timeAsDouble(), kiln::Time::frameCount()); }, -100);
    // Reached along the road: the map scene first, whose game manager and bars are kept.
    Open("garden");
    // Seeded after the map scene is open, so random numbers drawn there cannot shift the sequence
    // the played scene gets.
    kiln::Random::InitState(kSeed);
    Open(scene);
    Played r;
    // `lives` may be empty; the changes are then simply not counted.
    int last = lives ? lives() : 0;
    const bool trace = std::getenv("MOTION_TRACE") != nullptr;
    for (int f = 0; f < maxFrames; ++f) {
      Frame();
      // Checked right after the frame and before anything else is read. Otherwise the hearts or
      // lives that vanish with the scene would be counted as lost.
      if (ActiveName() != scene) {
        r.left = true;
        break;
      }
      // Keeps the first frame in which the state is seen, since the scene may stay completed for
      // many frames.
      if (auto* t = Template::activeInstance(); t && t->state == Template::STAT_COMPLETED && r.completedAt < 0) r.completedAt = f;
      if (trace) {
        TraceSpawns(f);
        static int coins = 0;
        // The new sum is stored while it is printed, so a line appears only when the coins change.
        if (SavedData::GetInt("coins") != coins) std::printf("frame %d coins %d\n", f, coins = SavedData::GetInt("coins"));
      }
      if (lives) {
        // Compared frame by frame. A loss and a gain within the same frame would cancel out and go
        // unseen.
        int now = lives();
        if (now < last) r.livesLost += last - now;
        if (now > last) r.livesRegained += now - last;
        if (trace && now != last) std::printf("frame %d lives %d\n", f, now);
        last = now;
      }
    }
    // The loop ends when the scene is left or at `maxFrames` (2400 frames are 40 s), whatever the
    // script has done. Whether the block was played through is therefore reported on its own.
    r.blockFinished = script_->finished();
    return r;
  }

  // MOTION_TRACE=1: every new object with its frame, lane or start and kind (for writing blocks).
  void TraceSpawns(int f) {
    // The casts pick the branch for the running template; with no active template all of them give
    // null and nothing is printed.
    if (auto* t = dynamic_cast<Vellum::Template37*>(Template::activeInstance())) {
      for (auto& ref : t->roadObjects)
        if (auto* o = ref.get(); o && seen_.insert(o).second)
          std::printf("frame %d t %.2f %s start %.1f %.1f\n", f, f / 60.0, o->gameObject()->name.c_str(), o->startPosition.x,
                      o->startPosition.y);
    }
    if (auto* t = dynamic_cast<Vellum::Template26*>(Template::activeInstance())) {
      for (auto& ref : t->roadObjects)
        if (auto* o = ref.get(); o && seen_.insert(o).second)
          std::printf("frame %d t %.2f %s\n", f, f / 60.0, o->correctObject ? "flower" : "bee");
      // Twice a second, the player, the objects and the continue button, to see why a tap of the
      // script does not get through.
      if (f % 30 == 0)
        if (auto* p = kiln::FindObjectOfType<Vellum::Template26Player>()) {
          std::printf("frame %d state %d player %d at %.2f %.2f objects", f, t->state, p->state, p->transform()->position().x,
                      p->transform()->position().y);
          for (auto& ref : t->roadObjects)
            if (auto* o = ref.get()) std::printf(" (%.2f %.2f %d)", o->transform()->position().x, o->transform()->position().y, o->state);
          std::printf("\n");
          if (auto* c = t->btnContinue.get())
            std::printf("continue enabled %d active %d input %d hit %s\n", c->enabled(), c->gameObject()->activeInHierarchy(), c->inputAllowed,
                        kiln::Physics2D::OverlapPoint({0, 0}) ? kiln::Physics2D::OverlapPoint({0, 0})->gameObject()->name.c_str() : "-");
          // Whatever lies under the middle of the screen, with its sorting order and collider box.
          // An object without a PlayObj prints -1, one without a collider an empty box.
          for (auto& h : kiln::EventSystem::RaycastAll({512, 384}))
            if (h.gameObject) {
              auto* po = h.gameObject->GetComponent<Vellum::PlayObj>();
              auto* col = h.gameObject->GetComponent<kiln::Collider2D>();
              kiln::Bounds b = col ? col->bounds() : kiln::Bounds{};
              std::printf("  hit %s order %d playobj %d at %.2f %.2f bounds %.2f %.2f size %.2f %.2f\n", h.gameObject->name.c_str(), h.sortingOrder,
                          po ? (int)po->enabled() : -1, h.gameObject->transform()->position().x, h.gameObject->transform()->position().y,
                          b.center.x, b.center.y, b.size().x, b.size().y);
            }
        }
    }
    if (auto* t = dynamic_cast<Quorvik::Template50*>(Template::activeInstance())) {
      // The addresses present in this frame, needed below to forget objects that are gone.
      std::set<const void*> now;
      for (auto& ref : t->roadObjects)
        if (auto* o = ref.get()) {
          now.insert(o);
          // These objects are reported when they are first found below y = 4.5, not when they are
          // made, so the printed place is one where they have come into play.
          if (!seen_.count(o) && o->transform()->position().y < 4.5f)
            std::printf("frame %d t %.2f lane %d %s x %.2f y %.2f\n", f, f / 60.0, o->lane,
                        o->correctObject ? "correct" : "wrong", o->transform()->position().x, o->transform()->position().y);
          if (o->transform()->position().y < 4.5f) seen_.insert(o);
        }
      // A new object can be given the address of a destroyed one. Without this it would count as
      // seen already and never be printed.
      std::erase_if(seen_, [&](const void* o) { return !now.count(o); });
    }
  }
  // Addresses used only for comparing; they are never followed, so it does not matter if the
  // object is gone.
  std::set<const void*> seen_;
  std::shared_ptr<kiln::ScriptedInput> script_;
  int hook_ = -1;
};

// Counts what the player can see: a tagged object whose sprite is switched off, or which is
// inactive itself or through a parent, is not a life shown.
int LivesShown() {
  int n = 0;
  for (kiln::GameObject* go : kiln::GameObject::FindGameObjectsWithTag("Live"))
    if (auto* r = go->GetComponent<kiln::SpriteRenderer>(); r && r->enabled() && go->activeInHierarchy()) ++n;
  return n;
}

TEST_F(MotionDemoTest, TheRiverRunnerLosesALifeRegainsOneAndEndsByTime) {
  Played r = Play("river", LivesShown);
  EXPECT_TRUE(r.blockFinished);
  // The frame starts at -1, so 0 or more means that STAT_COMPLETED was seen while the scene was
  // still active.
  EXPECT_GE(r.completedAt, 0) << "the game time ran out";
  EXPECT_TRUE(r.left) << "the scene led on";
  // A lower bound, because the river may cost more than the one life this test is about.
  EXPECT_GE(r.livesLost, 1);
  EXPECT_GE(r.livesRegained, 1);
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("river", SceneStatusList::COMPLETED));
  EXPECT_EQ(SavedData::GetInt("river_completed"), 1);
  EXPECT_GT(SavedData::GetInt("coins"), 0) << "caught flowers paid";
}

TEST_F(MotionDemoTest, TheFlightJumpsPausesAndEndsWhenTheTimeIsUpAndTheSkyIsEmpty) {
  Played r = Play("flight", LivesShown);
  EXPECT_TRUE(r.blockFinished);
  EXPECT_GE(r.completedAt, 0);
  EXPECT_TRUE(r.left);
  // Both a loss and a gain must occur, so a flight that touches nothing fails even if it reaches
  // its end.
  EXPECT_GE(r.livesLost, 1);
  EXPECT_GE(r.livesRegained, 1);
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("flight", SceneStatusList::COMPLETED));
  EXPECT_GT(SavedData::GetInt("coins"), 0);
}

TEST_F(MotionDemoTest, TheBubblesArePoppedAndTheTimeBarEndsTheScene) {
  // The hearts of this scene are found by name and not by tag. One that is missing or inactive
  // counts as lost.
  auto hearts = [] {
    int n = 0;
    for (const char* name : {"heart 1", "heart 2", "heart 3"})
      if (kiln::GameObject* go = kiln::GameObject::Find(name); go && go->activeInHierarchy()) ++n;
    return n;
  };
  Played r = Play("bubbles", hearts);
  EXPECT_TRUE(r.blockFinished);
  EXPECT_GE(r.completedAt, 0);
  EXPECT_TRUE(r.left);
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("bubbles", SceneStatusList::COMPLETED));
  // Exact, unlike in the other two scenes: a second life lost would mean that a tap met the wrong
  // object.
  EXPECT_EQ(r.livesLost, 1) << "the tapped bee";
  // 5 x 5 = 25 also shows that neither the bee nor the map scene opened before it added any coins.
  EXPECT_EQ(SavedData::GetInt("coins"), 5 * 5) << "five popped bubbles, 5 coins each";
}

}  // namespace
}  // namespace TemplatesTest
