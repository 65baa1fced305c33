// Effects as scene files give them: slots with animations by kind and particle slots naming
// their effects by id; clones get animations of their own; the slide out into a mask.
#include <gtest/gtest.h>

#include "effects/custom_animation.h"
#include "effects/particle_preset_controller.h"
#include "effects/transform_animations.h"
#include "effects_fixture.h"
#include "engine/render/sprite_mask.h"
#include "engine/scene/scene_file.h"

namespace Quorvik::test {
namespace {

using Particles::ParticlePresetController;
using Particles::ParticlesController;

// Builds objects with effect components from JSON, by cloning and by hand, runs frames so the
// components start, then plays an animation and reads the result back. In the JSON and mask tests
// the way in is an event on PlayObj, which reaches the animation set for that event; the clone
// test calls the controller's slot directly.
class SceneFiles : public EffectsTest {};

// Slot keys are plain numbers in the JSON and are read back by name: the jump under 7 is found as
// CLICK and the unknown kind under 9 as WRONG. An animation can be given by "kind" with its
// keyword or by "class" with its class name.
TEST_F(SceneFiles, SlotsAndParticlesLoadByName) {
  kiln::Json scene = kiln::Json::parse(R"({"objects": [
    {"id": "fx", "name": "sparkles", "components": [{"type": "ParticlesController", "particleType": 3, "amount": 10}]},
    {"id": "cat", "name": "cat", "position": [1, 0, 0], "components": [
      {"type": "SpriteRenderer"},
      {"type": "ScriptedAnimationController", "m_animationsSlots": [
        {"m_key": 7, "m_animation": {"kind": "jump", "m_settings": {"m_speed": 4, "m_direction": [0, 1]}}},
        {"m_key": 8, "m_animation": {"class": "Animation_fade", "m_settings": {"m_invert": true}}},
        {"m_key": 9, "m_animation": {"kind": "no_such_kind"}}]},
      {"type": "ParticlePresetController", "m_particleSlots": [{"m_eventKey": 8, "m_particleWrapper": "fx"}]},
      {"type": "PlayObj"}]}]})");
  kiln::World::BeginCreation(kiln::World::ActiveScene());
  auto roots = kiln::SceneFile::Instantiate(scene, "effects scene");
  kiln::World::EndCreation();
  ASSERT_EQ(roots.size(), 2u);
  auto* c = roots[1]->GetComponent<ScriptedAnimationController>();
  ASSERT_NE(c, nullptr);
  // An unknown kind still leaves its slot in the list, only without an animation, so the count
  // stays 3.
  ASSERT_EQ(c->m_animationsSlots.size(), 3u);
  auto jump = c->GetAnimationSlot(EventKey::CLICK)->animation();
  ASSERT_TRUE(jump);
  EXPECT_STREQ(jump->className(), "Animation_jump");
  EXPECT_EQ(jump->speed(), 4);
  EXPECT_EQ(jump->direction(), kiln::Vector2(0, 1));
  EXPECT_FALSE(c->GetAnimationSlot(EventKey::WRONG)->animation());  // unknown kinds are skipped
  EXPECT_FALSE(warnings.empty());
  auto* slots = roots[1]->GetComponent<ParticlePresetController>();
  ASSERT_NE(slots, nullptr);
  // The slot says "fx", the id of the object named "sparkles"; comparing pointers proves it was
  // resolved to that very component.
  EXPECT_EQ(slots->GetSlot(EventKey::CORRECT)->particlesController(), roots[0]->GetComponent<ParticlesController>());
  EXPECT_EQ(roots[0]->GetComponent<ParticlesController>()->type, Particles::CustomParticleTypes::Sparkle);
  Frames(2);
  EXPECT_EQ(roots[1]->GetComponent<kiln::SpriteRenderer>()->color.a, 0);  // the idle inverted fade
  roots[1]->GetComponent<Vellum::PlayObj>()->TriggerEvent(EventKey::CLICK);
  Frames(24);  // into the leap
  EXPECT_GT(roots[1]->transform()->position().y, 0.5f);
  // A saved animation reads back as the same kind and settings.
  kiln::FieldContext ctx;
  // The kind is saved as the keyword "jump", not as the class name, and FromAssetJson must turn it
  // back into an Animation_jump.
  kiln::Json saved = jump->ToAssetJson();
  EXPECT_EQ(saved["kind"], "jump");
  auto again = ScriptedAnimation::FromAssetJson(saved, ctx);
  ASSERT_TRUE(again);
  EXPECT_STREQ(again->className(), "Animation_jump");
  EXPECT_EQ(again->speed(), 4);
}

TEST_F(SceneFiles, ClonesAnimateOnTheirOwn) {
  Built o = Make("o", {{EventKey::CLICK, Kind(Settings("wave", 1, 50, 1, false, false, {}, {1, 0}))}});
  Frames(1);
  kiln::GameObject* copy = kiln::Instantiate(o.go);
  Frames(1);
  auto* cc = copy->GetComponent<ScriptedAnimationController>();
  ASSERT_NE(cc, nullptr);
  // Separate objects are needed because progress lives in the animation: with a shared one,
  // playing the clone would also show up on the original.
  EXPECT_NE(cc->GetAnimationSlot(EventKey::CLICK)->animation(), o.controller->GetAnimationSlot(EventKey::CLICK)->animation());
  cc->PlayAnimationSlot(EventKey::CLICK);
  Frames(5);
  EXPECT_TRUE(cc->HasPlayingAnimations(false));
  EXPECT_FALSE(o.controller->HasPlayingAnimations(false));
}

TEST_F(SceneFiles, SlideOutToMaskHidesOutsideTheMask) {
  kiln::GameObject* hole = kiln::GameObject::Create("hole");
  auto* holeSprite = hole->AddComponent<kiln::SpriteRenderer>();
  holeSprite->sprite = Square();
  kiln::GameObject* go = kiln::GameObject::Create("mouse");
  // Built inactive so that the slide's event, direction, speed and mask are set before its
  // components first become active.
  go->SetActive(false);
  auto* sr = go->AddComponent<kiln::SpriteRenderer>();
  sr->sprite = Square();
  auto* slide = go->AddComponent<ScriptedAnimations::CustomSlideOutToMask>();
  slide->animationType = EventKey::CLICK;
  slide->direction = {0, -3};
  slide->speed = 6;
  slide->mask.reset(holeSprite);
  auto* p = go->AddComponent<Vellum::PlayObj>();
  go->SetActive(true);
  Frames(1);
  EXPECT_FALSE(slide->IsPlaying());
  EXPECT_TRUE(slide->IsOfType(EventKey::CLICK));
  p->TriggerEvent(EventKey::CLICK);
  EXPECT_EQ(sr->maskInteraction, kiln::SpriteMaskInteraction::VisibleOutsideMask);
  // The hole was given only a renderer, so the SpriteMask found here was added by the slide, with
  // the renderer's sprite as its shape.
  ASSERT_NE(hole->GetComponent<kiln::SpriteMask>(), nullptr);
  EXPECT_EQ(hole->GetComponent<kiln::SpriteMask>()->sprite, holeSprite->sprite);
  // The wait is capped at 200 frames; the finished flag then tells a completed slide from one that
  // ran out of frames.
  FramesUntil([&] { return !slide->IsPlaying(); }, 200);
  EXPECT_TRUE(slide->isCustomAnimFinished);
  EXPECT_NEAR(go->transform()->position().y, -3, 0.011f);
}

}  // namespace
}  // namespace Quorvik::test
