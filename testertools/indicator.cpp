/*
 * Drives one pop-up row: text, swatch colour and the height that makes room for its graph. Start
 * must run before Expand or Collapse, since it fetches the rect and the base size that Resize
 * works from.
 */
#include "testertools/indicator.h"

#include "engine/core/game_object.h"
#include "engine/data/field_io.h"

namespace Quorvik::PerformanceMonitor {

void Indicator::Start() {
  // A second pass would set up the graph again and could take an already expanded height as the
  // base size.
  if (started_) return;
  started_ = true;
  rect_.reset(gameObject()->GetComponent<kiln::RectTransform>());
  if (rect_) size = rect_->rect().size();
  if (Graph::Graph* g = graph.get()) g->Init();
}

void Indicator::SetValue(const std::string& chars, float value, bool feed) {
  if (kiln::Text* t = text.get()) t->text.assign(chars);  // reuses the text's storage
  Graph::Graph* g = graph.get();
  if (!g) return;
  Graph::UILineRenderer* line = g->lineRenderer.get();
  if (line && feed) line->AddValue(value);
  if (kiln::Image* swatch = image.get(); swatch && line)
    swatch->color = g->useMaxValueForIndicator ? line->MaxValueColor() : line->MinValueColor();
}

void Indicator::SetValue(kiln::Color color, const std::string& chars) {
  if (kiln::Text* t = text.get()) t->text = chars;
  if (kiln::Image* swatch = image.get()) swatch->color = color;
}

void Indicator::Expand() {
  if (!graph) return;
  graph->gameObject()->SetActive(true);
  Resize(true);
}

void Indicator::Collapse() {
  if (!graph) return;
  graph->gameObject()->SetActive(false);
  Resize(false);
}

void Indicator::Resize(bool expand) {
  if (!graph || !rect_) return;
  const float h = graph->rectTransform()->rect().height;
  // The change is relative, so expand and collapse must alternate: 40 with a graph of 130 grows to
  // 170 and then returns to 40.
  size.y += expand ? h : -h;
  rect_->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Horizontal, size.x);
  rect_->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, size.y);
}

}  // namespace Quorvik::PerformanceMonitor

KILN_REGISTER(Quorvik::PerformanceMonitor::Indicator)
