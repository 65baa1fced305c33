// The three-lane runner: spawning by time and by streak caps, lanes of objects and of the
// player (touch and keys), the pool that reuses objects by picture, lives lost and regained,
// the end by time and by the last life, and bullets (also those fired off the x axis).
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/screen.h"
#include "engine/render/texture2d.h"
#include "templates/arcade/template50.h"
#include "templates/arcade/template50_bullet.h"
#include "templates/arcade/template50_player.h"
#include "templates/arcade/template50_road_object.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Quorvik::Template50;
using Quorvik::Template50Bullet;
using Quorvik::Template50Player;
using Quorvik::Template50RoadObject;
using Vellum::PlayObj;
using Vellum::Template;

// At 100 pixels a unit the default sprite is 0.64 units wide. The lane test counts on those 64
// pixels when it works out where objects enter.
std::shared_ptr<kiln::Sprite> Square(int px = 64) {
  return kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(px, px), {0, 0, float(px), float(px)}, {0.5f, 0.5f}, 100);
}

// Describes one kind of road object. imgID is the picture by which a life is recognised; angle 90
// makes the object fall from the top, 180 makes it travel along x from the right edge.
struct Data {
  int imgID;
  bool correct;
  int angle = 90;
  int speed = 40;
};

class LaneRunnerTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // Lanes, spawn gaps and the choice of objects are drawn at random; a fixed seed gives each run
    // the same draws.
    kiln::Random::InitState(11);
    MainCamera();
    rewards = FakeRewards::Make();
  }
  // Makes an object for the template to copy. It stays inactive until its fields are filled, so it
  // starts with its final values. A correct one pays 5 coins and 3 experience, a wrong one
  // nothing, and the lives test counts on these sums.
  Template50RoadObject* DataObject(const Data& d) {
    kiln::GameObject* go = kiln::GameObject::Create("data " + std::to_string(d.imgID));
    go->SetActive(false);
    go->AddComponent<kiln::SpriteRenderer>()->sprite = Square();
    auto* p = go->AddComponent<PlayObj>();
    p->imgID = d.imgID;
    auto* o = go->AddComponent<Template50RoadObject>();
    o->angle = d.angle;
    o->speed = d.speed;
    o->correctObject = d.correct;
    o->coinsValue = d.correct ? 5 : 0;
    o->expValue = d.correct ? 3 : 0;
    go->SetActive(true);
    return o;
  }
  Template50Player* Player(kiln::Vector3 at, bool holdToShoot = false) {
    kiln::GameObject* go = kiln::GameObject::Create("player");
    go->SetActive(false);
    go->transform()->set_position(at);
    go->AddComponent<kiln::SpriteRenderer>()->sprite = Square();
    go->AddComponent<kiln::BoxCollider2D>()->set_isTrigger(true);
    go->AddComponent<PlayObj>();
    auto* pl = go->AddComponent<Template50Player>();
    pl->touchAndHoldControl = holdToShoot;
    go->SetActive(true);
    return pl;
  }
  // Makes n lives with falling z: for n = 3 they lie at 0.3, 0.2 and 0.1. The lowest z is lost
  // first, so lives[2] is the first to go.
  void Lives(int n, int imgID) {
    for (int i = 0; i < n; ++i) {
      kiln::GameObject* go = kiln::GameObject::Create("life " + std::to_string(i));
      go->SetActive(false);
      go->tag = "Live";
      go->transform()->set_position({2.0f + i, 3, 0.1f * (n - i)});  // the first has the highest z
      go->AddComponent<kiln::SpriteRenderer>()->sprite = Square(32);
      go->AddComponent<PlayObj>()->imgID = imgID;
      go->SetActive(true);
      lives.push_back(go);
    }
  }
  // Adds the template to the camera after its data objects exist, and switches the camera on once
  // the fields are set. `first` is the time to the first spawn, so 100 keeps the road empty for a
  // whole test. dataObjects grows with each call: a test that builds twice must clear it in
  // between.
  Template50* Build(const std::vector<Data>& data, float gameTime = 30, float interval = 1, float first = 0) {
    for (const Data& d : data) dataObjects.push_back(DataObject(d));
    kiln::GameObject* cam = kiln::Camera::main()->gameObject();
    cam->SetActive(false);
    auto* t = cam->AddComponent<Template50>();
    t->gameTime = gameTime;
    t->spawnInterval = interval;
    t->roadObjTime = first;
    for (Template50RoadObject* d : dataObjects) t->roadObjectsData.emplace_back(d);
    cam->SetActive(true);
    return t;
  }
  // A lost life keeps its object active and has its renderer disabled, so both have to be checked.
  int LivesShown() const {
    int n = 0;
    for (kiln::GameObject* go : lives)
      if (go->activeInHierarchy() && go->GetComponent<kiln::SpriteRenderer>()->enabled()) ++n;
    return n;
  }
  // This and the helpers below just queue the event; it takes effect in the next Frame().
  static void Hold(kiln::Vector2 screen) { kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(screen)); }
  static void Release(kiln::Vector2 screen) { kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(screen)); }
  static void Key(kiln::KeyCode k) {
    kiln::Input::QueueEvent(kiln::RawInputEvent::Key(kiln::RawInputType::KeyDown, k));
  }
  static void KeyUp(kiln::KeyCode k) { kiln::Input::QueueEvent(kiln::RawInputEvent::Key(kiln::RawInputType::KeyUp, k)); }

  FakeRewards* rewards = nullptr;
  std::vector<Template50RoadObject*> dataObjects;
  std::vector<kiln::GameObject*> lives;
};

