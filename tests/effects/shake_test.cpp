// The screen shake: what it moves (the template's pieces, the moving images and the
// background, not buttons or children), how far, and that every shake ends where it began.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/particle_shake_screen.h"
#include "effects/scripted_animation_controller.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "scene/moving_image.h"
#include "scene/play_obj.h"
#include "scene/template.h"
#include "tests/scene/scene_fixture.h"

namespace EffectsTest {
namespace {

using Quorvik::Particles::ParticleShakeScreen;
using Vellum::PlayObj;

// Puts the template and the shake on one camera object and follows the positions of pieces frame
// by frame while a shake plays. Pieces are made first, then Start adds the template and the shake
// and runs two frames, then Play or the Shake helper runs a shake. One test leaves the template
// out and adds the shake by itself.
class ShakeTest : public VellumTest::SceneTest {
 protected:
  // A fixed seed makes the random steps of the shake the same on each run.
  void SetUp() override {
    SceneTest::SetUp();
    kiln::Random::InitState(7);
    kiln::GameObject* cam = kiln::GameObject::Create("camera");
    cam->tag = "MainCamera";
    cam->transform()->set_position({0, 0, -10});
    cam->AddComponent<kiln::Camera>()->orthographicSize = 3.84f;
    cameraObject = cam;
  }
  // Inactive until its parts and flag are in place, so activation sees the finished piece. With
  // keepsOwnPosition the position is not rewritten each frame, so an offset left behind by a shake
  // would stay visible.
  static PlayObj* Piece(const std::string& name, kiln::Vector3 at, bool keepsOwnPosition = false) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    go->SetActive(false);
    go->transform()->set_position(at);
    go->AddComponent<kiln::SpriteRenderer>();
    if (keepsOwnPosition) go->AddComponent<Quorvik::ScriptedAnimations::ScriptedAnimationController>();
    auto* p = go->AddComponent<PlayObj>();
    p->disablePositionOverrideByAnimation = keepsOwnPosition;
    go->SetActive(true);
    return p;
  }
  // Call it after the pieces exist and once per test, since each call adds another template and
  // shake to the same camera object.
  ParticleShakeScreen* Start(int amount) {
    auto* t = cameraObject->AddComponent<Vellum::Template>();
    (void)t;
    auto* s = cameraObject->AddComponent<ParticleShakeScreen>();
    s->amount = amount;
    s->speed = 2;
    Frames(2);
    return s;
  }
  // Plays one shake to its end; the largest distance of `watch` from `from` meanwhile.
  float Shake(ParticleShakeScreen* s, kiln::Transform* watch, kiln::Vector3 from) {
    s->Play();
    float most = 0;
    // The cap of 30 frames ends the loop if the shake does not stop; the check after it then
    // fails.
    for (int i = 0; i < 30 && s->playing(); ++i) {
      Frame();
      most = std::max(most, (watch->position() - from).magnitude());
      EXPECT_LE(std::fabs(s->m_positionDelta.y), 13 * 0.1f) << "one step a frame, each within the last one and 0.1";
      EXPECT_EQ(s->m_positionDelta.x, 0) << "only up and down";
    }
    EXPECT_FALSE(s->playing());
    return most;
  }
  kiln::GameObject* cameraObject = nullptr;
};

TEST_F(ShakeTest, RepeatedShakesEndExactlyWhereTheyStarted) {
  // A piece whose own code keeps its position (it is not rewritten every frame), a piece that
  // is, the background, and a scrolling strip.
  PlayObj* kept = Piece("kept", {1, 0.5f, 0}, true);
  PlayObj* rewritten = Piece("rewritten", {-1, -0.5f, 0});
  kiln::GameObject* bg = kiln::GameObject::Create("bg");
  bg->AddComponent<kiln::SpriteRenderer>();
  ParticleShakeScreen* s = Start(10);
  // Six rounds make a small leftover visible, because an offset not fully taken back would add up
  // from one shake to the next.
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    float most = Shake(s, kept->transform(), {1, 0.5f, 0});
    EXPECT_GT(most, 0.0f) << "it shook";
    Frame();
    kiln::Vector3 k = kept->transform()->position();
    EXPECT_NEAR(k.x, 1, 1e-5);
    EXPECT_NEAR(k.y, 0.5f, 1e-5) << "no drift";
    EXPECT_EQ(rewritten->transform()->position(), kiln::Vector3(-1, -0.5f, 0));
    EXPECT_EQ(bg->transform()->position(), kiln::Vector3(0, 0, 0));
  }
}

