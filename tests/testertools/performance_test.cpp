// The section line graph (scale, colours, thinning, the window's extremes, the line's quads),
// the performance pop-up (its character places, unknown figures, collapse and expand, a drag by
// scripted touches) and the frame-time overlay (bars, label, the corner tap, starters), with
// goldens of the graph, the pop-up and the overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "console_fixture.h"
#include "core/quor_tools.h"
#include "core/quor_tools_dummy.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "golden_check.h"
#include "testertools/graph.h"
#include "testertools/performance_monitor.h"
#include "testertools/performance_pop_up.h"
#include "testertools/screen_quads.h"

namespace Quorvik::test {
namespace {

using PerformanceMonitor::PerformancePopUp;
using namespace PerformanceMonitor::Graph;

// A tools bridge with fixed memory figures.
class MemoryBridge : public Tools::QuorToolsDummy {
 public:
  MemoryBridge(int used, int total) : used_(used), total_(total) {}
  int32_t GetCurrentlyUsedMemory() override { return used_; }
  int32_t GetTotalAvailableMemory() override { return total_; }

 private:
  int used_, total_;
};

class PerformanceTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ::PerformanceMonitor::ResetForTests();
    ScreenQuads::Clear();
  }
  void TearDown() override {
    QuorTools::ResetForTests();
    ::PerformanceMonitor::ResetForTests();
    ScreenQuads::Clear();
    ConsoleTest::TearDown();
  }
  // A graph of `height` pixels with bands of values 60, 30, 10 and sizes 50, 30, 20 (given
  // out of order), `points` points over `seconds`.
  Graph* MakeGraph(int points = 60, float seconds = 60) {
    auto* rt = Child(canvas->gameObject(), "Graph", {0, 0}, {0, 0}, {200, 150}, {240, 120});
    auto* g = rt->gameObject()->AddComponent<Graph>();
    g->color = kiln::Color(0.1f, 0.1f, 0.1f, 1);
    g->secondsToSave = seconds;
    g->bottomPadding = 20;
    g->sections = {{{0.6f, 0.5f, 0, 1}, {1, 0.9f, 0, 1}, 30, 30, {}},
                   {{0, 0.5f, 0, 1}, {0, 1, 0, 1}, 50, 60, {}},
                   {{0.6f, 0, 0, 1}, {1, 0, 0, 1}, 20, 10, {}}};
    auto* bg_rt = Child(rt->gameObject(), "Background", {0, 0}, {0, 0}, {120, 60}, {200, 100});
    bg_rt->set_pivot({0.5f, 0});
    auto* bg = bg_rt->gameObject()->AddComponent<BackgroundRenderer>();
    Child(bg_rt->gameObject(), "Line", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* line_rt = bg_rt->transform()->children().back()->gameObject()->GetComponent<kiln::RectTransform>();
    auto* line = line_rt->gameObject()->AddComponent<UILineRenderer>();
    line->dataLength = points;
    line->lineWidth = 3;
    line->color = kiln::Color(1, 1, 1, 1);
    g->backgroundRenderer.reset(bg);
    g->lineRenderer.reset(line);
    PlayerLoop::Frames(1);
    g->Init();
    return g;
  }
};

TEST_F(PerformanceTest, ValuesMapIntoTheirBands) {
  Graph* g = MakeGraph();
  UILineRenderer* line = g->lineRenderer.get();
  ASSERT_FLOAT_EQ(line->maxCorner.y - line->minCorner.y, 100);
  EXPECT_EQ(g->sections[0].value, 60);  // sorted, largest on top
  EXPECT_EQ(g->rectTransform()->rect().height, 120);
  struct Case {
    float value, height;
  };
  for (const Case& c : {Case{45, 75}, Case{5, 10}, Case{60, 100}, Case{500, 100}, Case{0, 0}, Case{-3, 0}, Case{30, 50}})
    EXPECT_NEAR(line->RecalculateValue(c.value), c.height, 1e-4) << c.value;
  // A height at a band boundary takes the lower band's colour.
  EXPECT_EQ(line->GetColorForGraphValue(20), (kiln::Color(1, 0, 0, 1)));
  EXPECT_EQ(line->GetColorForGraphValue(21), (kiln::Color(1, 0.9f, 0, 1)));
  EXPECT_EQ(line->GetColorForGraphValue(100), (kiln::Color(0, 1, 0, 1)));

  // One band: linear from 0 to the larger of 1 and its value.
  std::vector<GraphVerticalSection> one = {{kiln::Color::white(), kiln::Color::white(), 10, 50, {}}};
  line->SetSections(&one);
  EXPECT_NEAR(line->RecalculateValue(25), 50, 1e-4);
}

TEST_F(PerformanceTest, ValuesAreThinnedToOnePerPeriodAndAPauseShiftsTheWholeWindow) {
  Graph* g = MakeGraph(60, 60);
  UILineRenderer* line = g->lineRenderer.get();
  line->lastUpdated = UILineRenderer::currentTime();
  for (int i = 0; i < 120; ++i) {  // two seconds at 60 frames per second
    PlayerLoop::Frames(1);
    g->AddValue(45);
  }
  int stored = 0;
  for (const auto& p : line->data) stored += std::fabs(p.y - 75) < 1e-3;
  EXPECT_GE(stored, 1);
  EXPECT_LE(stored, 2);
  // After more than the whole window, one value fills every point but the first.
  line->lastUpdated -= 1000;
  g->AddValue(5);
  int filled = 0;
  for (const auto& p : line->data) filled += std::fabs(p.y - 10) < 1e-3;
  EXPECT_EQ(filled, 59);
}

TEST_F(PerformanceTest, TheWindowsExtremesFollowTheValuesThatAreStillInIt) {
  Graph* g = MakeGraph(4, 4);  // one point per second
  UILineRenderer* line = g->lineRenderer.get();
  auto add = [&](float v) {
    line->lastUpdated -= 1;  // one period later
    g->AddValue(v);
  };
  add(60);  // a spike
  EXPECT_NEAR(line->MaxValue(), 100, 1e-4);
  for (int i = 0; i < 4; ++i) add(30);
  EXPECT_NEAR(line->MaxValue(), 50, 1e-4);  // the spike left the window
  EXPECT_NEAR(line->MinValue(), 50, 1e-4);  // the start height 0 left too
  EXPECT_EQ(line->MaxValueColor(), (kiln::Color(1, 0.9f, 0, 1)));
  g->useMaxValueForIndicator = true;
  EXPECT_EQ(g->GetColorForIndicator(), line->MaxValueColor());
}

TEST_F(PerformanceTest, EverySegmentOfTheLineIsLineWidthThick) {
  Graph* g = MakeGraph(3, 3);
  UILineRenderer* line = g->lineRenderer.get();
  line->data = {{0, 0}, {50, 50}, {100, 50}};  // rising at 45 degrees, then flat
  const std::vector<kiln::Vector2> q = line->DrawQuads();
  ASSERT_EQ(q.size(), 8u);
  for (int s = 0; s < 2; ++s) {
    const kiln::Vector2 d = q[4 * s] - q[4 * s + 1];
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 3, 1e-4) << s;
  }
}