TEST_F(LaneRunnerTest, ThePlayerReleasesTheTemplateAndTheFirstSpawnComesAtOnce) {
  Template50* t = Build({{1, true}}, 30, 2, 0);
  Frame();
  EXPECT_EQ(t->state, Template50::START_ANIMATION) << "no player yet";
  Player({0, -2.5f, 0});
  Frames(2);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  EXPECT_EQ(t->roadObjects.size(), 1u) << "roadObjTime 0: the first frame of play spawns";
  // Twenty seconds at an interval of 2 give about ten spawns. Without reuse that would be about
  // ten clones, well over the limit of 4.
  Frames(60 * 20);  // ten spawns, each object off the screen within two seconds
  EXPECT_LE(t->clonesMade(), 4) << "the pool reuses retired objects";
}

TEST_F(LaneRunnerTest, SpawnGapsAreJitteredAroundTheInterval) {
  Template50* t = Build({{1, true}}, 60, 2, 0);
  Player({0, -2.5f, 0});
  Frames(2);
  float last = t->roadObjTime;
  int spawns = 0;
  for (int f = 0; f < 60 * 30; ++f) {
    Frame();
    // roadObjTime counts down, so a higher value than in the frame before can only come from a
    // spawn.
    if (t->roadObjTime > last) {  // a spawn added the next gap
      // The same frame also took its own 1/60 second off, which is added back. From 0.01 with a
      // gap of 2 the new value is 0.01 - 0.0167 + 2 = 1.9933, and 1.9933 - 0.01 + 0.0167 gives 2
      // again.
      float gap = t->roadObjTime - last + 1 / 60.0f;
      EXPECT_GE(gap, 2 * 0.7f - 0.02f);
      EXPECT_LE(gap, 2 * 1.3f + 0.02f);
      ++spawns;
    }
    last = t->roadObjTime;
  }
  // With gaps from 1.4 to 2.6 seconds, 30 seconds hold at least 30 / 2.6 = 11.5 and at most 30 /
  // 1.4 = 21.4 of them, hence the limits 11 and 22.
  EXPECT_GE(spawns, 11);
  EXPECT_LE(spawns, 22);
}

TEST_F(LaneRunnerTest, StreakCapsTurnTheNextSpawn) {
  Template50* t = Build({{1, false}, {2, true}}, 60, 0.2f, 0);
  // These fields can still be set after Build, because the template spawns nothing until a player
  // exists. They must come before Player().
  t->hasWrongAndCorrectObjects = true;
  t->maxWrongObjects = 2;
  t->maxCorrectObjects = 1;
  Player({0, -2.5f, 0});
  int wrongRun = 0, correctRun = 0;
  for (int f = 0; f < 600; ++f) {
    // Packs both streaks into one number, so a single comparison notices a change in either: two
    // wrong and no correct give 200. This holds as long as the correct streak stays below 100.
    int before = t->correctSpawnCount + t->wrongSpawnCount * 100;
    Frame();
    if (t->correctSpawnCount + t->wrongSpawnCount * 100 == before) continue;
    wrongRun = t->wrongSpawnCount;
    correctRun = t->correctSpawnCount;
    ASSERT_LE(wrongRun, 2);
    ASSERT_LE(correctRun, 1);
  }
}

