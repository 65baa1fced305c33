#pragma once
// Graph: the panel of a section line graph and the owner of its set-up: it sorts the bands
// (largest value on top), hands them to the background and the line, sizes the panel to the
// bands plus the bottom padding, and forwards the measured values to the line.
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "testertools/background_renderer.h"
#include "testertools/graph_vertical_section.h"
#include "testertools/ui_line_renderer.h"

namespace Quorvik::PerformanceMonitor::Graph {

class Graph : public kiln::Graphic {
  KILN_COMPONENT(Graph, kiln::Graphic)

 public:
  std::vector<GraphVerticalSection> sections;
  kiln::Ref<BackgroundRenderer> backgroundRenderer;
  kiln::Ref<UILineRenderer> lineRenderer;
  float secondsToSave = 60;
  float bottomPadding = 30;
  bool useMaxValueForIndicator = false;

  void Init();
  void AddValue(float value);
  kiln::Color GetColorForIndicator() const;

  void Draw(const kiln::UIDrawContext& ctx) override;
};

}  // namespace Quorvik::PerformanceMonitor::Graph
