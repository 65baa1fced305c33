// The shell game: the choice of swap partners, seeded shuffles, swap timing and turn directions,
// swaps of cups whose drawn place differs from their base (an animation offset), taps outside
// the pick phase, the right pick (pay, target shown, won) and the wrong one (freeze, reload).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/texture2d.h"
#include "engine/scene/scene_manager.h"
#include "templates/arcade/shell_game/template46.h"
#include "templates/arcade/shell_game/template46_play_cup.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::PlayObj;
using Vellum::Template;
using Vellum::Template46;
using Vellum::Template46PlayCup;
using Vellum::Template46PlayTarget;
using VellumTest::RecordingSlots;

// The settings of one game. As with other designated initializers, the tests must name the fields
// in the order declared here.
struct Game {
  int cups = 3;
  int shuffles = 3;
  bool randomTarget = false;
  int marked = 1;                  // the editor's target cup (without randomTarget)
  kiln::Vector3 animOffset;        // what each cup's animation adds to its drawn place
};

// Build makes the cups, the target and the template on the camera; PlayShuffles then runs the game
// to the pick phase and records each swap on the way. Pick tests look up the right cup with
// Correct after the shuffling, as the swaps move it, and tap it or another one.
class ShellGameTest : public VellumTest::ObjectsTest {
 protected:
  Template46* Build(const Game& s, uint32_t seed = 3) {
    kiln::PlayerLoop::ResetAll();
    // Seeded before the template starts, so cups, swaps and a drawn target depend on the seed
    // alone.
    kiln::Random::InitState(seed);
    MainCamera();
    rewards = FakeRewards::Make();
    cups.clear();
    // The recording slots are attached only when there is an offset for them to add; otherwise the
    // cups are drawn at their base.
    bool slots = s.animOffset.magnitude() > 0;
    for (int i = 0; i < s.cups; ++i) {
      // Cups stand 2 units apart from x -2 on, and their boxes are 1 wide, so a tap at a cup's
      // centre hits that cup alone.
      float x = -2 + 2.f * i;
      PlayObj* p = Obj("cup" + std::to_string(i), [&](PlayObj& p) {
        p.transform()->set_position({x, 0, 0});
        // Above the target's 1, so a cup is drawn over the target.
        p.GetComponent<kiln::SpriteRenderer>()->sortingOrder = 2;
        p.gameObject()->AddComponent<kiln::BoxCollider2D>()->set_size({1, 1});
        auto* c = p.gameObject()->AddComponent<Template46PlayCup>();
        c->correct_cup = i == s.marked;
        c->coinsValue = 5;
        c->expValue = 2;
      }, slots);
      if (slots) p->GetComponent<RecordingSlots>()->delta.position = s.animOffset;
      cups.push_back(p->GetComponent<Template46PlayCup>());
    }
    PlayObj* tp = Obj("target", [&](PlayObj& p) {
      p.GetComponent<kiln::SpriteRenderer>()->sortingOrder = 1;
      p.gameObject()->AddComponent<Template46PlayTarget>()->height = 1;
    });
    target = tp->GetComponent<Template46PlayTarget>();
    kiln::GameObject* go = kiln::Camera::main()->gameObject();
    // Off until the target, the number of shuffles and the speed are set, so the game starts with
    // them.
    go->SetActive(false);
    go->AddComponent<kiln::AudioSource>();
    auto* t = go->AddComponent<Template46>();
    t->target.reset(target);
    t->how_many_times_shuffle = s.shuffles;
    t->cup_speed = 10;
    t->random_target_position = s.randomTarget;
    go->SetActive(true);
    // A wrong pick reloads the active scene by build index: one of the fixtures' build list.
    kiln::Scene* scene = kiln::SceneManager::GetActiveScene();
    scene->name = "second";
    scene->buildIndex = kiln::SceneManager::GetBuildIndexByName("second");
    Frame();
    return t;
  }
  static kiln::Vector2 Screen(kiln::Vector3 w) { return {512 + 100 * w.x, 384 + 100 * w.y}; }
  void Tap(Template46PlayCup* c) {
    // Read at the time of the tap, since the swaps move the cups.
    kiln::Vector2 s = Screen(c->transform()->position());
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(s));
    Frame();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(s));
    Frame();
  }
  // The swaps as (first, second, turn) until the pick phase.
  struct Swap {
    int a, b, d;
    // Positive while the swap runs and negative once it is over; PlayShuffles makes it positive
    // again before it returns.
    int frames;
    // The frame count is left out, so two runs are equal when the same cups swap with the same
    // turns.
    bool operator==(const Swap& o) const { return a == o.a && b == o.b && d == o.d; }
  };
  // Steps frame by frame and returns the swaps seen. If max runs out first, it returns what it
  // has, so a caller that depends on the pick phase has to check the state.
  std::vector<Swap> PlayShuffles(Template46* t, int max = 2000) {
    std::vector<Swap> out;
    for (int i = 0; i < max && t->shuffle_state != Template46::STAT_TARGET_HIDDEN; ++i) {
      if (t->shuffle_state == Template46::STAT_SHUFLING) {
        // True on the first frame of a swap: nothing is recorded yet, or the last record was
        // closed with a negative count.
        if (out.empty() || out.back().frames < 0) {
          Template46PlayCup* a = t->cups[t->random_cup].get();
          // The turn is read from the angle of the first cup before and after one frame: growing
          // is 1, otherwise -1. That frame is already counted, so the continue skips the Frame at
          // the end of the loop.
          float before = a->angle;
          Frame();
          out.push_back({t->random_cup, t->random_cup2, a->angle > before ? 1 : -1, 1});
          continue;
        }
        ++out.back().frames;
      } else if (!out.empty() && out.back().frames > 0) {
        out.back().frames = -out.back().frames;  // that swap is over
      }
      Frame();
    }
    // The last swap may go straight to the pick phase and never be negated, hence the absolute
    // value for all.
    for (Swap& s : out) s.frames = std::abs(s.frames);
    return out;
  }
  // The index is into the template's own list, and -1 means that no cup is marked.
  int Correct(Template46* t) const {
    for (size_t i = 0; i < t->cups.size(); ++i)
      if (t->cups[i]->correct_cup) return static_cast<int>(i);
    return -1;
  }
  std::vector<Template46PlayCup*> cups;
  Template46PlayTarget* target = nullptr;
  FakeRewards* rewards = nullptr;
};

