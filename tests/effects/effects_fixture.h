// A fresh world with a fixed clock for each effects test, and helpers that build scene objects
// with a sprite, a scene object (PlayObj) and animation slots in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/animation_kinds.h"
#include "effects/effects_random.h"
#include "effects/scripted_animation_controller.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/player_loop.h"
#include "scene/play_obj.h"
#include "tests/engine/core/fixture.h"

namespace Quorvik::test {

using ScriptedAnimations::AnimationKinds;
using ScriptedAnimations::AnimationSettings;
using ScriptedAnimations::ScriptedAnimation;
using ScriptedAnimations::ScriptedAnimationController;

class EffectsTest : public kiln::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    EffectsRandom::InitState(1234);
  }

  static std::shared_ptr<kiln::Sprite> Square(kiln::Color32 c = {200, 80, 40, 255}, int size = 16, float ppu = 16) {
    auto t = std::make_shared<kiln::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) t->SetPixel32(x, y, c);
    return kiln::Sprite::Create(t, kiln::Rect(0, 0, float(size), float(size)), {0.5f, 0.5f}, ppu);
  }

  // Settings by the full constructor with the values tests vary most.
  static std::shared_ptr<AnimationSettings> Settings(const std::string& keyword, float speed, float amount, float repeat,
                                                     bool invert = false, bool bounce = false,
                                                     kiln::Vector2 scale = {}, kiln::Vector2 direction = {},
                                                     float timeout = 0, bool startTimeout = false) {
    return std::make_shared<AnimationSettings>(keyword, "", speed, amount, repeat, timeout, false, startTimeout, invert,
                                               false, bounce, false, scale, kiln::Vector2(), direction);
  }
  static std::shared_ptr<ScriptedAnimation> Kind(std::shared_ptr<AnimationSettings> s) {
    auto a = AnimationKinds::Create(std::move(s));
    EXPECT_TRUE(a);
    return a;
  }

  // An object with a sprite, a controller holding the given slots (filed before wake, as a
  // scene file would) and a PlayObj; created inactive, filled, then activated.
  struct Built {
    kiln::GameObject* go;
    ScriptedAnimationController* controller;
    Vellum::PlayObj* playObj;
    kiln::SpriteRenderer* sprite;
  };
  Built Make(const std::string& name, std::initializer_list<std::pair<EventKey, std::shared_ptr<ScriptedAnimation>>> slots,
             kiln::Vector3 position = {}, bool withPlayObj = true) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    go->SetActive(false);
    go->transform()->set_position(position);
    auto* sr = go->AddComponent<kiln::SpriteRenderer>();
    sr->sprite = Square();
    auto* c = go->AddComponent<ScriptedAnimationController>();
    for (const auto& [key, a] : slots) c->m_animationsSlots.emplace_back(key, a);
    Vellum::PlayObj* p = withPlayObj ? go->AddComponent<Vellum::PlayObj>() : nullptr;
    go->SetActive(true);
    return {go, c, p, sr};
  }

  static void Frames(int n) { kiln::PlayerLoop::Frames(n); }
  // Frames until the predicate holds (at most max); returns the frames run.
  template <class Pred>
  static int FramesUntil(Pred pred, int max = 10000) {
    int n = 0;
    while (!pred() && n < max) {
      kiln::PlayerLoop::Frame();
      ++n;
    }
    return n;
  }
};

}  // namespace Quorvik::test
