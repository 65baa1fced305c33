/*
 * Checks how a camera converts between world, viewport and screen points, which camera counts as
 * the main one, and how sorting, culling and clearing decide the drawn pixels. A second group of
 * tests checks what a cloned object shares with its source. Each test builds a small scene in a
 * world that the fixture has reset, then reads values from the components or bytes from a render
 * target. Several tests change one scene step by step, so a later check rests on the state left by
 * the lines before it.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "log_capture.h"
#include "scene_fixture.h"

namespace kiln {
namespace {

class CameraTest : public test::SceneTest {};

// Compares component by component with an absolute tolerance, so the same eps stands for world
// units or pixels, depending on what the caller passes.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, PointConversionsRoundTrip) {
  Camera* cam = MakeCamera();
  cam->transform()->set_position({1, 2, -10});
  EXPECT_FLOAT_EQ(cam->aspect(), 128.0f / 96.0f);
  // The camera's position is the centre of the target; 20 pixels per unit.
  ExpectNear(cam->WorldToScreenPoint({1, 2, 0}), {64, 48, 10});
  // One unit right and one unit up from the camera's axis is 20 pixels each way: 64 + 20 = 84 and
  // 48 + 20 = 68. The third component is the distance in front of the camera, from z -10 to z 0.
  ExpectNear(cam->WorldToScreenPoint({2, 3, 0}), {84, 68, 10});
  ExpectNear(cam->WorldToViewportPoint({1, 2, 0}), {0.5f, 0.5f, 10});
  // The inverse takes that distance as its z input. Half the target is 64 / 20 = 3.2 units wide
  // and 48 / 20 = 2.4 units high, which gives the corner offsets.
  ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {1 - 3.2f, 2 - 2.4f, 0});
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {1 + 3.2f, 2 + 2.4f, 0});
  Ray ray = cam->ScreenPointToRay({84, 68, 0});
  ExpectNear(ray.direction, {0, 0, 1});
  // The ray starts on the near clip plane, not at the camera, so the plane's distance is taken off
  // the 10 units to reach z 0.
  ExpectNear(ray.GetPoint(10 - cam->nearClipPlane), {2, 3, 0});
  // A camera turned 90 degrees sees world +x as screen up.
  cam->transform()->set_eulerAngles({0, 0, 90});
  // The point lies one unit along world +x from the camera's axis. After the turn the camera's up
  // vector is world -x, so the point lands 20 pixels below the centre, at y 28.
  Vector3 s = cam->WorldToScreenPoint({2, 2, 0});
  EXPECT_NEAR(s.x, 64, 1e-3);
  EXPECT_NEAR(s.y, 48 - 20, 1e-3);
  // A viewport rect limits the pixel rect.
  cam->transform()->set_eulerAngles({0, 0, 0});
  // The right half of the target starts at x 64 and is 64 pixels wide, so the camera's axis moves
  // to 64 + 32 = 96. Screen points count from the target's corner, not the rect's.
  cam->rect = Rect(0.5f, 0, 0.5f, 1);
  EXPECT_EQ(cam->pixelWidth(), 64);
  ExpectNear(cam->WorldToScreenPoint({1, 2, 0}), {96, 48, 10});
  // Setting the rect in pixels writes back the normalized one: 32 / 128 = 0.25.
  cam->set_pixelRect(Rect(0, 0, 32, 24));
  EXPECT_FLOAT_EQ(cam->rect.width, 0.25f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndAllAreByDepth) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera();
  GameObject* other = GameObject::Create("Other");
  // This camera has no MainCamera tag. It can therefore come first in the depth order and still
  // not be returned by main().
  Camera* b = other->AddComponent<Camera>();
  b->depth = -1;
  EXPECT_EQ(Camera::main(), a);
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], b);
  a->set_enabled(false);
  // The other camera is still enabled here, but without the tag it does not step in as main.
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
  a->set_enabled(true);
  // The component stays enabled; an inactive object alone is enough to take its camera out of the
  // search.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ClearFlagsCullingAndSortingDecideThePixels) {
  Camera* cam = MakeCamera(Color::blue());
  auto tex = cam->targetTexture;
  GameObject* a = Place("a", {0, 0, 0});
  auto* ra = a->AddComponent<SpriteRenderer>();
  ra->sprite = MarkedSquare(Color32{255, 0, 0, 255});
  GameObject* b = Place("b", {0, 0, 0});
  auto* rb = b->AddComponent<SpriteRenderer>();
  rb->sprite = MarkedSquare(Color32{0, 255, 0, 255});
  // Pixels are stored row by row, 128 to a row, so this is x 64, y 48. A square covers 20 pixels
  // around it and its white notch starts 5 pixels further out, so the probe reads the plain
  // colour.
  auto centre = [&] { return tex->pixels()[64 + 48 * 128]; };
  cam->Render();
  EXPECT_EQ(centre(), (Color32{0, 255, 0, 255}));  // same order: the later enabled on top
  ra->sortingOrder = 1;
  cam->Render();
  EXPECT_EQ(centre(), (Color32{255, 0, 0, 255}));
  // The first sprite still has sortingOrder 1, so this shows that the layer is compared before the
  // order.
  rb->sortingLayerName = "Foreground";
  cam->Render();
  EXPECT_EQ(centre(), (Color32{0, 255, 0, 255}));
  // Same layer and order: the nearer one (smaller z) is drawn last.
  rb->sortingLayerName = "Default";
  ra->sortingOrder = 0;
  // Distance 9 against 10 now decides, and it overrides the enabling order that put the other
  // sprite on top at first.
  a->transform()->set_position({0, 0, -1});
  cam->Render();
  EXPECT_EQ(centre(), (Color32{255, 0, 0, 255}));
  // Culling mask leaves layer 3 out; disabled renderers are not drawn.
  a->layer = 3;
  cam->cullingMask = ~(1 << 3);
  // With one sprite masked out and the other disabled, the centre must show the camera's blue
  // background.
  rb->set_enabled(false);
  cam->Render();
  EXPECT_EQ(centre(), (Color32{0, 0, 255, 255}));
  // Nothing: the old picture stays under new drawing.
  cam->cullingMask = -1;
  cam->clearFlags = CameraClearFlags::Nothing;
  // A grey that differs from the blue background, so a clear by the camera would show at pixel 0.
  tex->Clear(Color32{9, 9, 9, 255});
  cam->Render();
  EXPECT_EQ(tex->pixels()[0], (Color32{9, 9, 9, 255}));
  EXPECT_EQ(centre(), (Color32{255, 0, 0, 255}));
}

TEST_F(CameraTest, RenderFrameDrawsCamerasInDepthOrderOntoTheScreen) {
  auto screen = std::make_shared<RenderTexture>(64, 48);
  GameObject* g1 = GameObject::Create("back");
  g1->transform()->set_position({0, 0, -10});
  Camera* back = g1->AddComponent<Camera>();
  back->backgroundColor = Color::red();
  GameObject* g2 = GameObject::Create("front");
  g2->transform()->set_position({0, 0, -10});
  Camera* front = g2->AddComponent<Camera>();
  front->depth = 1;
  // The front camera covers x 0 to 31 only. If the back camera, which fills the whole screen, were
  // drawn second, pixel 0 would be red instead of green.
  front->rect = Rect(0, 0, 0.5f, 1);
  front->backgroundColor = Color::green();
  RenderSystem::RenderFrame(screen);
  EXPECT_EQ(screen->pixels()[0], (Color32{0, 255, 0, 255}));
  EXPECT_EQ(screen->pixels()[63], (Color32{255, 0, 0, 255}));
  EXPECT_EQ(RenderTexture::screen(), screen);
  // Read back from the screen while no target is active.
  Texture2D shot(64, 48);
  shot.ReadPixels(Rect(0, 0, 64, 48), 0, 0);
  EXPECT_EQ(shot.GetPixel(63, 0), Color::red());
}

TEST_F(CameraTest, RendererBoundsFollowTheTransform) {
  GameObject* go = Place("s", {1, 1, 0}, 0, {2, 1, 1});
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = MarkedSquare(Color32{1, 2, 3, 255}, 16, 16);  // 1 x 1 unit
  // The sprite is 16 / 16 = 1 unit wide and the transform doubles x only, so the bounds are 2 by 1
  // around the object's position.
  Bounds b = r->bounds();
  EXPECT_NEAR(b.size().x, 2, 1e-4);
  EXPECT_NEAR(b.size().y, 1, 1e-4);
  EXPECT_NEAR(b.center.x, 1, 1e-4);
  GameObject* m = Place("m", {0, 0, 0});
  m->AddComponent<MeshFilter>()->mesh = Mesh::Quad(2, 4);
  auto* mr = m->AddComponent<MeshRenderer>();
  EXPECT_NEAR(mr->bounds().size().y, 4, 1e-4);
}

}  // namespace
}  // namespace kiln

namespace kiln {
namespace {

class CloneTest : public test::SceneTest {};

TEST_F(CloneTest, ClonesShareRunTimeSpritesMaterialsAndMeshes) {
  GameObject* go = Place("original", {1, 2, 0});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = MarkedSquare(Color32{10, 20, 30, 255});  // made in code: no file behind it
  sr->color = Color(1, 0, 0, 0.5f);
  // Set before cloning, so that the value has to reach the clone through the shared material.
  sr->material()->SetFloat("_Fill", 0.25f);
  GameObject* m = Place("mesh", {0, 0, 0});
  m->AddComponent<MeshFilter>()->mesh = Mesh::Quad(2, 3);
  m->AddComponent<MeshRenderer>();

  GameObject* copy = Instantiate(go);
  auto* csr = copy->GetComponent<SpriteRenderer>();
  ASSERT_NE(csr, nullptr);
  EXPECT_EQ(csr->sprite, sr->sprite);
  EXPECT_EQ(csr->color, sr->color);
  // This has to be compared before material() is called on the clone, because that call gives the
  // clone a material of its own.
  EXPECT_EQ(csr->sharedMaterial, sr->sharedMaterial);
  // The copy's own material starts as a copy of the shared one.
  EXPECT_FLOAT_EQ(csr->material()->GetFloat("_Fill"), 0.25f);
  csr->material()->SetFloat("_Fill", 0.75f);
  // Proves the separation: writing 0.75 through the clone must leave the source at 0.25.
  EXPECT_FLOAT_EQ(sr->material()->GetFloat("_Fill"), 0.25f);
  GameObject* mcopy = Instantiate(m);
  EXPECT_EQ(mcopy->GetComponent<MeshFilter>()->mesh, m->GetComponent<MeshFilter>()->mesh);

  // A stale run-time id reads as a placeholder with a log line, not a crash.
  test::LogCapture log;
  FieldContext ctx;
  // No sprite here was given this id. The result must still be a usable sprite with a texture, so
  // a caller need not handle null.
  auto s = Sprite::FromAssetJson(Json::parse(R"({"runtime": 999999999})"), ctx);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->texture()->GetPixel(0, 0), Color::magenta());
}

}  // namespace
}  // namespace kiln
