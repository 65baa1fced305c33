#pragma once
// UILineRenderer: the rolling line of a section line graph. It keeps `dataLength` points, one
// per `secondsToSave` / `dataLength` seconds of unscaled time (faster values are thinned out),
// maps values into the bands piecewise linearly, tracks the smallest and largest height of the
// window with their band colours, and draws the line at the end of every frame in screen
// pixels, one quad per segment, cut to the plot area. The plot follows the background's
// rectangle on screen (a dragged pop-up).
#include <vector>

#include "engine/core/math.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/rect_transform.h"
#include "testertools/graph_vertical_section.h"

namespace Quorvik::PerformanceMonitor::Graph {

class UILineRenderer : public kiln::MonoBehaviour {
  KILN_COMPONENT(UILineRenderer, kiln::MonoBehaviour)

 public:
  int dataLength = 60;
  std::vector<kiln::Vector2> data;
  float lineWidth = 2;
  kiln::Color color = kiln::Color::white();
  float startValue = 0;
  std::vector<GraphVerticalSection>* sections = nullptr;
  float canvasScaleFactor = 1;
  kiln::Vector2 minCorner, maxCorner;
  float maxVerticalValue = 1;
  float spaceBetweenPoints = 0;
  float minTimeForElement = 1;
  double lastUpdated = 0;
  int totalSectionsSize = 0;

  float MinValue() const { return minValue; }
  float MaxValue() const { return maxValue; }
  kiln::Color MinValueColor() const { return minValueColor; }
  kiln::Color MaxValueColor() const { return maxValueColor; }
  static double currentTime();

  void Init(float secondsToSave, kiln::RectTransform* background);
  void SetSections(std::vector<GraphVerticalSection>* list);
  void AddValue(float value);
  kiln::Color GetColorForGraphValue(float height) const;
  float RecalculateValue(float value) const;
  bool TryGetIndex(int& steps) const;
  void RecalculateMinValue();
  void RecalculateMaxValue();
  void RenderGraph();
  // The quads of the line: for each segment a to b, the corners a + o, a - o, b + o, b - o with
  // o perpendicular to the segment, lineWidth / 2 long.
  std::vector<kiln::Vector2> DrawQuads() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float PlotHeight() const { return maxCorner.y - minCorner.y; }
  void RefreshCorners();
  kiln::Routine DrawAtEndOfFrames();

  kiln::Ref<kiln::RectTransform> background_;
  float minValue = 0, maxValue = 0;
  kiln::Color minValueColor = kiln::Color::white(), maxValueColor = kiln::Color::white();
};

}  // namespace Quorvik::PerformanceMonitor::Graph
