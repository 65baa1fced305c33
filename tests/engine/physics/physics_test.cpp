/*
 * Builds small scenes, steps them and checks what comes out: resting positions, enter and exit
 * messages, the answers of ray and overlap queries, and the collider shapes made from sprites and
 * point lists. Most expected numbers follow from the default sizes, a 1 x 1 box and a circle of
 * radius 0.5, centred on the object. Messages are reported by a step, while queries also see
 * changes made since the last one. Some tests change gravity or ignored layers and leave it to the
 * fixture's reset to put them back.
 */
#include <cmath>

#include "engine/physics/geometry2d.h"
#include "engine/render/ray.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/physics/physics_fixture.h"

namespace kiln::test {

// Stands once, outside the unnamed namespace, because MessageLog is declared in the shared fixture
// header and used by other test files too.
KILN_COMPONENT_IMPL(MessageLog)

namespace {

TEST_F(PhysicsTest, BodyDroppedOntoStaticBoxRestsOnIt) {
  auto* ground = MakeWith<BoxCollider2D>("Ground", {0, 0, 0});
  ground->set_size({10, 1});
  GameObject* box = Make("Box", {0.3f, 4, 0});
  auto* rb = box->AddComponent<Rigidbody2D>();
  box->AddComponent<BoxCollider2D>();
  auto* log = box->AddComponent<MessageLog>();
  // The box starts with its underside at 3.5, three units above the ground's top, so most of this
  // time is left for it to settle.
  Steps(200);  // four seconds
  Vector3 p = box->transform()->position();
  EXPECT_NEAR(p.y, 1.0f, 0.02f);  // half the ground plus half the box
  EXPECT_NEAR(p.x, 0.3f, 0.01f);
  EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);
  EXPECT_NEAR(box->transform()->eulerAngles().z, 0.0f, 0.5f);
  // A single enter: the settled box must not lose and regain its contact from step to step.
  ASSERT_EQ(log->lines, std::vector<std::string>{"CollisionEnter:Ground"});
  ASSERT_FALSE(log->collisions[0].contacts.empty());
  EXPECT_NEAR(log->collisions[0].contacts[0].normal.y, 1.0f, 1e-4f);  // from the ground towards the box
  EXPECT_TRUE(Physics2D::IsTouching(ground, box->GetComponent<BoxCollider2D>()));
  // Lift it away by code: the contact ends.
  box->transform()->set_position({0, 20, 0});
  // The exit is reported by the next step, not by set_position itself.
  Steps(1);
  EXPECT_EQ(log->lines.back(), "CollisionExit:Ground");
  EXPECT_FALSE(Physics2D::IsTouching(ground, box->GetComponent<BoxCollider2D>()));
}

TEST_F(PhysicsTest, TriggerEnterAndExitBetweenKinematicAndBodylessColliders) {
  GameObject* mover = Make("Mover", {-3, 0, 0});
  auto* rb = mover->AddComponent<Rigidbody2D>();
  rb->set_bodyType(RigidbodyType2D::Kinematic);
  auto* circle = mover->AddComponent<CircleCollider2D>();
  circle->set_radius(0.5f);
  circle->set_isTrigger(true);
  auto* moverLog = mover->AddComponent<MessageLog>();
  GameObject* wall = Make("Wall", {0, 0, 0});
  wall->AddComponent<BoxCollider2D>();
  auto* wallLog = wall->AddComponent<MessageLog>();
  std::vector<float> enterAt, exitAt;
  for (int i = 0; i < 24; ++i) {
    // Moved by code, as a template moves its objects.
    mover->transform()->set_position({-3.0f + 0.25f * i, 0, 0});
    // Comparing the log's length around a single step ties each message to the position that
    // caused it.
    size_t before = moverLog->lines.size();
    Steps(1);
    if (moverLog->lines.size() > before) {
      const std::string& l = moverLog->lines.back();
      (l.rfind("TriggerEnter", 0) == 0 ? enterAt : exitAt).push_back(mover->transform()->position().x);
    }
  }
  // Both objects hear of the pair, each with the other's name.
  EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"TriggerEnter:Wall", "TriggerExit:Wall"}));
  EXPECT_EQ(wallLog->lines, (std::vector<std::string>{"TriggerEnter:Mover", "TriggerExit:Mover"}));
  ASSERT_EQ(enterAt.size(), 1u);
  ASSERT_EQ(exitAt.size(), 1u);
  EXPECT_NEAR(enterAt[0], -1.0f, 0.01f);  // circle edge meets the box edge at x = -1
  EXPECT_NEAR(exitAt[0], 1.25f, 0.01f);   // first position past x = 1
  // Steps i = 9 to 16 can each give a stay; the bound is loose on purpose, since only the enter
  // and exit positions are pinned down.
  EXPECT_GT(moverLog->stays, 3);

  // Two body-less colliders, one a trigger, also meet; a disabled one leaves with an exit.
  auto* zone = MakeWith<BoxCollider2D>("Zone", {10, 0, 0});
  zone->set_isTrigger(true);
  auto* zoneLog = zone->gameObject()->AddComponent<MessageLog>();
  GameObject* still = Make("Still", {10.5f, 0, 0});
  auto* stillBox = still->AddComponent<BoxCollider2D>();
  Steps(1);
  EXPECT_EQ(zoneLog->lines, std::vector<std::string>{"TriggerEnter:Still"});
  // Disabling a collider while it touches does not end the pair silently: the next step sends the
  // exit.
  stillBox->set_enabled(false);
  Steps(1);
  EXPECT_EQ(zoneLog->lines.back(), "TriggerExit:Still");
}

