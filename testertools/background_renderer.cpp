/*
 * Draws the coloured bands behind a graph and places the labels of both axes. The section list is
 * borrowed, so it must outlive its use here. After changing its entries the caller has to run
 * UpdateSize again, because Draw reads the new sizes but refreshes neither the height nor the
 * labels. Sections are walked from last to first, which puts the last one at the bottom.
 */
#include "testertools/background_renderer.h"

#include "engine/core/world.h"

namespace Quorvik::PerformanceMonitor::Graph {

void BackgroundRenderer::SetSections(std::vector<GraphVerticalSection>* list) {
  sections = list;
  UpdateSize();
}

void BackgroundRenderer::SetSecondsToSave(float seconds) {
  secondsToSave = seconds;
  UpdateHorizontalLegend();
}

void BackgroundRenderer::UpdateSize() {
  int total = 0;
  if (sections)
    for (const GraphVerticalSection& s : *sections) total += s.size;
  kiln::RectTransform* rt = rectTransform();
  rt->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, static_cast<float>(total));
  UpdateVerticalLegend();
}

void BackgroundRenderer::UpdateVerticalLegend() {
  if (!sections) return;
  int top = 0;
  for (int i = static_cast<int>(sections->size()) - 1; i >= 0; --i) {
    GraphVerticalSection& s = (*sections)[i];
    // Raised before the label is placed, so it is the band's upper edge: sizes 30 and 20 from the
    // bottom give 30 and 50, and labels 10 high are set at 25 and 45.
    top += s.size;
    // The label is kept in its section, so later updates move and rewrite it instead of cloning
    // another.
    if (!s.textElement && legendTemplate) s.textElement.reset(SpawnLegendText(legendTemplate));
    if (kiln::Text* t = s.textElement.get()) {
      kiln::RectTransform* rt = t->rectTransform();
      kiln::Vector2 p = rt->anchoredPosition();
      rt->set_anchoredPosition({p.x, top - rt->rect().height / 2});
      t->text = std::to_string(s.value);
    }
  }
}

void BackgroundRenderer::UpdateHorizontalLegend() {
  const int n = static_cast<int>(horizontalSection.size());
  // A single label has no interval, and n - 1 would be a zero divisor.
  if (n < 2) return;
  const float W = rectTransform()->rect().width;
  int position = 0;
  float t = secondsToSave;
  for (const auto& label : horizontalSection) {
    kiln::Text* text = label.get();
    if (!text) continue;
    kiln::RectTransform* rt = text->rectTransform();
    // With 60 seconds, five labels and a width of 400, x runs 0, 100, 200, 300, 400 and the texts
    // read -60s, -45s, -30s, -15s, -0s.
    rt->set_anchoredPosition({W * position / (n - 1), rt->anchoredPosition().y});
    text->text = "-" + std::to_string(static_cast<int>(t)) + "s";
    ++position;
    t -= secondsToSave / (n - 1);
  }
}

void BackgroundRenderer::CreateLegend(kiln::GameObject* text_template) {
  if (!text_template) return;
  legendTemplate.reset(text_template);
  UpdateVerticalLegend();
  UpdateHorizontalLegend();
}

kiln::Text* BackgroundRenderer::SpawnLegendText(kiln::GameObject* text_template) {
  kiln::GameObject* copy = kiln::Instantiate(text_template, transform());
  // The template may be inactive, and its copy would then stay hidden.
  copy->SetActive(true);
  return copy->GetComponent<kiln::Text>();
}

void BackgroundRenderer::Draw(const kiln::UIDrawContext& ctx) {
  if (!sections || sections->empty()) return;
  const kiln::Rect r = rectTransform()->rect();
  float y = r.y;
  index = 0;
  for (int i = static_cast<int>(sections->size()) - 1; i >= 0; --i) {
    const GraphVerticalSection& s = (*sections)[i];
    kiln::DrawParams p = Params(ctx);
    p.color = s.color * kiln::Color(1, 1, 1, ctx.alpha);
    DrawSpriteRect(ctx, nullptr, kiln::Rect(r.x, y, r.width, static_cast<float>(s.size)), p);
    y += s.size;
    index += 4;
  }
}

}  // namespace Quorvik::PerformanceMonitor::Graph

#include "engine/data/field_io.h"
KILN_REGISTER(Quorvik::PerformanceMonitor::Graph::BackgroundRenderer)
