// The side runner: the alternation of correct and wrong objects under the streak caps, the
// tap-to-jump player with and without a ground, the hold-to-rise player, lives, pause and
// the end once the time is up and the screen is empty.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/texture2d.h"
#include "templates/arcade/side_runner/template26.h"
#include "templates/arcade/side_runner/template26_player.h"
#include "templates/arcade/side_runner/template26_road_object.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::PlayObj;
using Vellum::Template;
using Vellum::Template26;
using Vellum::Template26Player;
using Vellum::Template26RoadObject;

// Drives the side runner in small scenes built by hand: SetUp makes a camera, seeds the random
// numbers and installs fake rewards, Build puts a Template26 on the camera, and Player adds the
// runner after it. Objects are switched off while their fields are set and switched on when
// complete. Time passes as a test runs frames, sixty to a second, and taps travel through the
// input queue. The tests then read counters, states and positions, and the lives test calls
// Touched itself instead of steering objects into the player.
std::shared_ptr<kiln::Sprite> Box(int px = 64) {
  return kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(px, px), {0, 0, float(px), float(px)}, {0.5f, 0.5f}, 100);
}

class SideRunnerTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // A fixed seed makes the random draws repeat from run to run.
    kiln::Random::InitState(5);
    MainCamera();
    rewards = FakeRewards::Make();
  }
  Template26RoadObject* Data(bool correct, int imgID, float y = -1.5f, int speed = 60) {
    kiln::GameObject* go = kiln::GameObject::Create(correct ? "flower" : "bee");
    // Off while the components and fields go on, so that activation sees the finished values
    // rather than the defaults.
    go->SetActive(false);
    go->transform()->set_position({8, y, 0});
    go->AddComponent<kiln::SpriteRenderer>()->sprite = Box();
    auto* p = go->AddComponent<PlayObj>();
    p->imgID = imgID;
    auto* o = go->AddComponent<Template26RoadObject>();
    o->angle = 180;
    o->speed = speed;
    o->correctObject = correct;
    o->coinsValue = 2;
    go->SetActive(true);
    return o;
  }
  // The player stands at x = -3, left of the data objects at x = 8. Tests call this after Build,
  // and the lives test also after Lives, since it expects both lives to be counted two frames
  // later.
  Template26Player* Player(bool continuous, bool ground, float y = -1.5f) {
    kiln::GameObject* go = kiln::GameObject::Create("runner");
    go->SetActive(false);
    go->transform()->set_position({-3, y, 0});
    go->AddComponent<kiln::SpriteRenderer>()->sprite = Box();
    go->AddComponent<kiln::BoxCollider2D>()->set_isTrigger(true);
    go->AddComponent<PlayObj>();
    auto* p = go->AddComponent<Template26Player>();
    p->continuousControl = continuous;
    p->groundEnabled = ground;
    p->gravity = 30;
    p->jumpSpeed = 10;
    go->SetActive(true);
    return p;
  }
  void Lives(int n, int imgID) {
    for (int i = 0; i < n; ++i) {
      kiln::GameObject* go = kiln::GameObject::Create("life");
      go->SetActive(false);
      go->tag = "Live";
      // With n = 2 the lives stand at x = 2 and 3 with z = 0.2 and 0.1, so lives[1] is the
      // rightmost and has the lowest z.
      go->transform()->set_position({2.0f + i, 3, 0.1f * (n - i)});
      go->AddComponent<kiln::SpriteRenderer>()->sprite = Box(32);
      go->AddComponent<PlayObj>()->imgID = imgID;
      go->SetActive(true);
      lives.push_back(go);
    }
  }
  // The template goes on the main camera's own object, which is off while the lists and limits are
  // filled. Empty lists with an interval of 100 against a game time of 60 give a scene for testing
  // the player alone.
  Template26* Build(std::vector<Template26RoadObject*> correct, std::vector<Template26RoadObject*> wrong, float gameTime,
                    float interval, int maxCorrect = 3, int maxWrong = 3) {
    kiln::GameObject* cam = kiln::Camera::main()->gameObject();
    cam->SetActive(false);
    auto* t = cam->AddComponent<Template26>();
    t->gameTime = gameTime;
    t->addInterval = interval;
    t->maxCorrectObjects = maxCorrect;
    t->maxWrongObjects = maxWrong;
    for (auto* d : correct) t->correctRoadObjectsData.emplace_back(d);
    for (auto* d : wrong) t->wrongRoadObjectsData.emplace_back(d);
    cam->SetActive(true);
    return t;
  }
  // Press and release get a frame each, so one tap moves the game on by two frames.
  void Tap() {
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown({900, 100}));
    Frame();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp({900, 100}));
    Frame();
  }
  FakeRewards* rewards = nullptr;
  std::vector<kiln::GameObject*> lives;
};

