// The pop-up mole scene: the rise and sink times on the speed curve, taps by the object's
// subtype with their pay, sound and life, lives running out (at once, or after the last life's
// END animation, with the game frozen meanwhile), the time-out win and the raising passes.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/texture2d.h"
#include "engine/scene/scene_manager.h"
#include "scene/object_sub_type.h"
#include "templates/arcade/moles/template38.h"
#include "templates/arcade/moles/template38_layer.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::PlayObj;
using Vellum::Template;
using Vellum::Template38;
using Vellum::Template38Layer;
using VellumTest::RecordingSlots;

// The subtype defaults to a correct object, so {{-2}, {0}, {2}} is a row of three ordinary moles.
struct Mole {
  float x;
  int subtype = Vellum::ObjectSubType::TYPE_CORRECT_OBJECT;
};

class MolesTest : public VellumTest::ObjectsTest {
 protected:
  // Moles on the row y = 0 (raised) at their x, sinking 1 unit; lives "live" at the top.
  Template38* Build(const std::vector<Mole>& moles, int lives = 3, bool lifeEndSlot = false, float gameTime = 60,
                    float pause = 0.5f, bool templateFirst = false) {
    kiln::PlayerLoop::ResetAll();
    MainCamera();
    rewards = FakeRewards::Make();
    kiln::GameObject* cam = kiln::Camera::main()->gameObject();
    Template38* early = nullptr;
    if (templateFirst) {  // the template wakes, and so starts, before the moles
      // Both ways of building add the audio source ahead of the template on the same object.
      cam->AddComponent<kiln::AudioSource>();
      early = cam->AddComponent<Template38>();
    }
    layers.clear();
    lifeObjs.clear();
    auto tex = std::make_shared<kiln::Texture2D>(100, 100);
    for (const Mole& m : moles) {
      PlayObj* p = Obj("mole", [&](PlayObj& p) {
        p.subtype = m.subtype;
        // This is the raised place. The mole hides movementDistance below it, at y = -1, until it
        // is raised.
        p.transform()->set_position({m.x, 0, 0});
        auto* box = p.gameObject()->AddComponent<kiln::BoxCollider2D>();
        box->set_size({1, 1});
        auto* l = p.gameObject()->AddComponent<Template38Layer>();
        l->customShowingUpMethod = true;
        l->sprite.reset(p.GetComponent<kiln::SpriteRenderer>());
        l->collider.reset(box);
        l->movementDistance = 1;
        // 1 unit at speed 2 takes 0.5 s, or 30 frames at 60 a second.
        l->movementSpeed = 2;
        // How long this mole stays up, in seconds. The template's own display_time, set further
        // down, is instead the pause between two raises.
        l->display_time = 1;
        l->coinsValue = 2;
        l->expValue = 1;
      });
      layers.push_back(p->GetComponent<Template38Layer>());
    }
    // The lives share one parent because the last sibling is the one lost first.
    kiln::GameObject* holder = kiln::GameObject::Create("lives");
    for (int i = 0; i < lives; ++i) {
      // The last-life test needs `lifeEndSlot`: it reaches for a RecordingSlots component on the
      // life to keep its END animation playing.
      PlayObj* life = Obj("live", [&](PlayObj&) {}, lifeEndSlot);
      life->transform()->SetParent(holder->transform(), false);
      lifeObjs.push_back(life);
    }
    Obj("btn_next");
    kiln::GameObject* go = cam;
    Template38* t = early;
    if (!t) {
      // Without `templateFirst` the template wakes only once the moles, the lives and its own
      // times are in place. With it, the template is already awake and gets its times just before
      // the first frame.
      go->SetActive(false);
      go->AddComponent<kiln::AudioSource>();
      t = go->AddComponent<Template38>();
    }
    t->game_time = gameTime;
    t->total_game_time = gameTime;
    t->display_time = pause;
    go->SetActive(true);
    // The loss reloads the active scene by name: one of the fixtures' build list.
    kiln::SceneManager::GetActiveScene()->name = "second";
    // The first raise already happens in this frame, so a test starts with one mole on its way up.
    Frame();
    return t;
  }
  static kiln::Vector2 Screen(float x, float y) { return {512 + 100 * x, 384 + 100 * y}; }
  // Aims at where the mole is now, so a mole on the move can be hit too. The release goes to the
  // same point one frame later, even if the mole has moved on.
  void Tap(Template38Layer* l) {
    kiln::Vector3 p = l->transform()->position();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(Screen(p.x, p.y)));
    Frame();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(Screen(p.x, p.y)));
    Frame();
  }
  // World height: 0 is fully raised, -1 is hidden.
  static float Y(Template38Layer* l) { return l->transform()->position().y; }
  std::vector<Template38Layer*> layers;
  std::vector<PlayObj*> lifeObjs;
  FakeRewards* rewards = nullptr;
};