// Along the x axis A spans 1.5 to 2.5, B 3.5 to 4.5 and C 5.5 to 6.5, so the distances from the
// origin give both the order of the hits and the ray lengths that reach one, two or three of them.
TEST_F(PhysicsTest, RaycastOrderMasksTriggersAndDepth) {
  auto* a = MakeWith<BoxCollider2D>("A", {2, 0, 0});
  auto* b = MakeWith<BoxCollider2D>("B", {4, 0, 0});
  auto* c = MakeWith<BoxCollider2D>("C", {6, 0, 0});
  b->gameObject()->layer = 8;
  c->set_isTrigger(true);
  auto hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, a);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, a);
  EXPECT_EQ(all[1].collider, b);
  EXPECT_EQ(all[2].collider, c);
  // The mask lets the ray pass through A, which is nearer but on layer 0.
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, 1 << 8).collider, b);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));  // too short
  // 3.6 reaches A at 1.5 and B at 3.5, but not C at 5.5.
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 3.6f).size(), 2u);
  // A global switch: C, the only trigger, drops out. It is turned on again at once because the
  // checks below use the defaults.
  Physics2D::set_queriesHitTriggers(false);
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 2u);
  Physics2D::set_queriesHitTriggers(true);
  // Starting inside a collider hits it at distance 0; a zero direction finds what is under the point.
  auto inside = Physics2D::Raycast({2, 0}, {1, 0});
  EXPECT_EQ(inside.collider, a);
  EXPECT_EQ(inside.distance, 0.0f);
  EXPECT_EQ(Physics2D::Raycast({4.2f, 0.1f}, {0, 0}).collider, b);
  EXPECT_FALSE(Physics2D::Raycast({3, 3}, {0, 0}));
  // Equal distance: the one nearer the camera (smaller z) comes first.
  auto* front = MakeWith<BoxCollider2D>("Front", {0, 5, -1});
  auto* back = MakeWith<BoxCollider2D>("Back", {0, 5, 1});
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, 0}).collider, front);
  // The last two arguments limit z to 0 to 2, which leaves out Front at z = -1.
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, 0}, 1, Physics2D::DefaultRaycastLayers, 0, 2).collider, back);
  // Bad input answers nothing.
  EXPECT_FALSE(Physics2D::Raycast({NAN, 0}, {1, 0}));
}

