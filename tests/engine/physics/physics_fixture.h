// Physics tests: a fresh world and physics world, the fixed clock, and a log of warnings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

namespace kiln::test {

// Gives each physics test an emptied world, a fixed 0.02 s clock and helpers that build objects by
// name and position. Steps calls Simulate directly, so no player loop frame runs; a MessageLog
// added to an object records what those steps report to it, for the test to compare afterwards.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerLoop::ResetAll();
    Physics2D::ResetForTests();
    Time::UseFixedStep(0.02);
    hook_ = Debug::AddLogHook([this](LogType t, const std::string& m) {
      if (t != LogType::Log) warnings.push_back(m);
    });
  }
  void TearDown() override {
    // The hook captures this, so it must be removed before the fixture is gone.
    Debug::RemoveLogHook(hook_);
    PlayerLoop::ResetAll();
    Physics2D::ResetForTests();
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Physics2D::Simulate(0.02f);
  }
  static GameObject* Make(const std::string& name, Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(position);
    return go;
  }
  template <class C>
  static C* MakeWith(const std::string& name, Vector3 position) {
    return Make(name, position)->AddComponent<C>();
  }
  // Holds every logged message whose type is not plain Log, so errors land here as well as
  // warnings.
  std::vector<std::string> warnings;

 private:
  int hook_ = 0;
};

// Records the physics messages of its object as "Enter:other", "Stay:other", ... lines.
class MessageLog : public Behaviour, public IPhysicsCallbacks {
  KILN_COMPONENT(MessageLog, Behaviour)
 public:
  std::vector<std::string> lines;
  std::vector<Collision2D> collisions;
  // Trigger stays are counted, not listed, so that lines holds only enters and exits.
  int stays = 0;
  void OnTriggerEnter2D(Collider2D* o) override { lines.push_back("TriggerEnter:" + o->gameObject()->name); }
  void OnTriggerStay2D(Collider2D*) override { ++stays; }
  void OnTriggerExit2D(Collider2D* o) override { lines.push_back("TriggerExit:" + o->gameObject()->name); }
  void OnCollisionEnter2D(Collision2D& c) override {
    lines.push_back("CollisionEnter:" + c.gameObject()->name);
    // Copied, so the contacts can be read after the callback has returned.
    collisions.push_back(c);
  }
  void OnCollisionExit2D(Collision2D& c) override { lines.push_back("CollisionExit:" + c.gameObject()->name); }
};

}  // namespace kiln::test
