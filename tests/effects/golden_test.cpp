// A scene mid-animation with particles, rendered with the fixed clock and a seeded random
// source and compared with its golden picture: a turning square, a pulsing disc, a fading
// square, a half-filled bar through the mask shader, a burst of sparkles and rising bubbles.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/particle_preset_controller.h"
#include "effects_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "golden_check.h"

namespace Quorvik::test {
namespace {

using Particles::CustomParticleTypes;
using Particles::ParticlePresetController;
using Particles::ParticlesController;

class Golden : public EffectsTest {
 protected:
  void TearDown() override {
    kiln::World::Reset();
    kiln::RenderTexture::set_active(nullptr);
    EffectsTest::TearDown();
  }
  kiln::Camera* MakeCamera() {
    kiln::GameObject* go = kiln::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->set_position({0, 0, -10});
    auto* cam = go->AddComponent<kiln::Camera>();
    cam->orthographicSize = 2.4f;
    cam->backgroundColor = kiln::Color(0.12f, 0.14f, 0.2f, 1);
    cam->targetTexture = std::make_shared<kiln::RenderTexture>(128, 96);
    return cam;
  }
  static std::shared_ptr<kiln::Sprite> Disc(kiln::Color32 c, int size = 32, float ppu = 16) {
    auto t = std::make_shared<kiln::Texture2D>(size, size);
    float r = size * 0.5f - 1;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float d = std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f);
        float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
        t->SetPixel32(x, y, kiln::Color32{c.r, c.g, c.b, uint8_t(std::lround(a * 255))});
      }
    return kiln::Sprite::Create(t, kiln::Rect(0, 0, float(size), float(size)), {0.5f, 0.5f}, ppu);
  }
  ParticlesController* Effect(const char* name, CustomParticleTypes type, kiln::Transform* emitter, int amount,
                              kiln::Color32 tint, kiln::Vector2 bound) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    auto* p = go->AddComponent<ParticlesController>();
    p->type = type;
    p->amount = amount;
    p->speed = 10;
    p->size = 12;
    p->direction = {0, -1};  // the y is negated at start: upward
    p->bound = bound;
    p->tParent.reset(emitter);
    p->imageRes = Disc(tint, 16, 100);
    return p;
  }
};

TEST_F(Golden, SceneMidAnimationWithParticles) {
  kiln::Camera* cam = MakeCamera();
  Built turner = Make("turner", {{EventKey::CLICK, Kind(Settings("rotate", 1, 50, 0))}}, {-2, 1, 0});
  turner.sprite->sprite = Square({220, 60, 40, 255});
  Built pulse = Make("pulse", {{EventKey::IDLE, Kind(Settings("_pulsate", 1, 10, 0, false, true, {0.2f, 0.2f}))}}, {0, 1, 0});
  pulse.sprite->sprite = Disc({250, 210, 40, 255});
  Built fader = Make("fader", {{EventKey::CLICK, Kind(Settings("fade", 1, 100, 1))}}, {2, 1, 0});
  fader.sprite->sprite = Square({60, 120, 230, 255});
  Built bar = Make("bar", {{EventKey::CLICK, Kind(Settings("fill", 6, 50, 1))}}, {-1.5f, -1.4f, 0});
  bar.sprite->sprite = Square({70, 200, 90, 255});
  bar.go->transform()->set_localScale({3, 0.5f, 1});
  // Particles: sparkles burst from the fader on CORRECT, bubbles rise from the pulse.
  auto* slots = fader.go->AddComponent<ParticlePresetController>();
  Particles::ParticleSlot s;
  s.m_eventKey = EventKey::CORRECT;
  s.set_particlesController(Effect("sparkles", CustomParticleTypes::Sparkle, fader.go->transform(), 10, {255, 255, 255, 255}, {120, 80}));
  slots->AddSlot(s);
  kiln::GameObject* vent = kiln::GameObject::Create("vent");
  vent->transform()->set_position({1.5f, -1.6f, 0});
  ParticlesController* bubbles = Effect("bubbles", CustomParticleTypes::Bubble, vent->transform(), 80, {180, 220, 255, 255}, {100, 10});
  Frames(2);
  turner.playObj->TriggerEvent(EventKey::CLICK);
  fader.playObj->TriggerEvent(EventKey::CLICK);
  bar.playObj->TriggerEvent(EventKey::CLICK);
  fader.playObj->TriggerEvent(EventKey::CORRECT);
  bubbles->Play();
  Frames(30);  // half a second in: an eighth of a turn, half faded, half filled
  EXPECT_NEAR(turner.go->transform()->eulerAngles().z, 360 - 45, 1);
  EXPECT_NEAR(fader.sprite->color.a, 0.5f, 0.02f);
  EXPECT_NEAR(bar.controller->frameData().mask(), 0.5f, 0.02f);
  EXPECT_FALSE(bubbles->particles().empty());
  cam->Render();
  ExpectMatchesGolden(*cam->targetTexture, "mid_animation_particles");
}

}  // namespace
}  // namespace Quorvik::test
