#pragma once
// Indicator: one line of the performance pop-up: its text, a colour swatch and, optionally, a
// rolling graph that is shown while the pop-up is expanded.
#include <string>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "testertools/graph.h"

namespace Quorvik::PerformanceMonitor {

class Indicator : public kiln::MonoBehaviour {
  KILN_COMPONENT(Indicator, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::Text> text;
  kiln::Ref<kiln::Image> image;
  kiln::Ref<Graph::Graph> graph;
  kiln::Vector2 size;

  // The line's characters; with a graph, `value` joins it and the swatch takes its colour.
  // `feed` false shows the text without giving the graph a value (an unknown figure).
  void SetValue(const std::string& chars, float value, bool feed = true);
  void SetValue(kiln::Color color, const std::string& chars);
  void Expand();
  void Collapse();
  void Resize(bool expand);

  void Start() override;

 private:
  kiln::Ref<kiln::RectTransform> rect_;
  bool started_ = false;
};

}  // namespace Quorvik::PerformanceMonitor
