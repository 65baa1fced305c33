// N dynamic bodies falling through trigger zones onto a floor, a fixed number of steps: our
// physics layer (components, transform sync, messages) against bare Box2D with the same bodies
// and a contact listener that sees the same begin and end events, in paired rounds. Both must
// end in the same state (every body's position and angle) with the same number of events:
// every object of ours (the floor too) takes the messages, so each begin or end of a touch is
// two messages, one per side.
// --sizes=50,200,1000 sets N; --steps=S the steps per run (default 300).
#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/paired.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

namespace {

constexpr int kZones = 10;
constexpr float kDt = 0.02f;
// Grid of start points above the floor.
// Rows of at least 20 and at most 10 rows: a larger world is wider, not a taller pile (a tall
// pile amplifies the last bit of any difference into a different end state).
int perRow = 20;
kiln::Vector2 Start(int i) { return {-10.0f + float(i % perRow) * 1.05f, 3.0f + float(i / perRow) * 1.1f}; }
float FloorHalfWidth() { return std::max(20.0f, perRow * 0.6f + 2); }
kiln::Vector2 Zone(int z) { return {-10.0f + float(z) * 2.2f, 1.5f}; }

int messages = 0;

class Counter : public kiln::Behaviour, public kiln::IPhysicsCallbacks {
  KILN_COMPONENT(Counter, kiln::Behaviour)
 public:
  void OnTriggerEnter2D(kiln::Collider2D*) override { ++messages; }
  void OnTriggerExit2D(kiln::Collider2D*) override { ++messages; }
  void OnCollisionEnter2D(kiln::Collision2D&) override { ++messages; }
  void OnCollisionExit2D(kiln::Collision2D&) override { ++messages; }
};
KILN_COMPONENT_IMPL(Counter)

std::vector<kiln::Rigidbody2D*> BuildOurs(int bodies) {
  kiln::PlayerLoop::ResetAll();
  kiln::Physics2D::ResetForTests();
  kiln::GameObject* floor = kiln::GameObject::Create("Floor");
  floor->transform()->set_position({FloorHalfWidth() - 20, 0, 0});
  floor->AddComponent<kiln::BoxCollider2D>()->set_size({2 * FloorHalfWidth(), 1});
  floor->AddComponent<Counter>();
  for (int z = 0; z < kZones; ++z) {
    kiln::GameObject* zone = kiln::GameObject::Create("Zone");
    zone->transform()->set_position({Zone(z).x, Zone(z).y, 0});
    auto* box = zone->AddComponent<kiln::BoxCollider2D>();
    box->set_size({1.5f, 1.5f});
    box->set_isTrigger(true);
    zone->AddComponent<Counter>();
  }
  std::vector<kiln::Rigidbody2D*> out;
  for (int i = 0; i < bodies; ++i) {
    kiln::GameObject* go = kiln::GameObject::Create("Body");
    go->transform()->set_position({Start(i).x, Start(i).y, 0});
    out.push_back(go->AddComponent<kiln::Rigidbody2D>());
    (i % 2 ? static_cast<kiln::Collider2D*>(go->AddComponent<kiln::BoxCollider2D>())
           : go->AddComponent<kiln::CircleCollider2D>());
    go->AddComponent<Counter>();
  }
  kiln::Physics2D::SyncTransforms();
  return out;
}

struct Listener : b2ContactListener {
  int events = 0;
  void BeginContact(b2Contact*) override { ++events; }
  void EndContact(b2Contact*) override { ++events; }
};

struct Bare {
  std::unique_ptr<b2World> world;
  Listener listener;
  std::vector<b2Body*> bodies;
  void Build(int count) {
    bodies.clear();
    world = std::make_unique<b2World>(b2Vec2{0, -9.81f});
    listener.events = 0;
    world->SetContactListener(&listener);
    b2BodyDef fd;
    fd.position = {FloorHalfWidth() - 20, 0};
    b2Body* floor = world->CreateBody(&fd);
    b2PolygonShape floorShape;
    floorShape.SetAsBox(FloorHalfWidth(), 0.5f);
    floor->CreateFixture(&floorShape, 0);
    for (int z = 0; z < kZones; ++z) {
      b2BodyDef zd;
      zd.position = {Zone(z).x, Zone(z).y};
      b2Body* zb = world->CreateBody(&zd);
      b2PolygonShape s;
      s.SetAsBox(0.75f, 0.75f);
      b2FixtureDef f;
      f.shape = &s;
      f.isSensor = true;
      zb->CreateFixture(&f);
    }
    for (int i = 0; i < count; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position = {Start(i).x, Start(i).y};
      bd.angularDamping = 0.05f;
      b2Body* b = world->CreateBody(&bd);
      b2FixtureDef f;
      b2PolygonShape box;
      box.SetAsBox(0.5f, 0.5f);
      b2CircleShape circle;
      circle.m_radius = 0.5f;
      f.shape = i % 2 ? static_cast<b2Shape*>(&box) : &circle;
      f.density = 1;
      f.friction = 0.4f;
      b->CreateFixture(&f);
      b2MassData md;
      b->GetMassData(&md);
      md.I *= 1.0f / md.mass;
      md.mass = 1;
      b->SetMassData(&md);
      bodies.push_back(b);
    }
  }
};

int StepsArg(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--steps=", 8) == 0) return std::max(1, std::atoi(argv[i] + 8));
  return 300;
}

}  // namespace

int main(int argc, char** argv) {
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 7, {50, 200, 1000});
  const int steps = StepsArg(argc, argv);
  bool ok = true;
  for (int n : args.sizes) {
    perRow = std::max(20, (n + 9) / 10);
    std::vector<kiln::Rigidbody2D*> ours;
    Bare bare;
    kiln::bench::PairedSide oursSide{[&] { for (int s = 0; s < steps; ++s) kiln::Physics2D::Simulate(kDt); },
                                     [&] {
                                       ours = BuildOurs(n);
                                       messages = 0;
                                     }};
    kiln::bench::PairedSide bareSide{[&] { for (int s = 0; s < steps; ++s) bare.world->Step(kDt, 8, 3); },
                                     [&] { bare.Build(n); }};
    auto r = kiln::bench::RunPaired(oursSide, bareSide, args.rounds, 1, args.seed);
    // The last run of each side: same end state, same number of contact events.
    double worst = 0;
    for (int i = 0; i < n; ++i) {
      kiln::Vector2 p = ours[i]->position();
      b2Vec2 q = bare.bodies[i]->GetPosition();
      worst = std::max({worst, std::fabs(double(p.x) - q.x), std::fabs(double(p.y) - q.y)});
      double angle = std::remainder(double(ours[i]->rotation()) - bare.bodies[i]->GetAngle() * 180.0 / M_PI, 360.0);
      worst = std::max(worst, std::fabs(angle) / 360.0);
    }
    std::printf("physics_%d_bodies: %d steps, largest end-state difference %.2e, messages %d, contact events %d\n", n,
                steps, worst, messages, bare.listener.events);
    char why[128];
    std::snprintf(why, sizeof why, "end states differ by %.3g (messages %d, events %d)", worst, messages,
                  bare.listener.events);
    const bool same = worst <= 1e-3 && messages == 2 * bare.listener.events;
    ok &= kiln::bench::ReportPaired("physics_" + std::to_string(n) + "_bodies", r, "<=1.15", same, why);
    kiln::PlayerLoop::ResetAll();
    kiln::Physics2D::ResetForTests();
  }
  return ok ? 0 : 1;
}