// Three colliders lie over the origin at z = -2, -1 and 1. Among those the mask lets through, the
// one with the smallest z is the answer, so changing the mask alone changes the result.
TEST_F(PhysicsTest, OverlapPointWithLayerMasks) {
  auto* low = MakeWith<BoxCollider2D>("Low", {0, 0, 1});
  auto* high = MakeWith<CircleCollider2D>("High", {0.2f, 0, -1});
  high->gameObject()->layer = 8;
  auto* hidden = MakeWith<BoxCollider2D>("Hidden", {0, 0, -2});
  hidden->gameObject()->layer = 2;  // ignore-raycast layer: left out by default
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), high);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 0), low);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 8), high);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 5), nullptr);
  // With all layers allowed, layer 2 counts as well, and Hidden wins with z = -2.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::AllLayers), hidden);
  // The list has the same default mask and the same order, nearest z first.
  auto all = Physics2D::OverlapPointAll({0, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], high);
  EXPECT_EQ(all[1], low);
  // Inside the box, which ends at 0.5, but 0.25 across and 0.45 up from the circle's centre, a
  // distance of about 0.515 against a radius of 0.5.
  EXPECT_EQ(Physics2D::OverlapPoint({0.45f, 0.45f}), low);  // outside the circle's round edge
  // Disabled and inactive colliders are not found.
  high->set_enabled(false);
  // No step has run since the change: queries take account of it directly.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), low);
  low->gameObject()->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  high->set_enabled(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), high);
  // The query circle reaches left to x = 0.5 and High reaches right to 0.7, so they overlap
  // although neither holds the other's centre.
  EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 1.0f, 1 << 8), high);
  EXPECT_EQ(Physics2D::OverlapArea({-3, -3}, {-2, -2}), nullptr);
}

// Only the parent is moved, scaled and turned, and no step runs at all: each query has to bring
// the child's shape in line with its world transform first.
TEST_F(PhysicsTest, CollidersFollowTransformsMovedByCode) {
  GameObject* parent = Make("Parent", {0, 0, 0});
  GameObject* child = Make("Child", {0, 0, 0});
  child->transform()->SetParent(parent->transform(), false);
  auto* box = child->AddComponent<BoxCollider2D>();
  EXPECT_TRUE(box->OverlapPoint({0, 0}));
  parent->transform()->set_position({5, 0, 0});  // no step in between
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  parent->transform()->set_localScale({4, 1, 1});
  // Scaled by 4 the box spans x = 3 to 7 around the parent at 5.
  EXPECT_EQ(Physics2D::OverlapPoint({6.9f, 0}), box);
  parent->transform()->set_eulerAngles({0, 0, 90});
  // After the quarter turn the long side runs along y, from -2 to 2, so the point at x = 6.9 is
  // now outside.
  EXPECT_EQ(Physics2D::OverlapPoint({5, 1.9f}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({6.9f, 0}), nullptr);
  // The turn by 90 degrees makes local (0, 1) point to world (-1, 0), so the box's middle moves to
  // x = 4 and its span to 3.5 to 4.5.
  box->set_offset({0, 1});  // local offset, turned with the object
  EXPECT_EQ(Physics2D::OverlapPoint({4.2f, 0}), box);
  Bounds b = box->bounds();
  EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.size().y, 4.0f, 1e-4f);
}