TEST_F(LaneRunnerTest, ObjectsEnterTheirLaneAndTheReusedOneComesBackWhereItFirstEntered) {
  Template50* t = Build({{1, true, 90, 200}}, 60, 1.0f, 0);
  Player({5, 5, 0});  // out of the way
  Frames(3);
  ASSERT_EQ(t->roadObjects.size(), 1u);
  Template50RoadObject* o = t->roadObjects[0].get();
  kiln::Camera* cam = kiln::Camera::main();
  const float W = 1024, H = 768;
  kiln::Vector3 s = cam->WorldToScreenPoint(o->startPosition);
  // The lane is drawn at random, so the object's own lane picks the expected column. For a width
  // of 1024 these are 166.4, 499.2 and 832 pixels.
  const float columns[] = {0.1625f * W, 0.4875f * W, 0.8125f * W};
  EXPECT_NEAR(s.x, columns[o->lane], 0.5f);
  EXPECT_NEAR(s.y, H + 1.2f * 64, 0.5f) << "a falling object enters just above the screen";
  kiln::Vector3 start = o->startPosition;
  // It falls out of the screen, is pooled and comes back in its first lane.
  FramesUntil([&] { return !t->destroydRoadObjects.empty() || t->roadObjects.size() > 1; }, 600);
  // The first wait ends when the object is pooled, this one when the pool is empty again, which
  // means that a spawn has taken it back.
  FramesUntil([&] { return t->destroydRoadObjects.empty(); }, 600);
  // One clone in total proves that the object on the road is still `o`, so the checks below can go
  // on using the old pointer.
  EXPECT_EQ(t->clonesMade(), 1);
  EXPECT_EQ(o->state, Template50RoadObject::ACTIVE);
  EXPECT_NEAR(o->transform()->position().x, start.x, 1e-4);

  // Rows of objects travelling along x: 0.8 H x (2n + 1) / 6, not lifted by the player's band.
  Template50RoadObject* row = DataObject({3, true, 180, 10});
  Frame();
  // For a height of 768 the rows lie at 102.4, 307.2 and 512 pixels. The object was not spawned by
  // the template: it picks its lane and start by itself in its first frame.
  const float rows[] = {0.8f * H / 6, 0.8f * H * 3 / 6, 0.8f * H * 5 / 6};
  EXPECT_NEAR(cam->WorldToScreenPoint(row->startPosition).y, rows[row->lane], 0.5f);
  EXPECT_NEAR(cam->WorldToScreenPoint(row->startPosition).x, W + 64 + 10, 0.5f) << "from the right edge";
}

