#pragma once
// BackgroundRenderer: the bands of a section line graph, laid from the bottom band up, with a
// value label at the top edge of each band (cloned from the legend template) and the time-axis
// labels spread over the width ("-60s" ... "-0s").
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "testertools/graph_vertical_section.h"

namespace Quorvik::PerformanceMonitor::Graph {

class BackgroundRenderer : public kiln::Graphic {
  KILN_COMPONENT(BackgroundRenderer, kiln::Graphic)

 public:
  std::vector<kiln::Ref<kiln::Text>> horizontalSection;
  std::vector<GraphVerticalSection>* sections = nullptr;
  kiln::Ref<kiln::GameObject> legendTemplate;
  float secondsToSave = 60;
  int index = 0;

  void SetSections(std::vector<GraphVerticalSection>* list);
  void SetSecondsToSave(float seconds);
  void UpdateSize();
  void UpdateVerticalLegend();
  void UpdateHorizontalLegend();
  void CreateLegend(kiln::GameObject* text_template);
  kiln::Text* SpawnLegendText(kiln::GameObject* text_template);

  void Draw(const kiln::UIDrawContext& ctx) override;
};

}  // namespace Quorvik::PerformanceMonitor::Graph