TEST_F(PhysicsTest, BodiesForcesAndConstraints) {
  // Without gravity the speeds below come only from the impulses and velocities the test sets.
  Physics2D::set_gravity({0, 0});
  GameObject* go = Make("Ball", {0, 0, 0});
  auto* rb = go->AddComponent<Rigidbody2D>();
  go->AddComponent<CircleCollider2D>();
  rb->set_mass(2);
  rb->AddForce({4, 0}, ForceMode2D::Impulse);  // the body joins the world at once
  // An impulse changes speed by impulse / mass, 4 / 2 = 2, and can be read before any step.
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
  // 50 steps of 0.02 s are one second, so a speed of 2 covers 2 units.
  Steps(50);
  EXPECT_NEAR(go->transform()->position().x, 2.0f, 1e-3f);
  rb->set_constraints(RigidbodyConstraints2D::FreezePositionX);
  rb->set_velocity({3, 1});
  // In 0.2 s the free axis moves 1 x 0.2 = 0.2, while the speed of 3 along the frozen axis has no
  // effect.
  Steps(10);
  EXPECT_NEAR(go->transform()->position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(go->transform()->position().y, 0.2f, 1e-3f);
  rb->set_constraints(RigidbodyConstraints2D::None);
  rb->set_velocity({0, 0});
  // Drag would slow the spin and leave the angle short of the 90 degrees that 90 degrees a second
  // should give.
  rb->set_angularDrag(0);
  rb->set_angularVelocity(90);
  Steps(50);  // one second
  EXPECT_NEAR(go->transform()->eulerAngles().z, 90.0f, 1.0f);
  rb->set_angularVelocity(0);
  rb->AddTorque(1, ForceMode2D::Impulse);
  // Only the sign is checked, as the size depends on the body's inertia.
  EXPECT_GT(rb->angularVelocity(), 0);
  // Gravity scale and a kinematic body that ignores gravity.
  Physics2D::set_gravity({0, -10});
  GameObject* k = Make("Kinematic", {10, 0, 0});
  auto* krb = k->AddComponent<Rigidbody2D>();
  krb->set_isKinematic(true);
  k->AddComponent<BoxCollider2D>();
  krb->MovePosition({10, 3});
  // One step carries the body the whole way to the target; the ten steps after it show that it
  // stays there, with neither gravity nor leftover speed moving it.
  Steps(1);
  EXPECT_NEAR(k->transform()->position().y, 3.0f, 1e-4f);
  Steps(10);
  EXPECT_NEAR(k->transform()->position().y, 3.0f, 1e-4f);
  // Not simulated: out of the world and of the queries.
  krb->set_simulated(false);
  // Leaving and rejoining the simulation shows in queries without a step.
  EXPECT_EQ(Physics2D::OverlapPoint({10, 3}), nullptr);
  krb->set_simulated(true);
  EXPECT_NE(Physics2D::OverlapPoint({10, 3}), nullptr);
}

TEST_F(PhysicsTest, ClosestPointAndTouching) {
  auto* box = MakeWith<BoxCollider2D>("Box", {0, 0, 0});
  // A point outside is brought to the nearest edge: x from 3 to 0.5, with y kept at 0.2.
  Vector2 p = Physics2D::ClosestPoint({3, 0.2f}, box);
  EXPECT_NEAR(p.x, 0.5f, 1e-3f);
  EXPECT_NEAR(p.y, 0.2f, 1e-3f);
  // A point already inside comes back exactly as given, hence the comparison without a tolerance.
  EXPECT_EQ(Physics2D::ClosestPoint({0.1f, 0.1f}, box), Vector2(0.1f, 0.1f));
  auto* circle = MakeWith<CircleCollider2D>("Circle", {5, 0, 0});
  Vector2 q = circle->ClosestPoint({5, 3});
  EXPECT_NEAR(q.y, 0.5f, 1e-3f);
  EXPECT_FALSE(box->IsTouching(circle));
  circle->set_isTrigger(true);
  circle->transform()->set_position({0.9f, 0, 0});
  // The circle now reaches left to 0.4, inside the box's edge at 0.5; the step is what turns that
  // overlap into a touching pair.
  Steps(1);
  EXPECT_TRUE(box->IsTouching(circle));
  // The third argument is a mask, not a layer number: 1 stands for layer 0, where the circle is,
  // and 1 << 4 for layer 4, where nothing is.
  EXPECT_TRUE(Physics2D::IsTouchingLayers(box, 1));
  EXPECT_FALSE(Physics2D::IsTouchingLayers(box, 1 << 4));
}

// Makes a 64 x 64 sprite at 32 pixels per unit, so 2 x 2 units with the pivot in the middle. It
// shows a red disc of radius 20 pixels around 31.5, the texture's true centre between pixels 31
// and 32, or has no pixels drawn when empty is set.
std::shared_ptr<Sprite> DiscSprite(bool empty) {
  auto tex = std::make_shared<Texture2D>(64, 64);
  if (!empty)
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if ((x - 31.5f) * (x - 31.5f) + (y - 31.5f) * (y - 31.5f) < 20.0f * 20.0f)
          tex->SetPixel32(x, y, {255, 0, 0, 255});
  auto s = Sprite::Create(tex, Rect(0, 0, 64, 64), {0.5f, 0.5f}, 32);
  s->name = empty ? "empty" : "disc";
  return s;
}

TEST_F(PhysicsTest, PolygonFitsTheSpriteOutline) {
  GameObject* go = Make("Disc", {0, 0, 0});
  // The sprite has to be in place before the collider is added, because adding the collider is
  // what fits it to the outline.
  go->AddComponent<SpriteRenderer>()->sprite = DiscSprite(false);
  auto* poly = go->AddComponent<PolygonCollider2D>();
  ASSERT_GE(poly->GetTotalPointCount(), 8);
  // The disc has radius 20 px = 0.625 units; the texture's corners are transparent.
  EXPECT_TRUE(poly->OverlapPoint({0, 0}));
  // The points at 0.55 and 0.7 bracket the radius of 0.625, leaving room for an outline that only
  // approximates the circle.
  EXPECT_TRUE(poly->OverlapPoint({0.55f, 0}));
  EXPECT_TRUE(poly->OverlapPoint({0, -0.55f}));
  EXPECT_FALSE(poly->OverlapPoint({0.7f, 0}));
  EXPECT_FALSE(poly->OverlapPoint({0.9f, 0.9f}));
  EXPECT_TRUE(warnings.empty());

  GameObject* ghost = Make("Ghost", {5, 0, 0});
  ghost->AddComponent<SpriteRenderer>()->sprite = DiscSprite(true);
  auto* box = ghost->AddComponent<PolygonCollider2D>();
  // With no drawn pixel to follow, the collider falls back to the four corners of the sprite and
  // logs one warning.
  EXPECT_EQ(box->GetTotalPointCount(), 4);
  EXPECT_TRUE(box->OverlapPoint({5.9f, 0.9f}));  // the sprite's whole 2 x 2 box
  EXPECT_EQ(warnings.size(), 1u);

  // Box and circle colliders added by code take the sprite's size.
  GameObject* b = Make("Sized", {10, 0, 0});
  b->AddComponent<SpriteRenderer>()->sprite = DiscSprite(false);
  EXPECT_EQ(b->AddComponent<BoxCollider2D>()->size(), Vector2(2, 2));
  // Half the sprite's width of 2, not the radius of the drawn disc.
  EXPECT_FLOAT_EQ(b->AddComponent<CircleCollider2D>()->radius(), 1.0f);
}

TEST_F(PhysicsTest, ConcavePolygonsAndDegenerateShapes) {
  // An L shape: its notch is empty.
  auto* poly = MakeWith<PolygonCollider2D>("L", {0, 0, 0});
  // Box2D polygons are convex, so this outline cannot become one shape; a hull around it would
  // wrongly fill the notch at (1.5, 1.5).
  poly->set_points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
  EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
  // Degenerate shapes never become Box2D's fallback box.
  auto* flat = MakeWith<BoxCollider2D>("Flat", {10, 0, 0});
  flat->set_size({0, 0});
  auto* line = MakeWith<PolygonCollider2D>("Line", {20, 0, 0});
  line->set_points({{0, 0}, {1, 0}, {2, 0}});
  // A unit box around x = 10 would contain this point, so finding nothing shows that no such box
  // was made; the next point does the same for the line.
  EXPECT_EQ(Physics2D::OverlapPoint({10.4f, 0.4f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({20.5f, 0.5f}), nullptr);
  // Stepping with these colliders in the world must not fail either.
  Steps(2);
  auto tris = Triangulate({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  // A simple polygon of n corners splits into n - 2 triangles: 6 - 2 = 4.
  EXPECT_EQ(tris.size(), 4u);
}

TEST_F(PhysicsTest, OutlinesThatNearlyRunInLineBecomeShapesBox2DAccepts) {
  struct Case {
    const char* name;
    std::vector<Vector2> hull;
    size_t kept;
  };
  // Each case gives a hull and how many points must remain. A point 1e-6 off an edge is dropped,
  // three points in line shrink to two, too few for a polygon, and the 48-point circle keeps all
  // of its small turns.
  const std::vector<Case> cases = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 4},
      {"a point a hair off the bottom edge", {{0, 0}, {0.5f, -1e-6f}, {1, 0}, {1, 1}, {0, 1}}, 4},
      {"all in line", {{0, 0}, {1, 1e-7f}, {2, 0}}, 2},
      {"a fine circle keeps every vertex", {}, 48},
  };
  // Taken by value because DropFlatTurns edits the hull in place and the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    // An empty hull marks the circle case, whose points are computed here, 7.5 degrees apart.
    if (c.hull.empty())
      for (int i = 0; i < 48; ++i) c.hull.push_back({std::cos(i * 6.2831853f / 48), std::sin(i * 6.2831853f / 48)});
    DropFlatTurns(c.hull);
    EXPECT_EQ(c.hull.size(), c.kept);
  }
  // Far from the origin a sliver's area is measured as it is, not as rounding makes it.
  std::vector<Vector2> sliver = {{99.9906616f, 100}, {99.9945221f, 100}, {100, 100.000053f}};
  // Twice the area is base times height, about 2e-7. Products of coordinates near 100 are near
  // 10000, where neighbouring floats lie about 0.001 apart, so multiplying the raw coordinates
  // would drown the result.
  EXPECT_NEAR(SignedArea2(sliver), 0.0038605f * 0.000053f, 1e-7f);
  auto* far = MakeWith<PolygonCollider2D>("Sliver far out", {0, 0, 0});
  far->set_points(sliver);
  // Colliders whose points lie nearly along a line or a very flat arc are made and stepped
  // (Box2D's own hull used to loop on such points and abort).
  std::vector<Vector2> flatArc, jitteredLine;
  // Both outlines run over 2 units in 41 points: one rises to only 1e-5 at its middle, the other
  // zigzags by 1e-7 about a straight line.
  for (int i = 0; i <= 40; ++i) {
    float x = i * 0.05f;
    flatArc.push_back({x, 1e-5f * x * (2 - x)});
    jitteredLine.push_back({x, (i % 2 ? 1 : -1) * 1e-7f});
  }
  // One point well below gives the flat arc a real area, which the query at the end looks for at
  // (31, -0.2).
  flatArc.push_back({1, -0.5f});
  auto* arc = MakeWith<PolygonCollider2D>("Arc", {30, 0, 0});
  arc->set_points(flatArc);
  auto* line = MakeWith<PolygonCollider2D>("Jittered", {40, 0, 0});
  line->set_points(jitteredLine);
  GameObject* body = Make("Body", {30.5f, 2, 0});
  body->AddComponent<Rigidbody2D>();
  body->AddComponent<PolygonCollider2D>()->set_points(flatArc);
  Steps(20);
  EXPECT_NE(Physics2D::OverlapPoint({31, -0.2f}), nullptr);
}

// A trigger that destroys what enters it, in the message.
class Eater : public Behaviour, public IPhysicsCallbacks {
  KILN_COMPONENT(Eater, Behaviour)
 public:
  int eaten = 0;
  // Destroys the other object while the step's messages are still being handed out, so whatever is
  // left to send must cope with an object that has gone. The count is raised first and nothing
  // touches o afterwards.
  void OnTriggerEnter2D(Collider2D* o) override {
    ++eaten;
    DestroyImmediate(o->gameObject());
  }
};
KILN_COMPONENT_IMPL(Eater)

TEST_F(PhysicsTest, MessagesRunFromThePlayerLoopAndSurviveDestroy) {
  auto* mouth = MakeWith<BoxCollider2D>("Mouth", {0, 0, 0});
  mouth->set_isTrigger(true);
  auto* eater = mouth->gameObject()->AddComponent<Eater>();
  // The three objects sit at y = 0, 0.2 and 0.4, all inside the mouth, and without gravity they
  // stay there until the first physics step.
  for (int i = 0; i < 3; ++i) {
    GameObject* food = Make("Food", {0, 0.2f * i, 0});
    food->AddComponent<Rigidbody2D>()->set_gravityScale(0);
    food->AddComponent<CircleCollider2D>();
    // Makes the food take messages too, so the pair has a listener on the object being destroyed.
    food->AddComponent<MessageLog>();
  }
  // Frames of the player loop instead of Steps, to show that the loop itself runs physics and
  // delivers the messages.
  PlayerLoop::Frames(3);
  EXPECT_EQ(eater->eaten, 3);
  EXPECT_EQ(GameObject::Find("Food"), nullptr);
}

TEST_F(PhysicsTest, DynamicPairsEnterStayExitAndSurviveRemoval) {
  auto* zone = MakeWith<BoxCollider2D>("Zone", {0, 0, 0});
  zone->set_size({4, 4});
  zone->set_isTrigger(true);
  auto* zoneLog = zone->gameObject()->AddComponent<MessageLog>();
  std::vector<GameObject*> balls;
  // Balls of radius 0.2 at x = -1, 0 and 1 fit inside the zone, which reaches from -2 to 2, and do
  // not touch one another.
  for (int i = 0; i < 3; ++i) {
    GameObject* ball = Make("Ball" + std::to_string(i), {-1.0f + i, 0, 0});
    ball->AddComponent<Rigidbody2D>()->set_gravityScale(0);
    ball->AddComponent<CircleCollider2D>()->set_radius(0.2f);
    balls.push_back(ball);
  }
  Steps(2);
  EXPECT_EQ(zoneLog->lines.size(), 3u);
  // The first step sends the three enters and no stays.
  EXPECT_EQ(zoneLog->stays, 3);  // the second step
  // Disabled: an exit. Deactivated: an exit. Destroyed: gone without a message, no crash.
  balls[0]->GetComponent<CircleCollider2D>()->set_enabled(false);
  balls[1]->SetActive(false);
  DestroyImmediate(balls[2]);
  Steps(1);
  // There is no line for Ball2: its object no longer exists when the step compares the pairs.
  EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"TriggerEnter:Ball0", "TriggerEnter:Ball1", "TriggerEnter:Ball2",
                                                      "TriggerExit:Ball0", "TriggerExit:Ball1"}));
  EXPECT_FALSE(Physics2D::IsTouching(zone, balls[0]->GetComponent<CircleCollider2D>()));
  // Back on: enters again; a body turned kinematic moves to the overlap pass (exit, enter).
  balls[0]->GetComponent<CircleCollider2D>()->set_enabled(true);
  Steps(1);
  EXPECT_EQ(zoneLog->lines.back(), "TriggerEnter:Ball0");
  balls[0]->GetComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
  Steps(2);
  // Whatever messages the change of body type causes, the pair must end up touching again.
  EXPECT_TRUE(Physics2D::IsTouching(zone, balls[0]->GetComponent<CircleCollider2D>()));
  // Destroyed while a ball still touches it; the last step has to run without the zone.
  DestroyImmediate(zone->gameObject());
  Steps(1);
}