TEST_F(ShellGameTest, TheSecondCupIsTheLowestCandidateWithoutThePreviousPair) {
  struct Case { const char* name; int cups, cup1, last, last2; std::vector<int> allowed; };
  // Traced for cup 0 of three after the pair 0 and 1: the candidates are 1 and 2, the previous
  // partner 1 drops out, and 2 is left. With five cups after 3 and 4, cup 0 may get 1 or 2.
  const Case cases[] = {
      {"two cups: the other one", 2, 0, 0, 0, {1}},
      {"two cups, from the second", 2, 1, 0, 0, {0}},
      {"three cups: the lowest other", 3, 2, 0, 1, {0}},
      {"three cups: the previous partner is left out", 3, 0, 0, 1, {2}},
      {"three cups: also when it was the second of the pair", 3, 1, 0, 1, {2}},
      {"five cups: drawn among all but the two highest candidates", 5, 0, 3, 4, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template46* t = Build({.cups = c.cups, .marked = 0});
    t->last_cup = c.last;
    t->last_cup2 = c.last2;
    // Repeated because the choice may be random; each result has to be an allowed one.
    for (int k = 0; k < 20; ++k) {
      int got = t->RandomSecondCup(c.cup1);
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), got), c.allowed.end()) << got;
    }
  }
}

TEST_F(ShellGameTest, ShufflesRepeatWithTheSeedAndTheLastMovesTheTarget) {
  auto play = [&](uint32_t seed) {
    Template46* t = Build({}, seed);
    return std::make_pair(PlayShuffles(t), Correct(t));
  };
  auto [swaps, correct] = play(21);
  ASSERT_EQ(swaps.size(), 3u);
  EXPECT_EQ(swaps, play(21).first);
  // Turns by the parity of the swaps left (2, 1, 0): +1, -1, +1.
  EXPECT_EQ(swaps[0].d, 1);
  EXPECT_EQ(swaps[1].d, -1);
  EXPECT_EQ(swaps[2].d, 1);
  EXPECT_EQ(swaps[2].a, 1) << "the last swap starts from the target cup (the editor's second)";
  for (size_t i = 1; i < swaps.size(); ++i)
    EXPECT_FALSE(swaps[i].a == swaps[i - 1].a && swaps[i].b == swaps[i - 1].b) << "no pair twice in a row";
  // cup_speed 10: 180 degrees at 200 degrees a second, 0.9 s.
  for (const Swap& s : swaps) EXPECT_NEAR(s.frames, 54, 2);
  (void)correct;
}

