#pragma once
// GraphVerticalSection: one coloured band of a section line graph: its fill, the colour reported
// for values inside it, its height (also its share of the plot height), the measured value at
// its top, and its value label (made on demand).
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace Quorvik::PerformanceMonitor::Graph {

struct GraphVerticalSection {
  kiln::Color color = kiln::Color::white();
  kiln::Color indicatorColor = kiln::Color::white();
  int size = 0;
  int value = 0;
  kiln::Ref<kiln::Text> textElement;
};

}  // namespace Quorvik::PerformanceMonitor::Graph