TEST_F(PhysicsTest, CompositeReportsForItsParts) {
  GameObject* root = Make("Root", {0, 0, 0});
  root->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Static);
  auto* comp = root->AddComponent<CompositeCollider2D>();
  GameObject* left = Make("Left", {-1, 0, 0});
  left->transform()->SetParent(root->transform(), true);
  left->AddComponent<BoxCollider2D>()->set_usedByComposite(true);
  GameObject* right = Make("Right", {1, 0, 0});
  right->transform()->SetParent(root->transform(), true);
  right->AddComponent<BoxCollider2D>()->set_usedByComposite(true);
  // The point lies in the right box, but the answer is the composite, which stands in for the
  // boxes that are used by it.
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), comp);
  Bounds b = comp->bounds();
  // The parts span -1.5 to -0.5 and 0.5 to 1.5, so the bounds are 3 wide, gap included.
  EXPECT_NEAR(b.size().x, 3.0f, 1e-4f);
  EXPECT_EQ(comp->parts().size(), 2u);
}

TEST_F(PhysicsTest, IgnoredLayersDoNotCollide) {
  auto* ground = MakeWith<BoxCollider2D>("Ground", {0, 0, 0});
  ground->set_size({10, 1});
  ground->gameObject()->layer = 3;
  GameObject* box = Make("Box", {0, 2, 0});
  box->layer = 4;
  box->AddComponent<Rigidbody2D>();
  box->AddComponent<BoxCollider2D>();
  Physics2D::IgnoreLayerCollision(3, 4);
  // Asked with the layers swapped: the rule holds for the pair, not for an order.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(4, 3));
  Steps(100);
  EXPECT_LT(box->transform()->position().y, -2.0f);  // fell through
}

}  // namespace
}  // namespace kiln::test

