#pragma once
// PerformancePopUp: the testers' draggable panel with the frame rate and the memory use, each
// with a colour swatch and, expanded, a graph of the last minute. The two lines are fixed
// character buffers rewritten place by place every frame. A figure the native tools bridge
// cannot give (-1 without the bridge, a total of 0) shows "-" and feeds no graph value; a frame
// time of 0 counts as 0 frames per second.
#include <array>
#include <string>

#include "engine/core/ref.h"
#include "testertools/indicator.h"
#include "testertools/quor_dragable_ui.h"

namespace Quorvik::PerformanceMonitor {

class PerformancePopUp : public QuorDragableUI {
  KILN_COMPONENT(PerformancePopUp, QuorDragableUI)

 public:
  static inline const std::string FRAME_TEXT = "FPS: ___";
  static inline const std::string MEMORY_TEXT = "Memory: _____ MB / _____ MB (__._ %)";

  kiln::Ref<Indicator> frameIndicator;
  kiln::Ref<Indicator> memoryIndicator;
  std::string frameData = FRAME_TEXT;
  std::string memoryData = MEMORY_TEXT;
  int totalMemory = 0;
  int fps = 0;
  float percent = 0;

  void OnExpand() override;
  void OnCollapse() override;
  void UpdateMaxMemory();
  void UpdateFPS();
  void UpdateCurrentMemory();
  // The digit of `value` at `place` (10000 ... 10, 1), a blank for a leading zero.
  static char GetPlace(int value, int place, bool showZero);

  void Start() override;
  void Update() override;

  // A pop-up with the plain look under `parent`: two lines with swatches and graphs.
  static PerformancePopUp* CreateDefault(kiln::Transform* parent);

 private:
  // Writes `value` into `count` places ending at `last`, leading zeros blank; "-" for unknown.
  static void WriteNumber(std::string& buffer, int last, int count, int value);
  bool memory_known_ = false;
};

}  // namespace Quorvik::PerformanceMonitor
