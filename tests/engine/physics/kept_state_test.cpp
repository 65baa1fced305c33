// What the step keeps from one step to the next stays true: a collider's body lookup, the pairs
// of non-dynamic colliders, who takes messages, and static colliders left where the world had
// them while nothing could meet them.
#include "engine/core/world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace kiln::test {
namespace {

// Takes only trigger enters and exits (no stays).
class EnterExitLog : public Behaviour, public IPhysicsCallbacks {
  KILN_COMPONENT(EnterExitLog, Behaviour)
 public:
  std::vector<std::string> lines;
  void OnTriggerEnter2D(Collider2D* o) override { lines.push_back("Enter:" + o->gameObject()->name); }
  void OnTriggerExit2D(Collider2D* o) override { lines.push_back("Exit:" + o->gameObject()->name); }
};
KILN_COMPONENT_IMPL(EnterExitLog)

TEST_F(PhysicsTest, CollidersFindTheirBodyAfterTheHierarchyChanges) {
  GameObject* root = Make("Root", {0, 0, 0});
  GameObject* other = Make("Other", {0, 0, 0});
  GameObject* child = Make("Child", {0, 0, 0});
  child->transform()->SetParent(root->transform(), false);
  auto* box = child->AddComponent<BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto* rb = root->AddComponent<Rigidbody2D>();
  EXPECT_EQ(box->attachedRigidbody(), rb);
  child->transform()->SetParent(other->transform(), false);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  child->transform()->SetParent(root->transform(), false);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  auto* own = child->AddComponent<Rigidbody2D>();
  EXPECT_EQ(box->attachedRigidbody(), own);
  World::Destroy(own);  // reads as gone at once
  EXPECT_EQ(box->attachedRigidbody(), rb);
  DestroyImmediate(rb);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // Deeper than any kept chain: still looked up.
  Transform* parent = root->transform();
  for (int i = 0; i < 12; ++i) {
    GameObject* level = Make("Level", {0, 0, 0});
    level->transform()->SetParent(parent, false);
    parent = level->transform();
  }
  auto* deep = Make("Deep", {0, 0, 0})->AddComponent<CircleCollider2D>();
  deep->transform()->SetParent(parent, false);
  EXPECT_EQ(deep->attachedRigidbody(), nullptr);
  auto* top = root->AddComponent<Rigidbody2D>();
  EXPECT_EQ(deep->attachedRigidbody(), top);
}

TEST_F(PhysicsTest, StaticPairsFollowMovesLayersAndIgnores) {
  auto* zone = MakeWith<BoxCollider2D>("Zone", {0, 0, 0});
  zone->set_isTrigger(true);
  auto* log = zone->gameObject()->AddComponent<MessageLog>();
  auto* box = MakeWith<BoxCollider2D>("Box", {5, 0, 0});
  Steps(3);
  EXPECT_TRUE(log->lines.empty());
  box->transform()->set_position({0.5f, 0, 0});
  Steps(1);
  EXPECT_EQ(log->lines, std::vector<std::string>{"TriggerEnter:Box"});
  Steps(4);
  EXPECT_EQ(log->stays, 4);
  EXPECT_EQ(log->lines.size(), 1u);
  // The layer field set directly, onto a layer that does not meet the zone's.
  Physics2D::IgnoreLayerCollision(0, 9, true);
  Steps(1);
  EXPECT_EQ(log->lines.size(), 1u);
  box->gameObject()->layer = 9;
  Steps(1);
  EXPECT_EQ(log->lines.back(), "TriggerExit:Box");
  box->gameObject()->layer = 0;
  Steps(1);
  EXPECT_EQ(log->lines.back(), "TriggerEnter:Box");
  Physics2D::IgnoreCollision(zone, box, true);
  Steps(1);
  EXPECT_EQ(log->lines.back(), "TriggerExit:Box");
  Physics2D::IgnoreCollision(zone, box, false);
  Steps(1);
  EXPECT_EQ(log->lines.back(), "TriggerEnter:Box");
  // The zone stops being a trigger: two plain static colliders do not meet.
  zone->set_isTrigger(false);
  Steps(1);
  EXPECT_EQ(log->lines.back(), "TriggerExit:Box");
  EXPECT_FALSE(Physics2D::IsTouching(zone, box));
}

TEST_F(PhysicsTest, MessageTakersAddedLaterHearTheirPairs) {
  auto* zone = MakeWith<BoxCollider2D>("Zone", {0, 0, 0});
  zone->set_isTrigger(true);
  auto* box = MakeWith<BoxCollider2D>("Box", {0.5f, 0, 0});
  Steps(2);
  EXPECT_TRUE(Physics2D::IsTouching(zone, box));
  // Added while the pair is in touch: stays, then the exit.
  auto* zoneLog = zone->gameObject()->AddComponent<MessageLog>();
  auto* boxLog = box->gameObject()->AddComponent<EnterExitLog>();
  Steps(3);
  EXPECT_EQ(zoneLog->stays, 3);
  box->transform()->set_position({5, 0, 0});
  Steps(1);
  EXPECT_EQ(zoneLog->lines, std::vector<std::string>{"TriggerExit:Box"});
  EXPECT_EQ(boxLog->lines, std::vector<std::string>{"Exit:Zone"});
  // A taker on the object of the body a collider (with no takers of its own) joins later
  // hears the collider's pairs.
  GameObject* holder = Make("Holder", {0, 0, 0});
  auto* holderLog = holder->AddComponent<EnterExitLog>();
  auto* part = MakeWith<BoxCollider2D>("Part", {5, 3, 0});
  Steps(1);
  part->transform()->SetParent(holder->transform(), true);
  holder->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
  holder->transform()->set_position({-4.5f, -3, 0});
  Steps(1);
  EXPECT_EQ(holderLog->lines, std::vector<std::string>{"Enter:Zone"});
}

TEST_F(PhysicsTest, WhatAClassSkipsIsSkippedForAllItsObjectsAndNoOtherClass) {
  auto* zone = MakeWith<BoxCollider2D>("Zone", {0, 0, 0});
  zone->set_isTrigger(true);
  auto* zoneLog = zone->gameObject()->AddComponent<MessageLog>();
  // The first box's log is found to skip stays; a box made later, of the same class, still
  // hears its enter and exit, and the zone's log (another class) keeps taking stays.
  auto* first = MakeWith<BoxCollider2D>("First", {0.5f, 0, 0});
  auto* firstLog = first->gameObject()->AddComponent<EnterExitLog>();
  Steps(3);
  auto* second = MakeWith<BoxCollider2D>("Second", {-0.5f, 0, 0});
  auto* secondLog = second->gameObject()->AddComponent<EnterExitLog>();
  Steps(3);
  const int staysBefore = zoneLog->stays;
  Steps(2);
  EXPECT_EQ(zoneLog->stays, staysBefore + 4);  // two pairs, two steps
  first->transform()->set_position({5, 0, 0});
  second->transform()->set_position({-5, 0, 0});
  Steps(1);
  EXPECT_EQ(firstLog->lines, (std::vector<std::string>{"Enter:Zone", "Exit:Zone"}));
  EXPECT_EQ(secondLog->lines, (std::vector<std::string>{"Enter:Zone", "Exit:Zone"}));
  EXPECT_EQ(zoneLog->lines,
            (std::vector<std::string>{"TriggerEnter:First", "TriggerEnter:Second", "TriggerExit:First", "TriggerExit:Second"}));
}

TEST_F(PhysicsTest, KinematicMovesMadeOutOfTheWorldHappenOnItsFirstStepBack) {
  // Moved while its object is inactive, and while it is not simulated, with steps between.
  for (bool inactive : {true, false}) {
    SCOPED_TRACE(inactive ? "inactive" : "not simulated");
    GameObject* go = Make("Mover", {0, 0, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->set_isKinematic(true);
    go->AddComponent<BoxCollider2D>();
    Steps(1);
    if (inactive) go->SetActive(false);
    else rb->set_simulated(false);
    rb->MovePosition({4, 2});
    Steps(2);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
    if (inactive) go->SetActive(true);
    else rb->set_simulated(true);
    Steps(1);
    EXPECT_NEAR(go->transform()->position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(go->transform()->position().y, 2.0f, 1e-4f);
    DestroyImmediate(go);
  }
}

// Where a static collider moved step by step meets a static trigger, and what queries see of it,
// with no body in the world (it may wait) and with a sleeping body far off (it may not).
struct MovedRun {
  std::vector<int> enterExitSteps;
  bool foundByRay = false, foundByPoint = false;
};

MovedRun MoveBoxPastZone(bool withFarBody) {
  PlayerLoop::ResetAll();
  Physics2D::ResetForTests();
  if (withFarBody) {
    GameObject* far = GameObject::Create("Far");
    far->transform()->set_position({0, 500, 0});
    far->AddComponent<Rigidbody2D>()->set_gravityScale(0);
    far->AddComponent<CircleCollider2D>();
  }
  GameObject* zone = GameObject::Create("Zone");
  auto* trigger = zone->AddComponent<BoxCollider2D>();
  trigger->set_isTrigger(true);
  auto* log = zone->AddComponent<EnterExitLog>();
  GameObject* box = GameObject::Create("Box");
  box->transform()->set_position({-30, 0, 0});
  box->AddComponent<BoxCollider2D>();
  MovedRun run;
  for (int i = 0; i < 40; ++i) {
    box->transform()->set_position({-6.0f + 0.3f * i, 0, 0});
    if (i == 5) {
      run.foundByRay = Physics2D::Raycast({-4.5f, 5}, {0, -1}).collider == box->GetComponent<BoxCollider2D>();
      run.foundByPoint = Physics2D::OverlapPoint({-4.5f, 0}) == box->GetComponent<BoxCollider2D>();
    }
    size_t before = log->lines.size();
    Physics2D::Simulate(0.02f);
    if (log->lines.size() > before) run.enterExitSteps.push_back(i);
  }
  EXPECT_EQ(log->lines, (std::vector<std::string>{"Enter:Box", "Exit:Box"}));
  return run;
}

TEST_F(PhysicsTest, MovedStaticCollidersMeetTriggersAndQueriesAsIfSynced) {
  MovedRun waiting = MoveBoxPastZone(false);
  MovedRun synced = MoveBoxPastZone(true);
  EXPECT_EQ(waiting.enterExitSteps, synced.enterExitSteps);
  // The boxes' edges (and their thin skins) first overlap at x = -0.9, last at x = 0.9.
  EXPECT_EQ(waiting.enterExitSteps, (std::vector<int>{17, 24}));
  EXPECT_TRUE(waiting.foundByRay);
  EXPECT_TRUE(waiting.foundByPoint);
  EXPECT_TRUE(synced.foundByRay);

  // A body added later lands on where the static collider is now, not where it was.
  PlayerLoop::ResetAll();
  Physics2D::ResetForTests();
  auto* ground = MakeWith<BoxCollider2D>("Ground", {0, 0, 0});
  ground->set_size({4, 1});
  Steps(2);
  for (int i = 1; i <= 10; ++i) {
    ground->transform()->set_position({2.0f * i, 0, 0});
    Steps(1);
  }
  GameObject* ball = Make("Ball", {20, 3, 0});
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->set_radius(0.5f);
  Steps(150);
  EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, MovedStaticCollidersMeetBodiesThatTheStepMoves) {
  // A kinematic body with full contacts moves a unit a step: the static box put in its way
  // (clear of where the body is before the step) is met in that step.
  GameObject* mover = Make("Mover", {0, 0, 0});
  auto* rb = mover->AddComponent<Rigidbody2D>();
  rb->set_bodyType(RigidbodyType2D::Kinematic);
  rb->set_useFullKinematicContacts(true);
  mover->AddComponent<BoxCollider2D>();
  auto* log = mover->AddComponent<MessageLog>();
  auto* box = MakeWith<BoxCollider2D>("Box", {-30, 0, 0});
  Steps(2);
  rb->set_velocity({50, 0});
  box->transform()->set_position({1.5f + mover->transform()->position().x, 0, 0});
  Steps(1);
  EXPECT_EQ(log->lines, std::vector<std::string>{"CollisionEnter:Box"});
}

TEST_F(PhysicsTest, StaticCollidersThatGrowOrTiltAreBroughtInLine) {
  auto* zone = MakeWith<BoxCollider2D>("Zone", {0, 0, 0});
  zone->set_isTrigger(true);
  auto* log = zone->gameObject()->AddComponent<EnterExitLog>();
  auto* box = MakeWith<BoxCollider2D>("Box", {3, 0, 0});
  box->set_size({1, 0.2f});
  Steps(2);
  box->transform()->set_localScale({5, 1, 1});  // reaches x = 0.5
  Steps(1);
  EXPECT_EQ(log->lines, std::vector<std::string>{"Enter:Box"});
  box->transform()->set_localScale({1, 1, 1});
  Steps(1);
  EXPECT_EQ(log->lines.back(), "Exit:Box");
  // Turned out of the plane the long box is seen nearly end on (x from 2.57 to 3.43); turned
  // back it reaches the zone again.
  box->transform()->set_eulerAngles({0, 80, 0});
  box->transform()->set_localScale({5, 1, 1});
  Steps(2);
  EXPECT_EQ(log->lines.size(), 2u);
  box->transform()->set_eulerAngles({0, 0, 0});
  Steps(1);
  EXPECT_EQ(log->lines.back(), "Enter:Box");
}

}  // namespace
}  // namespace kiln::test