namespace kiln::test {
namespace {

TEST_F(PhysicsTest, RayFromTheCameraMeetsTheNearestColliderFirst) {
  auto* back = MakeWith<BoxCollider2D>("Back", {0, 0, 2});
  auto* front = MakeWith<BoxCollider2D>("Front", {0.2f, 0, -1});
  Ray ray({0, 0, -10}, {0, 0, 1});
  auto hit = Physics2D::GetRayIntersection(ray);
  EXPECT_EQ(hit.collider, front);
  // Distance is measured along the ray, from z = -10 to Front's plane at z = -1.
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  auto all = Physics2D::GetRayIntersectionAll(ray);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider, back);
  // A length of 5 ends at z = -5, before either plane.
  EXPECT_FALSE(Physics2D::GetRayIntersection(ray, 5.0f));  // stops short of both
  // A slanted ray meets each collider in its own plane.
  Ray slant({-10, 0, -10}, {1, 0, 1});
  EXPECT_EQ(Physics2D::GetRayIntersection(slant).collider, nullptr);  // reaches x = -1 at z = -1, x = 2 at z = 2
  // Starting 0.8 further right, the ray is at x = -0.2 when it reaches z = -1, within Front's span
  // of -0.3 to 0.7.
  Ray slant2({-9.2f, 0, -10}, {1, 0, 1});
  EXPECT_EQ(Physics2D::GetRayIntersection(slant2).collider, front);
}

}  // namespace
}  // namespace kiln::test