TEST_F(PerformanceTest, GraphGolden) {
  Graph* g = MakeGraph(8, 8);
  g->backgroundRenderer->CreateLegend(nullptr);  // no template: no labels
  UILineRenderer* line = g->lineRenderer.get();
  for (float v : {10.f, 45.f, 60.f, 20.f, 5.f, 30.f, 55.f}) {
    line->lastUpdated -= 1;
    g->AddValue(v);
  }
  PlayerLoop::Frames(1);  // the line is queued at the end of the frame
  kiln::RenderSystem::RenderFrame(screen);
  ExpectMatchesGolden(*screen, "graph_bands_and_line");
}

TEST_F(PerformanceTest, PopUpLinesPutEachDigitInItsPlace) {
  QuorTools::SetBridgeForTests(std::make_unique<MemoryBridge>(1234, 3900));
  kiln::Time::UseFixedStep(1.0 / 32);  // exact in binary: 32 frames per second
  PerformancePopUp* p = PerformancePopUp::CreateDefault(canvas->transform());
  PlayerLoop::Frames(2);
  EXPECT_EQ(p->memoryData, "Memory:  1234 MB /  3900 MB (31.6 %)");
  EXPECT_EQ(p->frameData, "FPS:  32");
  EXPECT_EQ(p->frameIndicator->text->text, "FPS:  32");
  kiln::Time::UseFixedStep(1.0 / 60);
  struct Case {
    int value, place;
    bool show;
    char c;
  };
  for (const Case& c : {Case{5, 10, true, '0'}, Case{5, 100, false, ' '}, Case{100, 100, false, '1'},
                        Case{45678, 10000, false, '4'}, Case{123456, 10000, false, '2'}})
    EXPECT_EQ(PerformancePopUp::GetPlace(c.value, c.place, c.show), c.c) << c.value << " " << c.place;
}