TEST_F(SideRunnerTest, StreakCapsChooseTheNextKind) {
  struct Case {
    int maxCorrect, maxWrong;
    const char* rule;
  } cases[] = {{1, 1, "strict alternation"}, {1, 3, "a correct one is always followed by a wrong one"}, {3, 2, "at most two wrong in a row"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Template26* t = Build({Data(true, 7, 5)}, {Data(false, 9, 5)}, 60, 0.3f, c.maxCorrect, c.maxWrong);
    Frame();
    std::vector<bool> kinds;
    // Twelve seconds at one object every 0.3 s leave room for about 40 objects; the test asks for
    // at least 20, enough for the caps to come into play many times.
    for (int f = 0; f < 60 * 12; ++f) {
      int c0 = t->correctObjInRow, w0 = t->wrongObjInRow;
      Frame();
      // A change in either streak counter marks a new object, and the counter above zero tells its
      // kind.
      if (t->correctObjInRow != c0 || t->wrongObjInRow != w0) kinds.push_back(t->correctObjInRow > 0);
    }
    ASSERT_GE(kinds.size(), 20u);
    int correctRun = 0, wrongRun = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
      // Rebuilds the streaks from the recorded kinds, apart from the template's own counters:
      // correct, correct, wrong gives correctRun 1, 2, 0 and wrongRun 0, 0, 1.
      correctRun = kinds[i] ? correctRun + 1 : 0;
      wrongRun = kinds[i] ? 0 : wrongRun + 1;
      ASSERT_LE(correctRun, c.maxCorrect) << i;
      ASSERT_LE(wrongRun, c.maxWrong) << i;
    }
    // Every case builds on the same camera, so this template must be gone before the next Build
    // adds another.
    kiln::DestroyImmediate(t);
  }
}

TEST_F(SideRunnerTest, TapJumpsTwiceFromTheGroundAndAgainAfterLanding) {
  Build({}, {}, 60, 100);
  Template26Player* p = Player(false, true);
  Frames(2);
  const float ground = p->minY;
  Tap();
  EXPECT_EQ(p->jumpCount, 1);
  Tap();
  EXPECT_EQ(p->jumpCount, 2);
  // Taken before the refused tap: gravity may lower the speed during its two frames, while a new
  // jump would raise it. The small tolerance below allows for rounding.
  float speed = p->speed.y;
  Tap();
  EXPECT_EQ(p->jumpCount, 2) << "the third tap is refused";
  EXPECT_LT(p->speed.y, speed + 1e-4f) << "and gives no new lift";
  // FramesUntil gives a negative result when the condition is not met within the limit, here five
  // seconds. A jump count back at zero is the sign of landing.
  ASSERT_GE(FramesUntil([&] { return p->jumpCount == 0; }, 300), 0) << "lands";
  EXPECT_FLOAT_EQ(p->transform()->position().y, ground);
  Tap();
  Tap();
  EXPECT_EQ(p->jumpCount, 2);
}

TEST_F(SideRunnerTest, WithoutAGroundEveryTapJumpsAndFallingOutOfTheScreenFails) {
  Build({}, {}, 60, 100);
  Template26Player* p = Player(false, false);
  Frames(2);
  for (int i = 0; i < 4; ++i) {
    Tap();
    // Without a ground there is no landing to reset the count, so it has to stay at zero for the
    // fourth tap to work like the first.
    EXPECT_EQ(p->jumpCount, 0);
    EXPECT_GT(p->speed.y, 0) << "tap " << i;
  }
  ASSERT_GE(FramesUntil([&] { return p->state == Template26Player::STAT_FAILED; }, 600), 0) << "fell out of the screen";
}