namespace kiln::test {
namespace {

TEST_F(PhysicsTest, BouncyMaterialBouncesAndFieldsRoundTrip) {
  auto* ground = MakeWith<BoxCollider2D>("Ground", {0, 0, 0});
  ground->set_size({10, 1});
  GameObject* ball = Make("Ball", {0, 3, 0});
  auto* rb = ball->AddComponent<Rigidbody2D>();
  // Friction 0.4 and bounciness 1, so a bounce should give back nearly all the speed.
  rb->set_sharedMaterial(PhysicsMaterial2D::Create(0.4f, 1.0f, "rubber"));
  ball->AddComponent<CircleCollider2D>();
  float lowest = 10, highAfter = 0;
  bool bounced = false;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    float y = ball->transform()->position().y;
    // The first upward speed marks the bounce; only heights after it count towards highAfter, so
    // the starting height of 3 cannot pass the check.
    if (rb->velocity().y > 0) bounced = true;
    if (!bounced) lowest = std::min(lowest, y);
    else highAfter = std::max(highAfter, y);
  }
  EXPECT_TRUE(bounced);
  // The ball's centre meets the ground at y = 1 after a drop of 2, so rising above 2 means more
  // than half the drop is regained.
  EXPECT_GT(highAfter, 2.0f);  // most of the drop comes back
  FieldContext ctx;
  Json j = rb->WriteFields(ctx);
  EXPECT_EQ(j["sharedMaterial"]["bounciness"], 1.0f);
  // A body on no object is enough here, since only its fields are read back.
  Rigidbody2D other;
  other.ReadFields(j, ctx);
  ASSERT_TRUE(other.sharedMaterial());
  EXPECT_EQ(other.sharedMaterial()->name, "rubber");
}

}  // namespace
}  // namespace kiln::test