TEST_F(ShellGameTest, AnAnimationOffsetDoesNotKeepTheCupsCircling) {
  Template46* t = Build({.animOffset = {0, 0.05f, 0}});
  // Three swaps need about 162 frames, so 600 is ample. If the cups circled without end, the limit
  // would stop the loop and the checks would fail instead of hanging.
  std::vector<Swap> swaps = PlayShuffles(t, 600);
  EXPECT_EQ(swaps.size(), 3u);
  EXPECT_EQ(t->shuffle_state, Template46::STAT_TARGET_HIDDEN);
}

TEST_F(ShellGameTest, TapsCountOnlyInThePickPhase) {
  Template46* t = Build({});
  // Far fewer than the 54 frames of a swap, so the taps below fall into a running one.
  Frames(10);
  ASSERT_EQ(t->shuffle_state, Template46::STAT_SHUFLING);
  // Cup 0 is a wrong one and cup 1 the marked one, so neither a reload nor a payment may follow.
  Tap(cups[0]);
  Tap(cups[1]);
  EXPECT_FALSE(cups[0]->cup_touched);
  EXPECT_FALSE(cups[1]->cup_touched);
  PlayShuffles(t);
  EXPECT_EQ(rewards->coins, 0);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
}

TEST_F(ShellGameTest, TheRightCupPaysShowsTheTargetAndWins) {
  for (bool random : {false, true}) {
    SCOPED_TRACE(random ? "drawn target" : "editor's target");
    Template46* t = Build({.randomTarget = random});
    PlayShuffles(t);
    ASSERT_EQ(t->shuffle_state, Template46::STAT_TARGET_HIDDEN);
    int right = Correct(t);
    ASSERT_GE(right, 0);
    if (random) EXPECT_LT(right, 2) << "the last cup is never drawn";
    EXPECT_FALSE(target->sprite()->enabled()) << "hidden during the game";
    Tap(t->cups[right].get());
    EXPECT_EQ(rewards->coins, 5);
    EXPECT_EQ(rewards->exp, 2);
    EXPECT_TRUE(target->sprite()->enabled());
    // The target is placed under the tapped cup, wherever the swaps have taken it.
    EXPECT_NEAR(target->transform()->position().x, t->cups[right]->transform()->position().x, 1e-3);
    EXPECT_EQ(t->shuffle_state, Template46::STAT_LEVEL_END);
    EXPECT_NE(t->state, Template::STAT_ENABLED);
    Frames(20);
    EXPECT_GT(t->cups[right]->transform()->position().y, 0.5f) << "the cup lifts over the target";
  }
}

TEST_F(ShellGameTest, AWrongCupFreezesForASecondAndReloads) {
  Template46* t = Build({});
  // The reload destroys the template. The reference then turns false, while the plain pointer must
  // not be used any more.
  kiln::Ref<Template46> ref(t);
  PlayShuffles(t);
  // Any cup but the right one: cup 0, or cup 1 if 0 is right.
  int wrong = Correct(t) == 0 ? 1 : 0;
  Tap(t->cups[wrong].get());
  EXPECT_EQ(t->state, Template::STAT_FREEZE);
  EXPECT_EQ(rewards->coins, 0);
  EXPECT_TRUE(t->choice_made);
  Frames(20);
  EXPECT_GT(t->cups[wrong]->transform()->position().y, 0.5f) << "the empty cup lifts";
  // With the tap's 2 frames and the 20 before, this makes 52, still under the 60 of the freeze;
  // the 15 that follow go past it.
  Frames(30);
  ASSERT_TRUE(ref) << "still frozen before the second is up";
  Frames(15);
  EXPECT_FALSE(ref);
  // The name that Build gave the scene together with its build index, so this is the scene loaded
  // again.
  EXPECT_EQ(ActiveName(), "second");
}

}  // namespace
}  // namespace TemplatesTest