TEST_F(MolesTest, AMoleRisesStaysAndSinksOnItsCurve) {
  Build({{0}});
  Template38Layer* m = layers[0];
  EXPECT_NEAR(Y(m), -1, 1e-4) << "hidden below its place";
  EXPECT_FALSE(m->sprite->enabled());
  // Speed 2 on a linear curve: the rise takes 0.5 s and a frame.
  int rise = FramesUntil([&] { return Y(m) >= -1e-4f; }, 120);
  // 30 frames for the rise, with a little room on both sides for the frame it starts and ends in.
  EXPECT_GE(rise, 29);
  EXPECT_LE(rise, 33);
  EXPECT_TRUE(m->sprite->enabled());
  EXPECT_TRUE(m->visible);
  Frames(60);  // the stay
  EXPECT_NEAR(Y(m), 0, 1e-4);
  // The sink has to take time as well: a mole that jumped straight down would be gone within a
  // frame or two.
  EXPECT_GT(FramesUntil([&] { return !m->visible; }, 120), 20);
  EXPECT_NEAR(Y(m), -1, 1e-4);
  EXPECT_FALSE(m->collider->enabled()) << "no taps while hidden";
}

TEST_F(MolesTest, TapsPayAndCountByTheSubtype) {
  struct Case { const char* name; int subtype; int lives; bool wrong; };
  const Case cases[] = {
      {"a correct object", Vellum::ObjectSubType::TYPE_CORRECT_OBJECT, 3, false},
      {"a live object counts as correct", Vellum::ObjectSubType::TYPE_LIVE, 3, false},
      {"a wrong object costs the last life by sibling order", Vellum::ObjectSubType::TYPE_WRONG_OBJECT, 2, true},
      {"any other pays and does nothing more", Vellum::ObjectSubType::TYPE_IMAGE, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template38* t = Build({{0, c.subtype}}, 3, false, 60, 5);  // no second raise meanwhile
    Template38Layer* m = layers[0];
    // The rise is over after some 30 frames and the stay lasts 60 more, so the tap finds the mole
    // at rest.
    Frames(40);  // raised
    Tap(m);
    EXPECT_EQ(rewards->coins, 2) << "every tapped object pays";
    EXPECT_EQ(rewards->exp, 1);
    EXPECT_EQ(t->lives_left(), c.lives);
    // Three lives were made; with index 2 gone, the list ends with index 1.
    if (c.wrong) EXPECT_EQ(t->lives.back().get(), lifeObjs[1]) << "the third life went";
    // The tap's sink: 0.2 s with tapped_speed 5; a second tap meanwhile does nothing.
    Tap(m);
    EXPECT_EQ(rewards->coins, 2);
    // 1 unit at speed 5 is 0.2 s, or 12 frames. The frames of the second tap come on top and give
    // some slack.
    Frames(12);
    EXPECT_NEAR(Y(m), -1, 1e-4);
    EXPECT_FALSE(m->visible);
  }
}

TEST_F(MolesTest, ATapWhileRisingSinksFromWhereTheMoleIs) {
  Build({{0}}, 3, false, 60, 5);
  Template38Layer* m = layers[0];
  Frames(15);  // half-way up
  float y = Y(m);
  // Makes sure the mole really is between its two ends, or the test would say nothing about a tap
  // during the rise.
  ASSERT_GT(y, -0.9f);
  ASSERT_LT(y, -0.1f);
  Tap(m);
  EXPECT_LE(Y(m), y + 1e-4f) << "no further rise";
  // From half-way the sink needs no more than the 12 frames of a full one.
  Frames(14);
  EXPECT_NEAR(Y(m), -1, 1e-4);
  EXPECT_FALSE(m->visible);
}

TEST_F(MolesTest, TheTimeRunningOutWinsEvenWhileMolesAreUp) {
  Template38* t = Build({{-2}, {0}, {2}}, 3, false, 1.2f);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  // The game time of 1.2 s is 72 frames: after 60 the game still runs with moles up, and the 20
  // that follow pass the end.
  Frames(60);
  EXPECT_GT(t->VisibleCardsCount(), 0);
  Frames(20);
  EXPECT_NE(t->state, Template::STAT_ENABLED);
  // STAT_FREEZE is the state of a lost game, so leaving STAT_ENABLED alone would not prove a win.
  EXPECT_NE(t->state, Template::STAT_FREEZE);
}

TEST_F(MolesTest, RaisingPassesRaiseEachHiddenMoleInListOrder) {
  Template38* t = Build({{-2}, {0}, {2}}, 3, false, 60, 0.5f, true);
  // One mole is raised at the start and one more after each pause of 30 frames. The first needs 30
  // frames to rise and stays for 60, so it is still up when the third is counted.
  EXPECT_EQ(t->VisibleCardsCount(), 1);
  Frames(3);
  EXPECT_NEAR(layers[0]->transform()->position().x, -2, 1e-4) << "raised at its own place, though the template started first";
  Frames(30);  // display_time 0.5 s
  EXPECT_EQ(t->VisibleCardsCount(), 2);
  Frames(30);
  EXPECT_EQ(t->VisibleCardsCount(), 3);
}

TEST_F(MolesTest, LosingTheLastLifeStartsTheSceneOver) {
  struct Case { const char* name; bool endSlot; };
  for (const Case& c : {Case{"removed at once", false}, Case{"after its END animation", true}}) {
    SCOPED_TRACE(c.name);
    // The game time is only 0.5 s, 30 frames. The tap after 25 frames comes just before the end,
    // and the later wait of 60 frames runs well past it.
    Template38* t = Build({{0, Vellum::ObjectSubType::TYPE_WRONG_OBJECT}, {2}}, 1, c.endSlot, 0.5f);
    // The reload destroys the template, so its end is checked through the reference, which then
    // turns false, and not through `t`.
    kiln::Ref<Template38> ref(t);
    // While END counts as playing, the last life is not removed and the reload has to wait.
    if (c.endSlot) lifeObjs[0]->GetComponent<RecordingSlots>()->playing = {PlayObj::END};
    Frames(25);
    Tap(layers[0]);
    if (c.endSlot) {
      // The last life's END plays: the game stands still; the time runs out without a win.
      EXPECT_TRUE(t->frozen);
      Frames(60);
      ASSERT_TRUE(ref);
      EXPECT_EQ(t->state, Template::STAT_FREEZE);
      Tap(layers[1]);
      // The 2 coins are those of the wrong mole, which paid like every tapped object.
      EXPECT_EQ(rewards->coins, 2) << "no taps after the loss";
      // Ends the animation, and with it the wait: the reload follows within the next frames.
      lifeObjs[0]->GetComponent<RecordingSlots>()->playing.clear();
    }
    Frames(3);
    EXPECT_FALSE(ref) << "the scene was loaded afresh";
    // Build renamed the active scene to this, and the reload goes by that name.
    EXPECT_EQ(ActiveName(), "second");
  }
}

TEST_F(MolesTest, WithoutLivesAWrongTapCostsNothing) {
  // No lives from the start: an empty list must not be taken for the loss of the last life.
  Template38* t = Build({{0, Vellum::ObjectSubType::TYPE_WRONG_OBJECT}}, 0);
  Frames(40);
  Tap(layers[0]);
  EXPECT_EQ(t->lives_left(), 0);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  EXPECT_FALSE(t->frozen);
}

}  // namespace
}  // namespace TemplatesTest