namespace kiln::test {
namespace {

TEST_F(PhysicsTest, PolygonFollowsConcaveOutlinesAndIslands) {
  // A "U" (open at the top) and a separate dot, 32 pixels per unit.
  auto tex = std::make_shared<Texture2D>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // A 40 x 40 pixel square from 4 to 43, less a notch 16 pixels wide that starts at y = 16 and
      // runs out through the top.
      bool u = x >= 4 && x < 44 && y >= 4 && y < 44 && !(x >= 16 && x < 32 && y >= 16);
      bool dot = x >= 52 && x < 60 && y >= 52 && y < 60;
      if (u || dot) tex->SetPixel32(x, y, {0, 0, 255, 255});
    }
  auto sprite = Sprite::Create(tex, Rect(0, 0, 64, 64), {0, 0}, 32);  // pivot bottom-left
  GameObject* go = Make("U", {0, 0, 0});
  go->AddComponent<SpriteRenderer>()->sprite = sprite;
  auto* poly = go->AddComponent<PolygonCollider2D>();
  // One path for the U and one for the dot; a single outline around both would cover the gap
  // between them.
  EXPECT_EQ(poly->pathCount(), 2);
  // Takes pixel coordinates: with the pivot in the corner and the object at the origin, dividing
  // by 32 gives world units.
  auto in = [&](float px, float py) { return poly->OverlapPoint({px / 32, py / 32}); };
  EXPECT_TRUE(in(8, 30));    // left arm
  EXPECT_TRUE(in(38, 30));   // right arm
  EXPECT_TRUE(in(24, 8));    // bottom
  EXPECT_FALSE(in(24, 30));  // inside the U's notch
  EXPECT_TRUE(in(56, 56));   // the dot
  EXPECT_FALSE(in(50, 50));  // between them
  EXPECT_FALSE(in(2, 2));
}

}  // namespace
}  // namespace kiln::test
