// One engine frame of 1,000 scene objects (PlayObj with a sprite), each with two playing
// animation slots and a looping particle preset, against the engine's bare frame of the same
// 1,000 objects without animations or particles (their failed animator lookup cached like any
// other), in paired rounds: each round builds each world afresh (not timed) and times a fixed
// number of its frames. Prints the ratio and the animated frame's share of a 60 fps budget.
#include <cstdio>
#include <memory>

#include "bench/paired.h"
#include "effects/animation_kinds.h"
#include "effects/effects_random.h"
#include "effects/particle_preset_controller.h"
#include "effects/scripted_animation_controller.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "scene/play_obj.h"

namespace {

using Quorvik::EventKey;
using Quorvik::Particles::ParticlePresetController;
using Quorvik::Particles::ParticlesController;
using Quorvik::ScriptedAnimations::AnimationKinds;
using Quorvik::ScriptedAnimations::AnimationSettings;
using Quorvik::ScriptedAnimations::ScriptedAnimationController;

constexpr int kObjects = 1000;

std::shared_ptr<kiln::Sprite> SharedSprite() {
  static auto sprite = [] {
    auto t = std::make_shared<kiln::Texture2D>(16, 16);
    return kiln::Sprite::Create(t, kiln::Rect(0, 0, 16, 16), {0.5f, 0.5f}, 16);
  }();
  return sprite;
}

std::shared_ptr<Quorvik::ScriptedAnimations::ScriptedAnimation> Endless(const char* keyword, kiln::Vector2 scale,
                                                                         kiln::Vector2 direction) {
  auto s = std::make_shared<AnimationSettings>(keyword, "", 1, 20, 0, 0, false, false, false, false, true, false, scale,
                                               kiln::Vector2(), direction);
  return AnimationKinds::Create(s);
}

void Build(bool animated) {
  kiln::PlayerLoop::ResetAll();
  kiln::Time::UseFixedStep(1.0 / 60.0);
  Quorvik::EffectsRandom::InitState(99);
  for (int i = 0; i < kObjects; ++i) {
    kiln::GameObject* go = kiln::GameObject::Create("o");
    go->SetActive(false);
    go->transform()->set_position({float(i % 40) * 0.5f - 10, float(i / 40) * 0.5f - 6, 0});
    go->AddComponent<kiln::SpriteRenderer>()->sprite = SharedSprite();
    if (animated) {
      auto* c = go->AddComponent<ScriptedAnimationController>();
      c->m_animationsSlots.emplace_back(EventKey::IDLE, Endless("_pulsate", {0.1f, 0.1f}, {0, 0.1f}));
      c->m_animationsSlots.emplace_back(EventKey::START, Endless("swing", {}, {}));
      kiln::GameObject* fx = kiln::GameObject::Create("fx");
      auto* p = fx->AddComponent<ParticlesController>();
      p->type = Quorvik::Particles::CustomParticleTypes::Bubble;
      p->amount = 20;
      p->speed = 10;
      p->direction = {0, -1};
      p->tParent.reset(go->transform());
      auto* slots = go->AddComponent<ParticlePresetController>();
      Quorvik::Particles::ParticleSlot slot;
      slot.m_eventKey = EventKey::IDLE;
      slot.set_particlesController(p);
      slots->AddSlot(slot);
    }
    go->AddComponent<Vellum::PlayObj>();
    go->SetActive(true);
  }
  kiln::PlayerLoop::Frame();  // every Start runs here; START and IDLE play the slots
  if (animated)
    for (auto* slots : kiln::FindObjectsOfType<ParticlePresetController>()) slots->LoopSlot(EventKey::IDLE);
  kiln::PlayerLoop::Frames(120);  // particles reach their steady count
}

constexpr int kFramesPerCall = 30;

int PlayObjects() { return int(kiln::FindObjectsOfType<Vellum::PlayObj>().size()); }

}  // namespace

int main(int argc, char** argv) {
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 7);
  int animatedObjects = 0, bareObjects = 0;
  size_t particles = 0;
  // The worlds are counted after their timed frames, so that those follow the warm frames at once.
  kiln::bench::PairedSide animated{[] { kiln::PlayerLoop::Frames(kFramesPerCall); }, [] { Build(true); },
                                   [&] {
                                     animatedObjects = PlayObjects();
                                     particles = 0;
                                     for (auto* p : kiln::FindObjectsOfType<ParticlesController>())
                                       particles += p->particles().size();
                                   }};
  kiln::bench::PairedSide bare{[] { kiln::PlayerLoop::Frames(kFramesPerCall); }, [] { Build(false); },
                               [&] { bareObjects = PlayObjects(); }};
  auto r = kiln::bench::RunPaired(animated, bare, args.rounds, 1, args.seed, 0);
  kiln::PlayerLoop::ResetAll();
  const double frameNs = r.oursNs / kFramesPerCall, budgetNs = 1e9 / 60;
  std::printf("Animated frame of %d objects (%zu particles): %.3f ms, %.1f %% of a 60 fps frame (%.2f ms)\n",
              animatedObjects, particles, frameNs / 1e6, 100 * frameNs / budgetNs, budgetNs / 1e6);
  bool same = animatedObjects == kObjects && bareObjects == kObjects && particles > 0;
  return kiln::bench::ReportPaired("effects_frame_1000", r, "<3", same, "the worlds do not hold the same objects") ? 0
                                                                                                                : 1;
}