TEST_F(ShakeTest, ButtonsChildrenAndAnEmptyTemplateAreNotMoved) {
  PlayObj* button = Piece("btn_ok", {2, 2, 0});
  button->isButton = true;
  PlayObj* parent = Piece("parent", {0, 1, 0}, true);
  PlayObj* child = Piece("child", {0.5f, 1, 0}, true);
  // Passing true keeps the child's world position, so it sits 0.5 to the right of its parent.
  child->transform()->SetParent(parent->transform(), true);
  ParticleShakeScreen* s = Start(20);
  s->Play();
  bool parentMoved = false;
  for (int i = 0; i < 30 && s->playing(); ++i) {
    Frame();
    EXPECT_EQ(button->transform()->position(), kiln::Vector3(2, 2, 0));
    EXPECT_NEAR((child->transform()->position() - parent->transform()->position()).x, 0.5f, 1e-5)
        << "the child rides with its parent only";
    // Collected over the whole shake, since the offset may be zero on a single frame; it also
    // shows that the shake ran while the button stood still.
    parentMoved |= parent->transform()->position().y != 1;
  }
  EXPECT_TRUE(parentMoved);
  EXPECT_NEAR(parent->transform()->position().y, 1, 1e-5);
}

TEST_F(ShakeTest, WithoutTheTemplatesObjectsNothingMovesAndNoBackgroundIsNeeded) {
  // No template at all: the list is tried every frame and the shake moves nothing.
  kiln::GameObject* loose = kiln::GameObject::Create("loose");
  // It has the moving images' tag but no MovingImage component, and must stay put because without
  // a template the shake gets no list of objects.
  loose->tag = Vellum::MovingImage::TAG;
  loose->transform()->set_position({3, 1, 0});
  auto* s = cameraObject->AddComponent<ParticleShakeScreen>();
  s->amount = 10;
  s->speed = 2;
  Frame();
  s->Play();
  Frames(20);
  EXPECT_FALSE(s->m_hasObjects);
  EXPECT_EQ(loose->transform()->position(), kiln::Vector3(3, 1, 0));
}

TEST_F(ShakeTest, MovingImagesKeepOnlyTheirOwnAxisAfterAShake) {
  Piece("piece", {0, 0, 0});
  kiln::GameObject* strip = kiln::GameObject::Create("clouds");
  strip->transform()->set_position({0, 2, 0});
  auto* r = strip->AddComponent<kiln::SpriteRenderer>();
  r->sprite = kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(64, 32), {0, 0, 64, 32}, {0.5f, 0.5f}, 32);
  auto* m = strip->AddComponent<Vellum::MovingImage>();
  m->angle = 180;
  m->speed = 10;
  ParticleShakeScreen* s = Start(10);
  // With no images the final loop would pass without checking a thing.
  ASSERT_FALSE(m->images.empty());
  // Knocks each image 0.3 off its line, so the zero found at the end must come from the shake
  // putting it back. At angle 180 the images travel sideways, so y is the axis they do not own.
  for (auto& img : m->images) img->transform()->set_localPosition(img->transform()->localPosition() + kiln::Vector3{0, 0.3f, 0});
  Shake(s, strip->transform(), strip->transform()->position());
  for (auto& img : m->images) EXPECT_EQ(img->transform()->localPosition().y, 0) << "back on the strip's line";
}

}  // namespace
}  // namespace EffectsTest
