// 200 dynamic bodies falling through trigger zones onto a floor, 600 fixed steps: our physics
// layer (components, transform sync, messages) against bare Box2D with the same bodies and a
// contact listener that sees the same begin and end events.
#include <box2d/box2d.h>

#include "bench/ratio.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

namespace {

constexpr int kBodies = 200;
constexpr int kZones = 10;
constexpr int kSteps = 600;
constexpr float kDt = 0.02f;

// Grid of start points above the floor.
kiln::Vector2 Start(int i) { return {-10.0f + float(i % 20) * 1.05f, 3.0f + float(i / 20) * 1.1f}; }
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

void BuildOurs() {
  kiln::PlayerLoop::ResetAll();
  kiln::Physics2D::ResetForTests();
  kiln::GameObject* floor = kiln::GameObject::Create("Floor");
  floor->AddComponent<kiln::BoxCollider2D>()->set_size({40, 1});
  for (int z = 0; z < kZones; ++z) {
    kiln::GameObject* zone = kiln::GameObject::Create("Zone");
    zone->transform()->set_position({Zone(z).x, Zone(z).y, 0});
    auto* box = zone->AddComponent<kiln::BoxCollider2D>();
    box->set_size({1.5f, 1.5f});
    box->set_isTrigger(true);
    zone->AddComponent<Counter>();
  }
  for (int i = 0; i < kBodies; ++i) {
    kiln::GameObject* go = kiln::GameObject::Create("Body");
    go->transform()->set_position({Start(i).x, Start(i).y, 0});
    go->AddComponent<kiln::Rigidbody2D>();
    (i % 2 ? static_cast<kiln::Collider2D*>(go->AddComponent<kiln::BoxCollider2D>())
           : go->AddComponent<kiln::CircleCollider2D>());
    go->AddComponent<Counter>();
  }
  kiln::Physics2D::SyncTransforms();
}

void Ours(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BuildOurs();
    messages = 0;
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) kiln::Physics2D::Simulate(kDt);
    benchmark::DoNotOptimize(messages);
  }
  state.counters["messages"] = double(messages);
  kiln::PlayerLoop::ResetAll();
  kiln::Physics2D::ResetForTests();
}

struct Listener : b2ContactListener {
  int events = 0;
  void BeginContact(b2Contact*) override { ++events; }
  void EndContact(b2Contact*) override { ++events; }
};

void BareBox2D(benchmark::State& state) {
  int events = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<b2World>(b2Vec2{0, -9.81f});
    Listener listener;
    world->SetContactListener(&listener);
    b2BodyDef fd;
    b2Body* floor = world->CreateBody(&fd);
    b2PolygonShape floorShape;
    floorShape.SetAsBox(20, 0.5f);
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
    for (int i = 0; i < kBodies; ++i) {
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
    }
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) world->Step(kDt, 8, 3);
    events = listener.events;
    benchmark::DoNotOptimize(events);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["events"] = double(events);
}

BENCHMARK(Ours)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BareBox2D)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return kiln::bench::RunAndReport(argc, argv, {{"physics_200_bodies_triggers_600_steps", "Ours/iterations:5",
                                                 "BareBox2D/iterations:5", "<=1.3"}});
}
