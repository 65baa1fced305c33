// A frame (player loop and drawing into a 1024 x 768 screen) of a small interface scene: a
// full-screen background and twelve tinted panels on a canvas; with the tester tools' frame-time
// overlay (its strip chart, mask and label) against the same frame without it, in paired rounds.
// The overlay is built before its side's calls and removed before the plain side's, untimed.
// Both sides must draw the scene alike where the overlay draws nothing (the right half of the
// screen), and the overlay side must show its strip chart.
#include <memory>

#include "bench/paired.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "testertools/performance_monitor.h"

namespace {

using namespace kiln;

constexpr int kW = 1024, kH = 768;

Image* Panel(GameObject* parent, Vector2 pos, Vector2 size, Color color) {
  GameObject* go = GameObject::Create("panel");
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetParent(parent->transform(), false);
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_anchoredPosition(pos);
  rt->set_sizeDelta(size);
  auto* image = go->AddComponent<Image>();
  image->color = color;
  return image;
}

struct SmallScene {
  std::shared_ptr<RenderTexture> screen = std::make_shared<RenderTexture>(kW, kH);
  SmallScene() {
    PlayerLoop::ResetAll();
    ::PerformanceMonitor::ResetForTests();
    Time::UseFixedStep(1.0 / 60);
    Screen::SetSize(kW, kH);
    RenderTexture::SetScreen(screen);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    Panel(canvas, {kW / 2.0f, kH / 2.0f}, {float(kW), float(kH)}, Color(0.85f, 0.9f, 1.0f, 1));
    for (int i = 0; i < 12; ++i)
      Panel(canvas, {100.0f + 80.0f * float(i), 150.0f + 40.0f * float(i % 5)}, {140, 110},
            Color(0.2f + 0.06f * float(i), 0.5f, 0.9f - 0.05f * float(i), 0.8f));
    Frame();
  }
  ~SmallScene() {
    RenderTexture::SetScreen(nullptr);
    ::PerformanceMonitor::ResetForTests();
    PlayerLoop::ResetAll();
  }
  void Frame() {
    PlayerLoop::Frame();
    RenderSystem::RenderFrame(screen);
  }
};

// The overlay's canvas, or null.
GameObject* OverlayCanvas() { return GameObject::Find("PerformanceMonitorCanvas"); }

void SetOverlay(SmallScene& s, bool on) {
  if (on == (OverlayCanvas() != nullptr)) return;
  if (on) {
    ::PerformanceMonitor::CreateCanvas();
  } else {
    World::DestroyImmediate(OverlayCanvas());
    ::PerformanceMonitor::ResetForTests();
  }
  s.Frame();  // the first frame of the new state (starts, layout) is not timed
}

// Whether the two pictures are alike in the right half, and differ somewhere in the overlay's
// strip chart corner (bottom left).
bool SameSceneWithOverlay(const std::vector<Color32>& overlay, const std::vector<Color32>& plain) {
  bool sameRight = true, chartShown = false;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      size_t i = size_t(y) * kW + x;
      bool same = overlay[i] == plain[i];
      if (x >= kW / 2) sameRight &= same;
      else if (y < kH / 4) chartShown |= !same;  // bottom-up rows: y small is the bottom
    }
  return sameRight && chartShown;
}

}  // namespace

int main(int argc, char** argv) {
  auto args = bench::ParsePairedArgs(argc, argv, 21);
  SmallScene s;
  long overlayFrames = 0, plainFrames = 0;
  bench::PairedSide withOverlay{[&] { s.Frame(); ++overlayFrames; }, [&] { SetOverlay(s, true); }};
  bench::PairedSide plain{[&] { s.Frame(); ++plainFrames; }, [&] { SetOverlay(s, false); }};
  auto r = bench::RunPaired(withOverlay, plain, args.rounds, 200, args.seed);
  SetOverlay(s, true);
  std::vector<Color32> a(s.screen->pixels(), s.screen->pixels() + kW * kH);
  SetOverlay(s, false);
  std::vector<Color32> b(s.screen->pixels(), s.screen->pixels() + kW * kH);
  bool same = overlayFrames == plainFrames && SameSceneWithOverlay(a, b);
  bool ok = bench::ReportPaired("perf_overlay_frame_vs_plain", r, "<=1.1", same,
                                "the scene differs outside the overlay, or the overlay drew no chart");
  return ok ? 0 : 1;
}