TEST_F(SideRunnerTest, HoldingRisesUpToTheMiddleOfTheScreenAndStaysThere) {
  Build({}, {}, 60, 100);
  Template26Player* p = Player(true, false, -3);
  Frames(30);
  EXPECT_FLOAT_EQ(p->transform()->position().y, -3) << "no move before the first press";
  kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown({900, 100}));
  // Four seconds of holding bring the player to its limit. That height is measured rather than
  // written down, and the next second must not change it by more than 0.05.
  Frames(240);
  float top = p->transform()->position().y;
  EXPECT_GT(top, -3);
  Frames(60);
  EXPECT_NEAR(p->transform()->position().y, top, 0.05f) << "held at its limit";
  kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp({900, 100}));
  Frames(30);
  EXPECT_LT(p->transform()->position().y, top) << "sinks when released";
}

TEST_F(SideRunnerTest, TwoLivesOneLostOneRegained) {
  // The lives share imgID 7 with the flower, while the bee has 9.
  Lives(2, 7);
  Template26RoadObject* flower = Data(true, 7);
  Template26RoadObject* bee = Data(false, 9);
  Build({flower}, {bee}, 60, 100);
  Template26Player* p = Player(false, true);
  Frames(2);
  ASSERT_EQ(p->livesLeft, 2);
  // Copies a data object, gives the copy one frame to start and reports the touch by hand, twice,
  // so a second loss or payment for one object would show in the counts.
  auto meet = [&](Template26RoadObject* d) {
    Template26RoadObject* o = d->DuplicateRoadObject();
    o->gameObject()->SetActive(true);
    Frame();
    p->Touched(o->gameObject());
    p->Touched(o->gameObject());  // the same object counts once
    return o;
  };
  meet(bee);
  EXPECT_EQ(p->livesLeft, 1);
  // A lost life has its renderer switched off but its object kept, which lets the flower bring it
  // back.
  EXPECT_FALSE(lives[1]->GetComponent<kiln::SpriteRenderer>()->enabled());
  Template26RoadObject* caught = meet(flower);
  EXPECT_EQ(p->livesLeft, 2);
  EXPECT_TRUE(lives[1]->GetComponent<kiln::SpriteRenderer>()->enabled()) << "both lives shown again";
  EXPECT_TRUE(caught->collected);
  EXPECT_EQ(caught->state, Template26RoadObject::STAT_DISAPPEARING);
  // One bee and one flower at 2 coins each make 4; paying for the repeated touches would make 8.
  EXPECT_EQ(rewards->coins, 4) << "wrong and correct objects pay alike";
  meet(bee);
  meet(bee);
  EXPECT_EQ(p->state, Template26Player::STAT_FAILED);
}

TEST_F(SideRunnerTest, TheEndWaitsForTheTimeAndAnEmptyScreen) {
  Template26* t = Build({Data(true, 7, 3.5f, 30)}, {}, 1.0f, 0.5f);  // three units a second, high above the player
  Template26Player* p = Player(false, true);
  // 70 frames are about 1.17 s, just past the game time of 1 s, with objects still on their way.
  Frames(70);
  EXPECT_LE(t->gameTime, 0);
  EXPECT_EQ(t->state, Template::STAT_ENABLED) << "objects are still crossing";
  EXPECT_FALSE(t->roadObjects.empty());
  // Twelve seconds allow 36 units of travel at three units a second, ample for the last object to
  // leave.
  ASSERT_GE(FramesUntil([&] { return t->state != Template::STAT_ENABLED; }, 60 * 12), 0);
  EXPECT_TRUE(t->roadObjects.empty());
  EXPECT_EQ(p->state, Template26Player::STAT_FINISHED);
}

TEST_F(SideRunnerTest, PauseFreezesObjectsAndTheContinueTapDoesNotJump) {
  Template26* t = Build({Data(true, 7, 3.5f, 30)}, {}, 60, 0.2f);
  Template26Player* p = Player(false, true);
  Frames(30);
  ASSERT_FALSE(t->roadObjects.empty());
  Template26RoadObject* o = t->roadObjects.front().get();
  t->OnPauseButtonClick();
  float x = o->transform()->position().x;
  Frames(30);
  // Exact equality is meant: a paused object may not creep at all in half a second.
  EXPECT_EQ(o->transform()->position().x, x);
  EXPECT_EQ(p->state, Template26Player::STAT_DISABLED);
  t->OnContinueButtonClick();
  Tap();  // the tap that continued
  EXPECT_EQ(p->jumpCount, 0);
  // The tap's two frames are enough to show the object moving again, although the player ignored
  // that tap.
  EXPECT_LT(o->transform()->position().x, x);
  Tap();
  EXPECT_EQ(p->jumpCount, 1);
}

}  // namespace
}  // namespace TemplatesTest