TEST_F(LaneRunnerTest, EndedObjectsLeaveTheLiveListForThePoolInListOrderAndDestroyedOnesAreDropped) {
  // In one frame, objects of the live list end (E), are destroyed (D) or stay (S).
  struct Case {
    const char* name;
    // One letter for each place in roadObjects. "ESEDSE" leaves places 1 and 4 on the road, sends
    // 0, 2 and 5 to the pool in that order, and place 3 ends up in neither list.
    std::string marks;
  };
  const Case cases[] = {
      {"at the front, in the middle and at the end", "ESEDSE"},
      {"none at the front", "SSES"},
      {"a destroyed one first", "DSSE"},
      {"every one", "EDE"},
      {"none", "SSS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template50* t = Build({{1, true, 90, 1}}, 60, 0.02f, 0);  // a spawn a frame, crawling
    Player({5, 5, 0});  // out of the way
    FramesUntil([&] { return t->roadObjects.size() >= c.marks.size(); }, 60);
    ASSERT_EQ(t->roadObjects.size(), c.marks.size());
    // The live list must keep the length of the marks from here on, so the next spawn is put out
    // of reach.
    t->roadObjTime = 1e9f;  // no more spawns
    Frame();  // the last one starts
    std::vector<Template50RoadObject*> staying, ended;
    for (size_t i = 0; i < c.marks.size(); ++i) {
      Template50RoadObject* o = t->roadObjects[i].get();
      if (c.marks[i] == 'S') staying.push_back(o);
      if (c.marks[i] == 'E') {
        // The loop goes on by index, so it relies on hiding and destroying leaving the list as it
        // is until the next Frame(), when the template sorts the objects out.
        o->HideObject();
        ended.push_back(o);
      }
      if (c.marks[i] == 'D') kiln::Destroy(o->gameObject());
    }
    Frame();
    std::vector<Template50RoadObject*> live, pool;
    for (auto& r : t->roadObjects) live.push_back(r.get());
    for (auto& r : t->destroydRoadObjects) pool.push_back(r.get());
    EXPECT_EQ(live, staying);
    EXPECT_EQ(pool, ended);
    for (Template50RoadObject* o : ended) EXPECT_EQ(o->transform()->position().y, Template50::POOL_Y);
    // The next spawn reuses the first pooled object, and the live list goes on from the stayers.
    t->roadObjTime = 0;
    Frame();
    if (!ended.empty()) staying.push_back(ended.front());
    live.clear();
    for (auto& r : t->roadObjects) live.push_back(r.get());
    // With an empty pool the spawn makes a new clone, whose pointer the test cannot know
    // beforehand, so there is nothing to compare.
    if (!ended.empty()) EXPECT_EQ(live, staying);
    // Clears up for the next case. dataObjects points into the world just reset and Build would
    // append to it, while Build itself needs a main camera to be there.
    kiln::PlayerLoop::ResetAll();
    dataObjects.clear();
    MainCamera();
  }
}

TEST_F(LaneRunnerTest, TheFingerAndTheArrowKeysChangeLanesUpToTheEdges) {
  // Without data objects nothing is spawned, so nothing can hit the player while it changes lanes.
  Build({}, 60);
  Template50Player* p = Player({0, -2.5f, 0});
  Frames(2);
  struct Case {
    const char* name;
    std::function<void()> input;
    // The cases form a chain: each starts in the lane that the one before reached, giving 0, 0, 1,
    // 2, 2, 0, 2. Reordering them changes the expected lanes.
    int lane;
  } cases[] = {
      {"finger at 0.3 W: lane 0", [] { Hold({0.3f * 1024, 100}); }, 0},
      {"left arrow at lane 0 stays", [] { Key(kiln::KeyCode::LeftArrow); }, 0},
      {"right arrow", [] { Key(kiln::KeyCode::RightArrow); }, 1},
      {"right arrow again", [] { Key(kiln::KeyCode::RightArrow); }, 2},
      {"right arrow at lane 2 stays", [] { Key(kiln::KeyCode::RightArrow); }, 2},
      {"finger between lanes 0 and 1 takes the nearer", [] { Hold({0.30f * 1024, 100}); }, 0},
      {"finger at the far right", [] { Hold({1023, 100}); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.input();
    Frame();
    // The finger and both arrows are let go before the wait, so a press of the same key in the
    // next case is a new one and no held finger steers the player.
    Release({0, 0});
    KeyUp(kiln::KeyCode::LeftArrow);
    KeyUp(kiln::KeyCode::RightArrow);
    Frames(60);
    EXPECT_EQ(p->lineNum, c.lane);
    float x = kiln::Camera::main()->WorldToScreenPoint(p->transform()->position()).x;
    EXPECT_NEAR(x, p->linePos[c.lane], 1.5f) << "the player reached the lane";
  }
}

TEST_F(LaneRunnerTest, LivesAreLostFromTheEndRegainedByTheLifePictureAndTheLastRestarts) {
  Lives(3, 7);
  Template50* t = Build({{7, true}, {9, false}}, 60, 100, 100);  // no spawns of its own
  Template50Player* p = Player({0, -2.5f, 0});
  Frames(2);
  ASSERT_EQ(Template50Player::livesLeft, 3);
  // Stages one contact by calling Touched directly, so it depends on neither a spawn nor the
  // physics. Each hit uses a new copy, which gets a frame to start before it is touched. Index 0
  // is the correct object with the life picture 7, index 1 the wrong one.
  auto hit = [&](int dataIndex) {
    Template50RoadObject* o = dataObjects[dataIndex]->DuplicateRoadObject();
    o->gameObject()->SetActive(true);
    Frame();
    p->Touched(o->gameObject());
    Frame();
  };
  hit(1);
  EXPECT_EQ(Template50Player::livesLeft, 2);
  EXPECT_FALSE(lives[2]->GetComponent<kiln::SpriteRenderer>()->enabled()) << "the lowest z goes first";
  hit(0);
  EXPECT_EQ(Template50Player::livesLeft, 3) << "the flower shows the life picture";
  EXPECT_EQ(LivesShown(), 3);
  EXPECT_EQ(rewards->coins, 5);
  EXPECT_EQ(rewards->exp, 3);
  hit(0);
  EXPECT_EQ(Template50Player::livesLeft, 3) << "never above the number of lives";
  EXPECT_EQ(rewards->coins, 10) << "it still pays";
  // From 3 lives the first two hits leave 1 and the player goes on; the third takes the last life
  // and starts the restart.
  hit(1);
  hit(1);
  EXPECT_EQ(p->state, Template50Player::ACTIVE);
  hit(1);
  EXPECT_EQ(p->state, Template50Player::STAT_FAILED);
  EXPECT_EQ(Template50Player::livesLeft, 0);
  hit(1);
  EXPECT_EQ(Template50Player::livesLeft, 0) << "a contact during the restart takes no life";
  (void)t;
}

TEST_F(LaneRunnerTest, TheSceneEndsWhenItsTimeRunsOut) {
  Template50* t = Build({{1, true}}, 1.0f, 0.3f, 0);
  Player({4, 3, 0});
  // The scene lasts 1 second, or 60 frames. After 50 it must still run, and with the 30 allowed
  // below the end has to fall before about frame 80.
  Frames(50);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  ASSERT_GE(FramesUntil([&] { return t->state != Template::STAT_ENABLED; }, 30), 0) << "time out";
  int spawned = t->clonesMade();
  // With gaps of at most 1.3 x 0.3 = 0.39 seconds, a road still running would have had at least
  // two more spawns in this second.
  Frames(60);
  EXPECT_EQ(t->clonesMade(), spawned) << "no spawns after the time";
}

TEST_F(LaneRunnerTest, BulletsHitWrongObjectsOnlyAndReturnToThePoolAlsoWhenFiredUpwards) {
  kiln::GameObject* b = kiln::GameObject::Create("bullet");
  b->SetActive(false);
  b->AddComponent<kiln::SpriteRenderer>()->sprite = Square(16);
  b->AddComponent<kiln::BoxCollider2D>()->set_isTrigger(true);
  auto* bullet = b->AddComponent<Template50Bullet>();
  bullet->fireDirection = {0, 1, 0};
  bullet->speed = 20;
  b->SetActive(true);
  Template50* t = Build({{1, false}, {2, true}}, 60, 100, 100);
  Template50Player* p = Player({0, -3, 0}, true);
  p->bullet.reset(bullet);
  p->fireRate = 0.4f;  // a shot every 0.2 s (counted down at double speed)
  Frames(2);
  EXPECT_FALSE(bullet->enabled()) << "the scene's bullet is only a template";
  // ShootBullet() returns false while the gun is still waiting. The comma expression then lets 15
  // frames pass, more than the 12 of a 0.2 second wait, and tries once more.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(p->ShootBullet() || (Frames(15), p->ShootBullet()));
  Frames(60);  // 20 units a second: off the top of the screen
  int copies = 0;
  // The argument true includes inactive objects, so shots waiting in the pool are counted too; the
  // scene's own bullet is left out. The number of copies depends on how many shots fly at once, so
  // the test asks for at least one.
  for (Template50Bullet* x : kiln::FindObjectsOfType<Template50Bullet>(true)) copies += x != bullet;
  EXPECT_GE(copies, 1);
  EXPECT_EQ(p->usedBullets.size(), size_t(copies)) << "shots that left at the top wait in the pool";
  // The same three shots at the same pace need no more bullets than before, so all of them can
  // come from the pool.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(p->ShootBullet() || (Frames(15), p->ShootBullet()));
  int after = 0;
  for (Template50Bullet* x : kiln::FindObjectsOfType<Template50Bullet>(true)) after += x != bullet;
  EXPECT_EQ(after, copies) << "reused, not copied again";

  // A flying bullet hits a wrong object and flies on; a correct one is never hit.
  Template50RoadObject* wrong = dataObjects[0]->DuplicateRoadObject();
  Template50RoadObject* right = dataObjects[1]->DuplicateRoadObject();
  wrong->gameObject()->SetActive(true);
  right->gameObject()->SetActive(true);
  Frame();
  Template50Bullet* shot = nullptr;
  // Takes a shot from the loop above that is still in flight. This works because a single frame
  // has passed since the last shot; a longer wait would let it leave the screen.
  for (Template50Bullet* x : kiln::FindObjectsOfType<Template50Bullet>()) if (x != bullet && x->state == Template50Bullet::ACTIVE) shot = x;
  ASSERT_NE(shot, nullptr);
  // The contacts are made by hand with one and the same shot. The correct object comes first: it
  // must leave the shot able to hit the wrong one afterwards.
  shot->OnTriggerEnter2D(right->GetComponent<kiln::Collider2D>());
  EXPECT_EQ(right->state, Template50RoadObject::ACTIVE);
  shot->OnTriggerEnter2D(wrong->GetComponent<kiln::Collider2D>());
  EXPECT_EQ(wrong->state, Template50RoadObject::FADE_OUT);
  (void)t;
}

}  // namespace
}  // namespace TemplatesTest
