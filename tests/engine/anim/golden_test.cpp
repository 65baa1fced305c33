// The demo's owl (assets/anim/owl.json) drawn at a fixed time of its flap, between a sprite
// sorted behind it and one sorted in front, compared with its golden picture.
#include <gtest/gtest.h>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "golden_check.h"

namespace kiln::test {
namespace {

// Resets the world on both sides of a test, and clears the active render texture so that a later
// test does not draw into this one's.
class OwlGolden : public ::testing::Test {
 protected:
  void SetUp() override { World::Reset(); }
  void TearDown() override {
    World::Reset();
    RenderTexture::set_active(nullptr);
  }
  // A single-colour 8 by 8 sprite with its pivot in the middle. At 16 pixels per unit it is half a
  // unit wide.
  static std::shared_ptr<Sprite> Square(Color32 c, float ppu) {
    auto t = std::make_shared<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) t->SetPixel32(x, y, c);
    return Sprite::Create(t, Rect(0, 0, 8, 8), {0.5f, 0.5f}, ppu);
  }
  SpriteRenderer* Block(const char* name, Vector3 at, Color32 c, int order) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Square(c, 16);
    r->sortingOrder = order;
    return r;
  }
};

TEST_F(OwlGolden, FlapAtAFixedTime) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->set_position({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 0.9f;
  cam->backgroundColor = Color(0.16f, 0.14f, 0.3f, 1);
  cam->targetTexture = std::make_shared<RenderTexture>(128, 128);

  // The orders 0 and 10 enclose the owl's 5, so a sorting mistake changes the picture.
  Block("behind", {-0.45f, 0.35f, 0}, {60, 200, 90, 255}, 0);
  Block("front", {0.5f, -0.45f, 0}, {250, 120, 60, 255}, 10);
  GameObject* owl = GameObject::Create("owl");
  owl->transform()->set_eulerAngles({0, 0, 8});
  FieldContext ctx;
  auto* anim = owl->AddComponent<SkeletonAnimation>();
  anim->skeletonDataAsset = SkeletonData::Load("anim/owl.json", ctx);
  ASSERT_TRUE(anim->skeletonDataAsset);
  // A warning while loading would mean that part of the file was not understood, even if the
  // picture still matched.
  EXPECT_EQ(ctx.warnings(), 0);
  anim->Initialize(true);
  auto* renderer = owl->AddComponent<SkeletonRenderer>();
  renderer->sortingOrder = 5;
  // Comes after Initialize, and the returned entry is checked before the pose is advanced.
  TrackEntry* e = anim->SetAnimation(0, "flap", true);
  ASSERT_NE(e, nullptr);
  // Time is advanced by hand with a fixed amount, so the pose does not depend on a frame clock.
  anim->UpdateSkeleton(0.15f);  // the first wing beat at its top
  // Set after the update, so that the pose just applied cannot replace it before the picture is
  // taken.
  anim->skeleton()->SetAttachment("eye_r", "eye_closed");  // a wink, to show attachment changes

  // Real bounds: about the owl's size, wider than tall with its wings up.
  Bounds b = renderer->bounds();
  EXPECT_GT(b.size().x, 1.0f);
  EXPECT_LT(b.size().x, 2.0f);
  EXPECT_GT(b.size().y, 1.0f);

  cam->Render();
  ExpectMatchesAnimGolden(*cam->targetTexture, "owl_flap");
}

TEST_F(OwlGolden, CloneSharesTheDataAndPosesOnItsOwn) {
  GameObject* owl = GameObject::Create("owl");
  FieldContext ctx;
  auto* anim = owl->AddComponent<SkeletonAnimation>();
  anim->skeletonDataAsset = SkeletonData::Load("anim/owl.json", ctx);
  // Here the animation is named before Initialize instead of through SetAnimation, and the clone
  // must come up playing it too.
  anim->AnimationName = "idle";
  anim->loop = true;
  anim->Initialize(true);
  owl->AddComponent<SkeletonRenderer>()->sortingOrder = 4;
  GameObject* copy = Instantiate(owl);
  auto* copied = copy->GetComponent<SkeletonAnimation>();
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copy->GetComponent<SkeletonRenderer>(), nullptr);
  EXPECT_EQ(copy->GetComponent<SkeletonRenderer>()->sortingOrder, 4);
  // The asset is the same object in both, while the skeletons below must be two different ones.
  EXPECT_EQ(copied->skeletonDataAsset, anim->skeletonDataAsset);
  ASSERT_TRUE(copied->skeleton());
  EXPECT_NE(copied->skeleton(), anim->skeleton());
  EXPECT_EQ(copied->currentAnimationName(), "idle");
  // Clears the beak on the copy; the original must still have its own, which shows that
  // attachments are not shared.
  copied->skeleton()->SetAttachment("beak", "");
  EXPECT_EQ(anim->skeleton()->GetAttachment("beak"), "beak");
}

}  // namespace
}  // namespace kiln::test
