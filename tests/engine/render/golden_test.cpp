// Small scenes rendered into 128 x 96 targets and compared with the committed goldens.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "golden.h"
#include "scene_fixture.h"

namespace kiln {
namespace {

// Each test places objects, renders once into the main camera's target and hands it to
// ExpectMatchesGolden. The string passed there is the PNG's file name, so it must be unique among
// the tests, and renaming it calls for a new golden. Moving an object, changing a colour or
// editing the fixture's sprite helpers alters the pictures too.
class Golden : public test::SceneTest {};

// Returns the renderer so that a caller can go on to set sorting, flipping or mask fields.
SpriteRenderer* AddSprite(GameObject* go, std::shared_ptr<Sprite> s, Color c = Color::white()) {
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = std::move(s);
  r->color = c;
  return r;
}

TEST_F(Golden, SpritesRotatedScaledTintedAndTransparent) {
  Camera* cam = MakeCamera();
  AddSprite(Place("plain", {-2.2f, 1.2f, 0}), MarkedSquare(Color32{220, 60, 40, 255}));
  AddSprite(Place("rotated", {0, 1.2f, 0}, 30), MarkedSquare(Color32{220, 60, 40, 255}));
  // At 20 pixels per unit the one-unit square becomes 30 by 15 pixels, which tells the two scale
  // axes apart.
  AddSprite(Place("scaled", {2.2f, 1.0f, 0}, 0, {1.5f, 0.75f, 1}), MarkedSquare(Color32{220, 60, 40, 255}));
  // The texture is white all over, notch included, so the tint multiplies into one even colour and
  // no notch is visible.
  AddSprite(Place("tinted", {-2.2f, -1.2f, 0}), MarkedSquare(Color32{255, 255, 255, 255}), Color(0.2f, 0.8f, 0.3f, 1));
  // Flipping moves the notch from the top-right corner to the top-left.
  AddSprite(Place("flipped", {0, -1.2f, 0}, 0), MarkedSquare(Color32{60, 120, 230, 255}))->flipX = true;
  // Half-transparent disc over an opaque one.
  AddSprite(Place("under", {2.0f, -1.2f, 0}), Disc(Color32{250, 220, 40, 255}));
  // The slightly smaller z puts this disc nearer to the camera, so it is drawn after the opaque
  // one and blends over it.
  AddSprite(Place("over", {2.6f, -1.0f, -0.1f}), Disc(Color32{40, 90, 250, 255}), Color(1, 1, 1, 0.5f));
  cam->Render();
  test::ExpectMatchesGolden(*cam->targetTexture, "sprites");
}

TEST_F(Golden, SortingByLayerOrderAndDistance) {
  Camera* cam = MakeCamera();
  // Three overlapping squares: layer beats order, order beats distance.
  auto* back = AddSprite(Place("front layer", {-0.5f, 0.4f, 5}, 0, {2, 2, 1}), MarkedSquare(Color32{230, 50, 50, 255}));
  // At z 5 this is the farthest of the three squares, 15 units from the camera, yet its layer puts
  // it on top.
  back->sortingLayerName = "Foreground";
  auto* mid = AddSprite(Place("high order", {0.3f, -0.2f, -5}, 0, {2, 2, 1}), MarkedSquare(Color32{50, 200, 80, 255}));
  // Order 5 lifts this square above the blue one, although that one is nearer: 2 units from the
  // camera against 5.
  mid->sortingOrder = 5;
  AddSprite(Place("near", {1.1f, 0.6f, -8}, 0, {2, 2, 1}), MarkedSquare(Color32{60, 90, 230, 255}));
  // Same layer and order: the farther one is drawn first.
  AddSprite(Place("far", {-2.2f, -1.4f, 3}), Disc(Color32{240, 240, 240, 255}));
  // Its centre is about 0.45 units from the other disc's, so the two overlap and the golden
  // records which was drawn last: z 1 is 11 units away, z 3 is 13.
  AddSprite(Place("nearer", {-1.8f, -1.6f, 1}), Disc(Color32{240, 150, 30, 255}));
  cam->Render();
  test::ExpectMatchesGolden(*cam->targetTexture, "sorting");
}

TEST_F(Golden, SpriteMaskShowsInsideAndOutside) {
  Camera* cam = MakeCamera();
  GameObject* maskGo = Place("mask", {0, 0, 0}, 0, {2, 2, 1});
  // The disc is 32 / 16 = 2 units across and doubled by the transform, so the mask spans about 4
  // units, or 80 pixels.
  maskGo->AddComponent<SpriteMask>()->sprite = Disc(Color32{255, 255, 255, 255});
  auto* inside = AddSprite(Place("inside", {-0.8f, 0, 0}, 0, {3, 3, 1}), MarkedSquare(Color32{230, 80, 40, 255}));
  inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  // Placed across the disc's edge, so that one part is hidden by the mask and the rest stays
  // visible.
  auto* outside = AddSprite(Place("outside", {1.2f, 0.4f, 0}, 20, {2.5f, 2.5f, 1}), MarkedSquare(Color32{40, 160, 230, 255}));
  outside->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  // Lies outside the disc and keeps the default interaction, so it must appear whole even though a
  // mask is in the scene.
  AddSprite(Place("unmasked", {-2.6f, -1.7f, 0}), MarkedSquare(Color32{200, 200, 200, 255}));
  cam->Render();
  test::ExpectMatchesGolden(*cam->targetTexture, "mask");
}

TEST_F(Golden, MeshWithVertexColoursAndATexturedQuad) {
  Camera* cam = MakeCamera();
  GameObject* fan = Place("fan", {-1.5f, 0, 0});
  auto mesh = std::make_shared<Mesh>();
  // Vertex 0 is the hub and 1 to 6 run counter-clockwise around the rim. The colours below pair
  // with these by index, so both lists must keep the same length and order.
  mesh->vertices = {{0, 0, 0}, {1.6f, 0, 0}, {0.8f, 1.4f, 0}, {-0.8f, 1.4f, 0}, {-1.6f, 0, 0}, {-0.8f, -1.4f, 0}, {0.8f, -1.4f, 0}};
  mesh->colors = {Color::white(), Color::red(), Color(1, 1, 0), Color::green(), Color(0, 1, 1), Color::blue(), Color::magenta()};
  // Six triangles around the hub; the last one, 0, 6, 1, returns to the first rim vertex and
  // closes the shape.
  mesh->triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1};
  // The bounds are computed from the vertices, so this call has to follow their assignment.
  mesh->RecalculateBounds();
  fan->AddComponent<MeshFilter>()->mesh = mesh;
  fan->AddComponent<MeshRenderer>();
  // A textured quad with a half-transparent material colour.
  GameObject* quad = Place("quad", {1.8f, 0, 0}, -15, {2.2f, 2.2f, 1});
  quad->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
  auto* qr = quad->AddComponent<MeshRenderer>();
  auto checker = std::make_shared<Texture2D>(4, 4);
  // Texel (0, 0) has an even sum and is dark; its neighbours along x and y are light.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      checker->SetPixel32(x, y, (x + y) % 2 ? Color32{250, 250, 250, 255} : Color32{30, 30, 30, 255});
  // Point sampling keeps the checks hard-edged when the 4 by 4 texture is enlarged.
  checker->filterMode = FilterMode::Point;
  qr->material()->set_mainTexture(checker);
  // The colour multiplies the texels: a light check of 250 becomes 250, 225, 150 before its 0.85
  // alpha is blended with the background.
  qr->material()->set_color(Color(1, 0.9f, 0.6f, 0.85f));
  cam->Render();
  test::ExpectMatchesGolden(*cam->targetTexture, "mesh");
}

TEST_F(Golden, TextMeshWithColourTagsBoldAndAnchors) {
  Camera* cam = MakeCamera(Color(0.95f, 0.95f, 0.9f, 1));
  auto* t1 = Place("title", {0, 1.9f, 0})->AddComponent<TextMesh>();
  // The tag encloses a single word, which leaves the component's own colour to show on the other
  // one.
  t1->text = "Kiln <color=#e03020>text</color>";
  t1->fontSize = 7;
  t1->anchor = TextAnchor::UpperCenter;
  t1->color = Color(0.1f, 0.1f, 0.3f, 1);
  auto* t2 = Place("bold", {-3.0f, 0.3f, 0})->AddComponent<TextMesh>();
  t2->text = "Bold\nlines";
  t2->fontStyle = FontStyle::Bold;
  t2->fontSize = 6;
  t2->anchor = TextAnchor::MiddleLeft;
  t2->color = Color(0.1f, 0.4f, 0.1f, 1);
  auto* t3 = Place("turned", {1.8f, -0.8f, 0}, 20)->AddComponent<TextMesh>();
  t3->text = "right\naligned";
  // Alignment sets the two lines against each other, while the anchor places the whole block
  // around the transform. The lines differ in length, otherwise right alignment would not show.
  t3->alignment = TextAlignment::Right;
  t3->anchor = TextAnchor::MiddleCenter;
  t3->fontSize = 5;
  t3->color = Color(0.2f, 0.2f, 0.2f, 0.8f);
  cam->Render();
  test::ExpectMatchesGolden(*cam->targetTexture, "text");
}

TEST_F(Golden, CameraIntoRenderTextureReadBackAndShown) {
  // A second camera draws a small scene into a 32 x 24 texture; it is read back into a
  // Texture2D and shown by the main camera as a sprite, upright.
  GameObject* rtCamGo = Place("rt camera", {10, 0, -10});
  Camera* rtCam = rtCamGo->AddComponent<Camera>();
  // The view is 2.4 units high over 24 rows, so 10 pixels per unit, and the subject's one-unit
  // square covers about 10 pixels.
  rtCam->orthographicSize = 1.2f;
  // In bytes this is 51, 153, 230, the value expected in the corner of the copy below.
  rtCam->backgroundColor = Color(0.2f, 0.6f, 0.9f, 1);
  rtCam->targetTexture = RenderTexture::GetTemporary(32, 24);
  // Only layer 4 is drawn here, and the main camera below leaves that layer out, so each camera
  // sees its own part of the scene.
  rtCam->cullingMask = 1 << 4;
  GameObject* subject = Place("subject", {10, 0, 0}, 15);
  subject->layer = 4;
  AddSprite(subject, MarkedSquare(Color32{240, 200, 40, 255}));
  rtCam->Render();
  rtCam->set_enabled(false);

  // ReadPixels takes its source from the active target, so this comes first. The active target is
  // then reset and the temporary released only after the pixels have been copied.
  RenderTexture::set_active(rtCam->targetTexture);
  auto copy = std::make_shared<Texture2D>(32, 24);
  copy->ReadPixels(Rect(0, 0, 32, 24), 0, 0);
  copy->Apply();
  RenderTexture::set_active(nullptr);
  RenderTexture::ReleaseTemporary(rtCam->targetTexture);
  // Bottom-left of the capture is the background, its top-right corner too.
  EXPECT_EQ(copy->GetPixel32(0, 0), (Color32{51, 153, 230, 255}));

  Camera* cam = MakeCamera();
  cam->cullingMask = ~(1 << 4);
  // 32 by 24 pixels at 16 per unit are 2 by 1.5 units. Doubled by the transform they cover 80 by
  // 60 pixels, so each captured pixel is enlarged 2.5 times.
  AddSprite(Place("photo", {0, 0, 0}, 0, {2, 2, 1}), Sprite::Create(copy, Rect(0, 0, 32, 24), {0.5f, 0.5f}, 16));
  cam->Render();
  test::ExpectMatchesGolden(*cam->targetTexture, "render_texture_readback");
}

}  // namespace
}  // namespace kiln
