// Scene objects under test: the scene framework's world (fixed clock, fresh saved data, the
// build list of tests/scene/fixtures), the interface sounds of tests/scene/objects/fixtures,
// a main camera, and recording animation and particle slots.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "scene/animation_slots.h"
#include "scene/audio_player.h"
#include "scene/play_obj.h"
#include "tests/scene/scene_fixture.h"

namespace VellumTest {

// Records what a scene object asks of its animation and particle controllers.
class RecordingSlots : public kiln::MonoBehaviour, public Vellum::AnimationSlots, public Vellum::ParticleSlots {
  KILN_COMPONENT(RecordingSlots, kiln::MonoBehaviour)

 public:
  using Event = Vellum::PlayObjEvent::Event;
  std::vector<std::string> calls;
  Vellum::AnimationDelta delta;  // what Animate returns
  std::vector<Event> playing;    // slots that report playing (not looping)

  void PlayAnimationSlot(Event k) override { calls.push_back(std::string("slot ") + Vellum::PlayObj::Name(k)); }
  void StopAnimationSlot(Event k) override { calls.push_back(std::string("stop ") + Vellum::PlayObj::Name(k)); }
  void PauseAnimationSlot(Event) override {}
  void ResumeAnimationSlot(Event) override {}
  int GetAnimationSlotCompletedPercentage(Event) override { return 0; }
  bool HasAnimationSlot(Event) override { return true; }
  bool HasPlayingSlot(Event k, bool) const override {
    for (Event p : playing)
      if (p == k) return true;
    return false;
  }
  bool HasPlayingExcept(bool, const std::vector<Event>& except) override {
    for (Event p : playing) {
      bool skip = false;
      for (Event e : except) skip |= e == p;
      if (!skip) return true;
    }
    return false;
  }
  Vellum::AnimationDelta Animate() override { return delta; }
  // What FollowFill answers (none: no fill animation).
  std::function<std::function<void(float)>(Event)> fill;
  std::function<void(float)> FollowFill(Event k) override { return fill ? fill(k) : nullptr; }
  void PlaySlot(Event k) override { calls.push_back(std::string("particle ") + Vellum::PlayObj::Name(k)); }
  void StopSlot(Event k) override { calls.push_back(std::string("particle stop ") + Vellum::PlayObj::Name(k)); }
  void LoopSlot(Event) override {}
  bool IsSlotPlaying(Event) override { return false; }
};

class ObjectsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Vellum::AudioPlayer::ResetForTests();
    Vellum::AudioPlayerSounds::ResetForTests();
    // The default sounds come from this folder's packed resources; scenes from the build list.
    kiln::Application::SetDataPath(soundsFolder());
    ASSERT_NE(Vellum::AudioPlayer::defaultSounds(), nullptr);
    kiln::Application::SetDataPath(dataFolder());
  }
  void TearDown() override {
    Vellum::AudioPlayer::ResetForTests();
    Vellum::AudioPlayerSounds::ResetForTests();
    SceneTest::TearDown();
  }
  static std::string soundsFolder() { return std::string(KILN_SOURCE_DIR) + "/tests/scene/objects/fixtures"; }

  // A camera tagged MainCamera at z -10 (orthographic size 3.84: 100 pixels per unit).
  static kiln::Camera* MainCamera() {
    kiln::GameObject* go = kiln::GameObject::Create("camera");
    go->tag = "MainCamera";
    go->transform()->set_position({0, 0, -10});
    auto* cam = go->AddComponent<kiln::Camera>();
    cam->orthographicSize = 3.84f;
    return cam;
  }

  // A drawn scene object whose fields `setup` fills before it wakes.
  template <class F>
  static Vellum::PlayObj* Obj(const std::string& name, F setup, bool slots = false) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    go->SetActive(false);
    go->AddComponent<kiln::SpriteRenderer>();
    if (slots) go->AddComponent<RecordingSlots>();
    auto* p = go->AddComponent<Vellum::PlayObj>();
    setup(*p);
    go->SetActive(true);
    return p;
  }
  static Vellum::PlayObj* Obj(const std::string& name) {
    return Obj(name, [](Vellum::PlayObj&) {});
  }
};

}  // namespace VellumTest