TEST_F(PerformanceTest, UnknownMemoryFiguresShowADashAndFeedNoGraph) {
  struct Case {
    int used, total;
    const char* text;
  };
  for (const Case& c : {Case{-1, -1, "Memory:     - MB /     - MB ( -.- %)"},
                        Case{200, 0, "Memory:   200 MB /     - MB ( -.- %)"},
                        Case{-1, 4000, "Memory:     - MB /  4000 MB ( -.- %)"}}) {
    QuorTools::SetBridgeForTests(std::make_unique<MemoryBridge>(c.used, c.total));
    PerformancePopUp* p = PerformancePopUp::CreateDefault(canvas->transform());
    PlayerLoop::Frames(2);
    EXPECT_EQ(p->memoryData, c.text);
    UILineRenderer* line = p->memoryIndicator->graph->lineRenderer.get();
    for (const auto& pt : line->data) EXPECT_EQ(pt.y, 0);
    kiln::World::DestroyImmediate(p->gameObject());
  }
}

TEST_F(PerformanceTest, ExpandingGrowsEachLineByItsGraphAndTheDragKeepsTheGrabPoint) {
  QuorTools::SetBridgeForTests(std::make_unique<MemoryBridge>(500, 1000));
  PerformancePopUp* p = PerformancePopUp::CreateDefault(canvas->transform());
  PlayerLoop::Frames(2);
  auto* panel = p->gameObject()->GetComponent<kiln::RectTransform>();
  const float line_before = p->frameIndicator->size.y;
  EXPECT_EQ(p->expandCollapseButtonText->text, "Expand");
  p->expandCollapseButton->onClick.Invoke();
  EXPECT_EQ(p->expandCollapseButtonText->text, "Collapse");
  const float graph_h = p->frameIndicator->graph->rectTransform()->rect().height;
  EXPECT_FLOAT_EQ(p->frameIndicator->size.y, line_before + graph_h);
  float children = 0;
  for (kiln::Transform* c : p->transform()->children())
    children += c->gameObject()->GetComponent<kiln::RectTransform>()->rect().height;
  EXPECT_FLOAT_EQ(panel->rect().height, children + 50);
  PlayerLoop::Frames(2);
  kiln::RenderSystem::RenderFrame(screen);
  ExpectMatchesGolden(*screen, "performance_pop_up_expanded");

  // A drag from a point on the panel keeps that point under the finger.
  kiln::Vector3 corners[4];
  panel->GetWorldCorners(corners);
  const kiln::Vector2 grab{corners[1].x + 150, corners[1].y - 8};
  const kiln::Vector3 start = p->transform()->position();
  Play(R"([{"frame": 1, "type": "down", "x": )" + std::to_string(grab.x) + R"(, "y": )" + std::to_string(grab.y) +
           R"(}, {"frame": 2, "type": "move", "x": )" + std::to_string(grab.x + 20) + R"(, "y": )" +
           std::to_string(grab.y - 10) + R"(}, {"frame": 3, "type": "move", "x": )" + std::to_string(grab.x + 60) +
           R"(, "y": )" + std::to_string(grab.y - 40) + R"(}, {"frame": 4, "type": "up", "x": )" +
           std::to_string(grab.x + 60) + R"(, "y": )" + std::to_string(grab.y - 40) + "}]",
       6);
  const kiln::Vector3 end = p->transform()->position();
  // The drag begins at the first move past the threshold; from there the panel keeps that
  // point under the finger.
  EXPECT_NEAR(end.x - start.x, 40, 0.5);
  EXPECT_NEAR(end.y - start.y, -30, 0.5);
}

