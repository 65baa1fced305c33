// A scroll menu of 1,000 plain UI images in a vertical layout inside a ScrollRect with a rect
// mask, scrolled from the top to the bottom over 300 frames (frame updates, layout and drawing
// into a 1024 x 768 screen), against the same 300 frames drawing only the items that are
// visible: plain images placed where the menu shows them, under the same rect mask, on a
// canvas of their own. Masked-out items must cost next to nothing for the ratio to stay low.
//
// Both menus live in one world and run in paired rounds (one call is a whole 300-frame pass);
// the side about to run has its canvas shown and the other's hidden, with one untimed frame
// after the switch (the first frame of a shown menu measures it). Both sides must leave the
// same picture on the screen at every scroll position checked.
#include <cmath>
#include <memory>
#include <vector>

#include "bench/paired.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"

namespace {

using namespace kiln;

constexpr int kItems = 1000, kFrames = 300, kW = 1024, kH = 768;
constexpr float kItemHeight = 80, kSpacing = 4, kViewW = 600, kViewH = 700;

Color ItemColor(int i) { return Color(0.3f + 0.07f * float(i % 10), 0.5f, 0.9f - 0.05f * float(i % 8), 1); }

RectTransform* Rect(GameObject* parent, const char* name, Vector2 amin, Vector2 amax, Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::Create(name);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetParent(parent->transform(), false);
  rt->set_anchorMin(amin);
  rt->set_anchorMax(amax);
  rt->set_anchoredPosition(pos);
  rt->set_sizeDelta(size);
  return rt;
}

// A canvas with the masked viewport in its middle.
RectTransform* MaskedViewport(const char* canvasName) {
  GameObject* canvas = GameObject::Create(canvasName);
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  RectTransform* viewport = Rect(canvas, "Viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kViewW, kViewH});
  viewport->gameObject()->AddComponent<RectMask2D>();
  return viewport;
}

// How far the content is scrolled (canvas units from the top) on frame f.
float ScrollAt(int f) {
  float hidden = kItems * (kItemHeight + kSpacing) - kSpacing - kViewH;
  return hidden * float(f) / float(kFrames - 1);
}

// The full menu: every item under a laid-out content that the ScrollRect moves.
struct FullMenu {
  GameObject* canvas;
  RectTransform* content;
  FullMenu() {
    RectTransform* viewport = MaskedViewport("Menu");
    canvas = viewport->parent()->gameObject();
    content = Rect(viewport->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    content->set_pivot({0.5f, 1});
    auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = kSpacing;
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < kItems; ++i)
      Rect(content->gameObject(), "item", {0, 1}, {0, 1}, {0, 0}, {0, kItemHeight})->gameObject()->AddComponent<Image>()->color = ItemColor(i);
    auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
  }
  void Place(int f) { content->set_anchoredPosition({0, ScrollAt(f)}); }
};

// Enough plain images for the items that can show at once, placed each frame.
struct VisibleOnly {
  GameObject* canvas;
  std::vector<RectTransform*> shown;
  VisibleOnly() {
    RectTransform* viewport = MaskedViewport("Visible");
    canvas = viewport->parent()->gameObject();
    int slots = int(std::ceil(kViewH / (kItemHeight + kSpacing))) + 1;
    for (int i = 0; i < slots; ++i) {
      RectTransform* rt = Rect(viewport->gameObject(), "item", {0, 1}, {1, 1}, {0, 0}, {0, kItemHeight});
      rt->set_pivot({0.5f, 1});
      rt->gameObject()->AddComponent<Image>();
      shown.push_back(rt);
    }
  }
  void Place(int f) {
    float top = ScrollAt(f);
    int first = int(top / (kItemHeight + kSpacing));
    for (size_t k = 0; k < shown.size(); ++k) {
      int i = first + int(k);
      float y = float(i) * (kItemHeight + kSpacing) - top;
      bool visible = i < kItems && y < kViewH;
      shown[k]->gameObject()->SetActive(visible);
      if (!visible) continue;
      shown[k]->set_anchoredPosition({0, -y});
      shown[k]->gameObject()->GetComponent<Image>()->color = ItemColor(i);
    }
  }
};

struct Stage {
  std::shared_ptr<RenderTexture> screen = std::make_shared<RenderTexture>(kW, kH);
  Stage() {
    PlayerLoop::ResetAll();
    Time::UseFixedStep(1.0 / 60);
    RenderTexture::SetScreen(screen);
  }
  ~Stage() {
    RenderTexture::SetScreen(nullptr);
    PlayerLoop::ResetAll();
  }
  void Frame() {
    PlayerLoop::Frame();
    RenderSystem::RenderFrame(screen);
  }
  std::vector<Color32> Picture() const { return {screen->pixels(), screen->pixels() + kW * kH}; }
};

}  // namespace

int main(int argc, char** argv) {
  auto args = bench::ParsePairedArgs(argc, argv, 15);
  Stage s;
  FullMenu menu;
  VisibleOnly visible;
  // Shows one side's canvas; the first frame after a switch is not timed.
  auto show = [&](GameObject* canvas) {
    if (canvas->activeSelf()) return;
    menu.canvas->SetActive(canvas == menu.canvas);
    visible.canvas->SetActive(canvas == visible.canvas);
    s.Frame();
  };
  visible.canvas->SetActive(false);
  s.Frame();
  long menuFrames = 0, visibleFrames = 0;
  bench::PairedSide ours{[&] {
                           for (int f = 0; f < kFrames; ++f, ++menuFrames) {
                             menu.Place(f);
                             s.Frame();
                           }
                         },
                         [&] { show(menu.canvas); }};
  bench::PairedSide peer{[&] {
                           for (int f = 0; f < kFrames; ++f, ++visibleFrames) {
                             visible.Place(f);
                             s.Frame();
                           }
                         },
                         [&] { show(visible.canvas); }};
  auto r = bench::RunPaired(ours, peer, args.rounds, 1, args.seed);
  // The same picture from both sides at the top, in the middle and at the bottom of the list.
  bool same = menuFrames == visibleFrames;
  for (int f : {0, kFrames / 2, kFrames - 1}) {
    show(menu.canvas);
    menu.Place(f);
    s.Frame();
    std::vector<Color32> a = s.Picture();
    show(visible.canvas);
    visible.Place(f);
    s.Frame();
    same = same && a == s.Picture();
  }
  bool ok = bench::ReportPaired("scroll_menu_1000_vs_visible", r, "<=1.3", same,
                                "the full menu and the visible items drew different pictures");
  return ok ? 0 : 1;
}
