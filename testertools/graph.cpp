/*
 * Connects the parts of a line graph and passes its data along. Init gives the background and the
 * line the address of one shared, sorted sections vector, which this component owns. After that,
 * values go straight to the line, and the indicator colour is read back from it. Either renderer
 * may be absent.
 */
#include "testertools/graph.h"

#include <algorithm>

#include "engine/data/field_io.h"
#include "engine/ui/canvas.h"

namespace Quorvik::PerformanceMonitor::Graph {

void Graph::Init() {
  std::stable_sort(sections.begin(), sections.end(),
                   [](const GraphVerticalSection& a, const GraphVerticalSection& b) { return a.value > b.value; });
  if (BackgroundRenderer* bg = backgroundRenderer.get()) {
    bg->SetSections(&sections);
    bg->SetSecondsToSave(secondsToSave);
    // The background's own height plus the padding sets the panel: 100 with the default padding of
    // 30 gives 130.
    rectTransform()->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical,
                                               bg->rectTransform()->rect().height + bottomPadding);
  }
  if (UILineRenderer* line = lineRenderer.get()) {
    kiln::Canvas::UpdateAllLayouts();  // the plot's corners on screen after the resize
    line->Init(secondsToSave, backgroundRenderer ? backgroundRenderer->rectTransform() : nullptr);
    line->SetSections(&sections);
  }
}

void Graph::AddValue(float value) {
  if (UILineRenderer* line = lineRenderer.get()) line->AddValue(value);
}

kiln::Color Graph::GetColorForIndicator() const {
  UILineRenderer* line = lineRenderer.get();
  if (!line) return kiln::Color::white();
  return useMaxValueForIndicator ? line->MaxValueColor() : line->MinValueColor();
}

void Graph::Draw(const kiln::UIDrawContext& ctx) { DrawSpriteRect(ctx, nullptr, rectTransform()->rect(), Params(ctx)); }

}  // namespace Quorvik::PerformanceMonitor::Graph

KILN_REGISTER(Quorvik::PerformanceMonitor::Graph::Graph)
