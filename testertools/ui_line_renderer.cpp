/*
 * Keeps a window of line points, shifts it as time passes and queues the line as screen quads.
 * Init must run first, as it sizes `data`, stores the background and measures the plot;
 * SetSections supplies the bands that turn values into heights. AddValue then stores heights in
 * pixels, not raw values, and refreshes the extremes. A coroutine that runs while the component is
 * enabled draws the result.
 */
#include "testertools/ui_line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/data/field_io.h"
#include "engine/routine/time.h"
#include "engine/ui/canvas.h"
#include "testertools/screen_quads.h"

namespace Quorvik::PerformanceMonitor::Graph {

double UILineRenderer::currentTime() { return kiln::Time::realtimeSinceStartupAsDouble(); }

// The origin is this object's own bottom left corner, the size is the background's times the
// canvas scale. Before Init there is no background and the corners stay as they are.
void UILineRenderer::RefreshCorners() {
  auto* own = gameObject()->GetComponent<kiln::RectTransform>();
  if (!own || !background_) return;
  kiln::Vector3 c[4];
  own->GetWorldCorners(c);
  minCorner = {c[0].x, c[0].y};
  const kiln::Rect r = background_->rect();
  maxCorner = minCorner + kiln::Vector2(r.width, r.height) * canvasScaleFactor;
}

void UILineRenderer::Init(float secondsToSave, kiln::RectTransform* background) {
  // Two points at least, because the spacing divides by dataLength - 1.
  dataLength = std::max(dataLength, 2);
  data.assign(dataLength, {0, 0});
  if (!background && transform()->parent()) background = transform()->parent()->gameObject()->GetComponent<kiln::RectTransform>();
  background_.reset(background);
  kiln::Canvas* canvas = background ? background->gameObject()->GetComponentInParent<kiln::Canvas>() : nullptr;
  canvasScaleFactor = canvas ? canvas->scaleFactor() : 1;
  RefreshCorners();
  const float H = PlotHeight();
  minValue = H;
  spaceBetweenPoints = (maxCorner.x - minCorner.x) / (dataLength - 1);
  // 60 seconds over 60 points makes one point per second.
  minTimeForElement = secondsToSave / dataLength;
  for (int i = 0; i < dataLength; ++i) data[i] = {spaceBetweenPoints * i, H * startValue};
}

void UILineRenderer::SetSections(std::vector<GraphVerticalSection>* list) {
  // Only the pointer is kept, so the list must outlive its use here; the sums are cached, so call
  // this again after changing a band.
  sections = list;
  totalSectionsSize = 0;
  int largest = 0;
  if (list)
    for (const GraphVerticalSection& s : *list) {
      totalSectionsSize += s.size;
      largest = std::max(largest, s.value);
    }
  // The floor of 1 keeps the division in RecalculateValue valid for an empty list.
  maxVerticalValue = std::max(1.0f, static_cast<float>(largest));
}

// Finds the band holding v, going up from the back of the list, and interpolates inside it. With
// sizes 10, 20, 30 ending at values 15, 30, 60 and a plot 120 high, 22.5 lies halfway through the
// second band: 20 + 0.5 * 40 = 40.
float UILineRenderer::RecalculateValue(float v) const {
  const float H = PlotHeight();
  if (v >= maxVerticalValue) return H;
  if (v <= 0) return 0;
  if (!sections || sections->size() < 2 || totalSectionsSize <= 0) return v / maxVerticalValue * H;
  float lower = 0, below = 0;
  for (int i = static_cast<int>(sections->size()) - 1; i >= 0; --i) {
    const GraphVerticalSection& s = (*sections)[i];
    if (s.value >= v) {
      const float span = static_cast<float>(s.value) - lower;
      // A band ending at the value where the one below ends has no span; 1 avoids dividing by
      // zero.
      const float part = span > 0 ? (v - lower) / span : 1;
      return below / totalSectionsSize * H + part * (static_cast<float>(s.size) / totalSectionsSize * H);
    }
    below += s.size;
    lower = static_cast<float>(s.value);
  }
  return H;
}

// Takes a height, not a value, and adds up band shares from the bottom. With sizes 10, 20, 30 a
// height of 40 in 120 is 0.33, past 0.17 but within 0.5, so the second band's colour is returned.
kiln::Color UILineRenderer::GetColorForGraphValue(float h) const {
  const float H = PlotHeight();
  if (!sections || totalSectionsSize <= 0 || H <= 0) return kiln::Color::white();
  const float f = h / H;
  float share = 0;
  for (int i = static_cast<int>(sections->size()) - 1; i >= 0; --i) {
    share += static_cast<float>((*sections)[i].size) / totalSectionsSize;
    if (f <= share && share > 0) return (*sections)[i].indicatorColor;
  }
  return kiln::Color::white();
}

bool UILineRenderer::TryGetIndex(int& steps) const {
  const double elapsed = currentTime() - lastUpdated;
  const double periods = minTimeForElement > 0 ? elapsed / minTimeForElement : 0;
  // 2.6 periods give 2 steps. The cap leaves at least one old point after a long gap.
  steps = static_cast<int>(std::clamp(std::floor(periods), 0.0, static_cast<double>(dataLength - 1)));
  return steps > 0;
}

void UILineRenderer::AddValue(float value) {
  if (data.empty()) return;
  const float h = RecalculateValue(value);
  int k = 0;
  if (!TryGetIndex(k)) return;
  const int n = static_cast<int>(data.size());
  // Only heights move, x positions stay. With 60 points and k = 2, points 0 to 57 take over 2 to
  // 59, and the last two get the new height, so skipped periods still take up their width.
  for (int j = 0; j < n - k; ++j) data[j].y = data[j + k].y;
  for (int j = n - k; j < n; ++j) data[j].y = h;
  // The window's extremes, redone over every point so that a value leaving the window (or a
  // clamped start) never sticks.
  RecalculateMinValue();
  RecalculateMaxValue();
  lastUpdated = currentTime();
}

void UILineRenderer::RecalculateMinValue() {
  if (data.empty()) return;
  float m = data[0].y;
  for (const kiln::Vector2& p : data) m = std::min(m, p.y);
  minValue = m;
  minValueColor = GetColorForGraphValue(m);
}

void UILineRenderer::RecalculateMaxValue() {
  float m = 0;
  for (const kiln::Vector2& p : data) m = std::max(m, p.y);
  maxValue = m;
  maxValueColor = GetColorForGraphValue(m);
}

std::vector<kiln::Vector2> UILineRenderer::DrawQuads() const {
  std::vector<kiln::Vector2> corners;
  if (data.size() < 2) return corners;
  corners.reserve((data.size() - 1) * 4);
  for (size_t i = 1; i < data.size(); ++i) {
    const kiln::Vector2 a = minCorner + data[i - 1], b = minCorner + data[i];
    kiln::Vector2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // For a segment going right by 4 and a width of 2, o is (0, 1). Two equal points have no
    // direction, so o points straight up instead of dividing by zero.
    const kiln::Vector2 o = len > 0 ? kiln::Vector2(-d.y / len, d.x / len) * (lineWidth / 2) : kiln::Vector2(0, lineWidth / 2);
    corners.insert(corners.end(), {a + o, a - o, b + o, b - o});
  }
  return corners;
}

void UILineRenderer::RenderGraph() {
  RefreshCorners();  // the layout of a drawn frame is current by its end
  const kiln::Rect clip(minCorner.x, minCorner.y, maxCorner.x - minCorner.x, maxCorner.y - minCorner.y);
  ScreenQuads::Queue(DrawQuads(), color, clip);
}

kiln::Routine UILineRenderer::DrawAtEndOfFrames() {
  for (;;) {
    co_await kiln::EndOfFrame{};
    RenderGraph();
    co_await kiln::NextFrame{};  // the end of the next frame, not again the end of this one
  }
}

void UILineRenderer::OnEnable() { StartCoroutine("draw", DrawAtEndOfFrames()); }
// Ends the loop by the name it was started under, so a hidden graph queues nothing.
void UILineRenderer::OnDisable() { StopCoroutine("draw"); }

// Keeps the plot height current for AddValue, which needs it outside drawing.
void UILineRenderer::Update() { RefreshCorners(); }

}  // namespace Quorvik::PerformanceMonitor::Graph

KILN_REGISTER(Quorvik::PerformanceMonitor::Graph::UILineRenderer)
