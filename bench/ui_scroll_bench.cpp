// A scroll menu of 1,000 plain UI images in a vertical layout inside a ScrollRect with a rect
// mask, scrolled from the top to the bottom over 300 frames (frame updates, layout and drawing
// into a 1024 x 768 screen), against the same 300 frames drawing only the items that are
// visible: plain images placed where the menu shows them, under the same rect mask, on the
// same canvas. Masked-out items must cost next to nothing for the ratio to stay low.
#include <cmath>
#include <memory>
#include <vector>

#include "bench/ratio.h"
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

constexpr int kItems = 1000, kFrames = 300;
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

struct Scene {
  std::shared_ptr<RenderTexture> screen = std::make_shared<RenderTexture>(1024, 768);
  GameObject* canvas = nullptr;
  RectTransform* viewport = nullptr;
  Scene() {
    PlayerLoop::ResetAll();
    Time::UseFixedStep(1.0 / 60);
    RenderTexture::SetScreen(screen);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    viewport = Rect(canvas, "Viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kViewW, kViewH});
    viewport->gameObject()->AddComponent<RectMask2D>();
  }
  ~Scene() {
    RenderTexture::SetScreen(nullptr);
    PlayerLoop::ResetAll();
  }
  void Frame() {
    PlayerLoop::Frame();
    RenderSystem::RenderFrame(screen);
  }
};

// How far the content is scrolled (canvas units from the top) on frame f.
float ScrollAt(int f) {
  float hidden = kItems * (kItemHeight + kSpacing) - kSpacing - kViewH;
  return hidden * float(f) / float(kFrames - 1);
}

void BM_ScrollMenu1000(benchmark::State& state) {
  Scene s;
  RectTransform* content = Rect(s.viewport->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
  content->set_pivot({0.5f, 1});
  auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->spacing = kSpacing;
  layout->childControlHeight = false;
  layout->childForceExpandHeight = false;
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < kItems; ++i)
    Rect(content->gameObject(), "item", {0, 1}, {0, 1}, {0, 0}, {0, kItemHeight})->gameObject()->AddComponent<Image>()->color = ItemColor(i);
  auto* scroll = s.viewport->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->viewport = s.viewport;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  s.Frame();
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      content->set_anchoredPosition({0, ScrollAt(f)});
      s.Frame();
    }
  }
}

void BM_VisibleItemsOnly(benchmark::State& state) {
  Scene s;
  // Enough plain images for the items that can show at once, placed each frame.
  int slots = int(std::ceil(kViewH / (kItemHeight + kSpacing))) + 1;
  std::vector<RectTransform*> shown;
  for (int i = 0; i < slots; ++i) {
    RectTransform* rt = Rect(s.viewport->gameObject(), "item", {0, 1}, {1, 1}, {0, 0}, {0, kItemHeight});
    rt->set_pivot({0.5f, 1});
    rt->gameObject()->AddComponent<Image>();
    shown.push_back(rt);
  }
  s.Frame();
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      float top = ScrollAt(f);
      int first = int(top / (kItemHeight + kSpacing));
      for (int k = 0; k < slots; ++k) {
        int i = first + k;
        float y = float(i) * (kItemHeight + kSpacing) - top;
        bool visible = i < kItems && y < kViewH;
        shown[size_t(k)]->gameObject()->SetActive(visible);
        if (!visible) continue;
        shown[size_t(k)]->set_anchoredPosition({0, -y});
        shown[size_t(k)]->gameObject()->GetComponent<Image>()->color = ItemColor(i);
      }
      s.Frame();
    }
  }
}

// Medians of five runs: one run is 300 frames, long enough to be steady by itself.
BENCHMARK(BM_ScrollMenu1000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_VisibleItemsOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return kiln::bench::RunAndReport(argc, argv, {{"scroll_menu_1000_vs_visible", "BM_ScrollMenu1000/iterations:1/repeats:5_median",
                                                  "BM_VisibleItemsOnly/iterations:1/repeats:5_median", "<=1.3"}});
}
