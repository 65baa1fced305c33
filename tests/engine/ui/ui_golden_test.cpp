// User-interface scenes on a 128 x 96 screen compared with the committed goldens.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/render/golden.h"
#include "ui_fixture.h"

namespace kiln {
namespace {

// Builds two whole interfaces in code, renders one frame of each and compares the screen with a
// stored image. The first packs fill methods, text, a pressed button and a faded group onto one
// scaled overlay; the second stacks a scene sprite, a camera canvas and an overlay. Positions,
// colours and creation order all feed into the picture, so changing any of them can mean a new
// golden.
class UIGolden : public test::UITest {};

// Adds a filled image to an existing rect. Without a sprite the fill cuts a plain rectangle.
Image* FilledImage(RectTransform* rt, Image::FillMethod m, int origin, float amount, Color c,
                   std::shared_ptr<Sprite> sprite = nullptr) {
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->type = Image::Type::Filled;
  img->fillMethod = m;
  // The meaning of this number depends on the fill method: 2 is the top for Radial360, while 0 is
  // the bottom for Vertical.
  img->fillOrigin = origin;
  img->fillAmount = amount;
  img->color = c;
  return img;
}

TEST_F(UIGolden, FilledImagesTextAndButtonOnAScaledOverlay) {
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {256, 192};  // canvas units are half pixels
  GameObject* cg = canvas->gameObject();
  // Spans the whole canvas and is created first, ahead of the elements it has to lie behind.
  auto* bg = Child(cg, "background", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  bg->gameObject()->AddComponent<Image>()->color = Color(0.93f, 0.9f, 0.82f, 1);

  // Progress bar: frame, then a horizontal fill at 60 %.
  auto* frame = Child(cg, "bar frame", {0.5f, 1}, {0.5f, 1}, {0, -22}, {200, 24});
  frame->gameObject()->AddComponent<Image>()->color = Color(0.3f, 0.25f, 0.2f, 1);
  // Stretched over the 200 x 24 frame less 8 each way, so 192 x 16 units; 60 % of that is about
  // 115 units, or 58 pixels.
  auto* fill = Child(frame->gameObject(), "fill", {0, 0}, {1, 1}, {0, 0}, {-8, -8});
  FilledImage(fill, Image::FillMethod::Horizontal, 0, 0.6f, Color(0.3f, 0.8f, 0.3f, 1));
  auto* pct = Child(frame->gameObject(), "percent", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* pt = pct->gameObject()->AddComponent<Text>();
  pt->text = "60%";
  pt->fontSize = 16;
  pt->fontStyle = FontStyle::Bold;
  pt->alignment = TextAnchor::MiddleCenter;
  pt->color = Color::white();

  // Radial fills: 360 from the top clockwise at 0.3, 180 from the bottom at 0.75, a vertical
  // fill from the bottom at 0.5 with a sprite, and a 90 fill.
  auto disc = test::SceneTest::Disc(Color32{255, 255, 255, 255}, 32, 100);
  // The four fills share one row, centred 10 units above the middle. They cover x 10 to 62, 74 to
  // 126, 140 to 180 and 192 to 244 of the 256 units, so none overlaps its neighbour.
  FilledImage(Child(cg, "r360", {0, 0.5f}, {0, 0.5f}, {36, 10}, {52, 52}), Image::FillMethod::Radial360, 2, 0.3f,
              Color(0.9f, 0.4f, 0.1f, 1), disc);
  FilledImage(Child(cg, "r180", {0, 0.5f}, {0, 0.5f}, {100, 10}, {52, 52}), Image::FillMethod::Radial180, 0, 0.75f,
              Color(0.2f, 0.4f, 0.9f, 1));
  FilledImage(Child(cg, "vertical", {0, 0.5f}, {0, 0.5f}, {160, 10}, {40, 52}), Image::FillMethod::Vertical, 0, 0.5f,
              Color(0.8f, 0.2f, 0.6f, 1), test::SceneTest::MarkedSquare(Color32{255, 255, 255, 255}));
  FilledImage(Child(cg, "r90", {0, 0.5f}, {0, 0.5f}, {218, 10}, {52, 52}), Image::FillMethod::Radial90, 0, 0.5f,
              Color(0.1f, 0.6f, 0.6f, 1));

  // A button with a label, pressed; a wrapped text with a colour tag; a half-faded group.
  auto* btn = Child(cg, "button", {1, 0}, {1, 0}, {-52, 26}, {88, 36});
  btn->gameObject()->AddComponent<Image>()->color = Color(0.95f, 0.75f, 0.2f, 1);
  auto* b = btn->gameObject()->AddComponent<Button>();
  PointerEventData e;
  // The handlers are called directly, with no input played. There is no matching pointer up, so
  // the button is still pressed when the frame is drawn.
  b->OnPointerEnter(e);
  b->OnPointerDown(e);
  auto* label = Child(btn->gameObject(), "label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* lt = label->gameObject()->AddComponent<Text>();
  lt->text = "Play";
  lt->fontSize = 20;
  lt->alignment = TextAnchor::MiddleCenter;
  auto* para = Child(cg, "para", {0, 0}, {0, 0}, {62, 30}, {116, 50});
  auto* tp = para->gameObject()->AddComponent<Text>();
  tp->text = "A <color=#d02020>red</color> word in a wrapped line";
  tp->fontSize = 13;
  tp->color = Color(0.15f, 0.15f, 0.15f, 1);
  auto* faded = Child(cg, "faded", {0.5f, 0}, {0.5f, 0}, {0, 20}, {24, 24});
  faded->gameObject()->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.1f, 1);
  // The image itself is opaque, so its fading comes from the group alone.
  faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.4f;

  RenderSystem::RenderFrame(screen);
  test::ExpectMatchesGolden(*screen, "ui_overlay");
}

TEST_F(UIGolden, CameraCanvasOverTheSceneAndOverlayAboveIt) {
  Camera* cam = MakeCamera();
  // Without a texture of its own, the camera draws to the screen handed to RenderFrame.
  cam->targetTexture = nullptr;
  GameObject* s = Place("sprite", {0, 0, 0}, 20, {3, 3, 1});
  s->AddComponent<SpriteRenderer>()->sprite = MarkedSquare(Color32{200, 60, 60, 255});
  Canvas* camCanvas = MakeCanvas("camera canvas");
  camCanvas->renderMode = RenderMode::ScreenSpaceCamera;
  camCanvas->worldCamera = cam;
  camCanvas->planeDistance = 5;
  // Stretched along the bottom edge: 128 less 16 leaves 112 pixels, an 8 pixel margin on each
  // side, and it covers y 4 to 20. Its alpha of 0.8 lets what lies behind show through.
  auto* banner = Child(camCanvas->gameObject(), "banner", {0, 0}, {1, 0}, {0, 12}, {-16, 16});
  banner->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.5f, 0.9f, 0.8f);
  auto* bt = Child(banner->gameObject(), "text", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* t = bt->gameObject()->AddComponent<Text>();
  t->text = "camera canvas";
  t->fontSize = 11;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color::white();
  // Order 1 is above the camera canvas, which keeps the default of 0.
  Canvas* overlay = MakeCanvas("overlay", 1);
  auto* corner = Child(overlay->gameObject(), "badge", {1, 1}, {1, 1}, {-14, -14}, {20, 20});
  // Starts from origin 0, where the radial fill of the other scene uses 2, so the two goldens
  // cover different starting edges.
  FilledImage(corner, Image::FillMethod::Radial360, 0, 0.85f, Color(1, 0.85f, 0.1f, 1),
              test::SceneTest::Disc(Color32{255, 255, 255, 255}));
  RenderSystem::RenderFrame(screen);
  test::ExpectMatchesGolden(*screen, "ui_camera_canvas");
}

}  // namespace
}  // namespace kiln