TEST_F(PerformanceTest, TheOverlayDrawsBarsCountsFramesAndTogglesOnTheCorner) {
  ::PerformanceMonitor* m = ::PerformanceMonitor::CreateCanvas();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(::PerformanceMonitor::CreateCanvas(), nullptr);  // one overlay
  PlayerLoop::Frames(61);
  EXPECT_EQ(m->LabelText(), "60.0 fps");
  // One frame of 100 ms fills its column, 50 ms about the lower half.
  auto column = [&](float dt) {
    kiln::Time::UseFixedStep(dt);
    PlayerLoop::Frames(1);
    kiln::Time::UseFixedStep(1.0 / 60);
    const int x = (m->msCount + m->maxMsCount - 1) % m->maxMsCount;
    kiln::Texture2D* t = (m->msCount == 0 ? (m->currentTexture == m->texture1 ? m->texture2 : m->texture1) : m->currentTexture).get();
    int green = 0;
    for (int y = 0; y < t->height(); ++y) green += t->GetPixel32(x, y).g == 255;
    return green;
  };
  EXPECT_EQ(column(0.1f), 600);
  EXPECT_NEAR(column(0.05f), 301, 1);
  kiln::RenderSystem::RenderFrame(screen);
  ExpectMatchesGolden(*screen, "performance_overlay");

  Taps({320, 240}, 1);
  EXPECT_TRUE(m->mask->activeSelf());
  Taps({10, 475}, 1);
  EXPECT_FALSE(m->mask->activeSelf());
  Taps({10, 475}, 1);
  EXPECT_TRUE(m->mask->activeSelf());
}

TEST_F(PerformanceTest, StripColumnsShowTheirLastFrameAcrossWrapsAndBackgroundChanges) {
  ::PerformanceMonitor* m = ::PerformanceMonitor::CreateCanvas();
  ASSERT_NE(m, nullptr);
  struct Write {
    kiln::Texture2D* texture;
    int column;
    float dt;
    kiln::Color32 background;
  };
  std::vector<Write> writes;
  // Frames of the given lengths, each noted with the column it writes.
  auto play = [&](int frames, auto dtOf) {
    for (int i = 0; i < frames; ++i) {
      const float dt = dtOf(i);
      Write w{m->currentTexture.get(), m->msCount, 0, kiln::Color32::From(m->backgroundColor)};
      kiln::Time::UseFixedStep(dt);
      PlayerLoop::Frames(1);
      w.dt = kiln::Time::unscaledDeltaTime();
      writes.push_back(w);
    }
  };
  // Full bars over both textures, then bars rising, falling, empty and past the top, with the
  // background changed part way; then over both textures twice more with the new background,
  // each column falling, rising or staying from its bar of the pass before.
  play(600, [](int) { return 0.1f; });
  play(400, [](int i) { return static_cast<float>(i % 9) * 0.014f; });
  m->backgroundColor = kiln::Color(0.2f, 0.1f, 0.3f, 0.5f);
  play(1450, [](int i) { return i % 5 == 0 ? 0.3f : static_cast<float>(i % 7) * 0.015f; });
  kiln::Time::UseFixedStep(1.0 / 60);
  // The last write of every column decides it whole.
  std::map<std::pair<kiln::Texture2D*, int>, Write> last;
  for (const Write& w : writes) last[{w.texture, w.column}] = w;
  EXPECT_EQ(last.size(), 600u);
  int wrong = 0;
  for (const auto& [key, w] : last) {
    const int h = w.texture->height();
    const int bar = static_cast<int>(w.dt * h / m->maxDeltaTime);
    for (int y = 0; y < h; ++y) {
      const kiln::Color32 want = y <= bar ? kiln::Color32{0, 255, 0, 255} : w.background;
      wrong += !(w.texture->GetPixel32(w.column, y) == want);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(PerformanceTest, TwoStartersInOneSceneBuildOneOverlay) {
  kiln::GameObject::Create("a")->AddComponent<::PerformanceMonitor>();
  kiln::GameObject::Create("b")->AddComponent<::PerformanceMonitor>();
  PlayerLoop::Frames(2);
  int monitors = 0, overlays = 0;
  for (kiln::GameObject* go : {kiln::GameObject::Find("a"), kiln::GameObject::Find("b"),
                               kiln::GameObject::Find("PerformanceMonitorCanvas")})
    if (go) {
      monitors += go->GetComponent<::PerformanceMonitor>() != nullptr;
      overlays += go->name == "PerformanceMonitorCanvas";
    }
  EXPECT_EQ(overlays, 1);
  EXPECT_EQ(monitors, 1);  // only the overlay's own copy
}

}  // namespace
}  // namespace Quorvik::test
