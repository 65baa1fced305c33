#pragma once
// PerformanceMonitor: the frame-time overlay. A monitor placed in a scene is a starter: the
// first one builds a persistent overlay canvas with its own copy of the monitor and removes
// itself; every later starter removes itself. The overlay shows a frame-rate label in the
// top-left corner and, near the bottom-left corner, a strip chart of the last 300 frame times
// as green bars (full height at maxDeltaTime), drawn one column per frame into two textures
// that scroll one pixel per frame through a clip mask. A tap on the top-left corner shows or
// hides the strip.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/texture2d.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/image.h"

class PerformanceMonitor : public kiln::MonoBehaviour {
  KILN_COMPONENT(PerformanceMonitor, kiln::MonoBehaviour)

 public:
  float maxDeltaTime = 0.1f;
  float fpsUpdateRate = 1;
  int maxMsCount = 300;
  int msCount = 0;
  float fps = 0;
  float deltaTime = 0;
  int frameCount = 0;
  std::shared_ptr<kiln::Texture2D> texture1, texture2, currentTexture;
  kiln::Color backgroundColor{0, 0, 0, 0.2f};
  kiln::Ref<kiln::GameObject> canvas;
  kiln::Ref<kiln::Image> image1, image2;
  kiln::Ref<kiln::GameObject> mask;
  bool created = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Builds the overlay at once (the player's --perf-overlay); nothing when one is built.
  static PerformanceMonitor* CreateCanvas();
  void AddComponents(kiln::GameObject* canvas_object);
  void CreateImages();
  void CalculateFps();
  void LogUpdate();
  void CheckToTurnOffOnGraph();
  void MoveImages(kiln::Image* image);
  // The label text, "{0:0.0} fps".
  std::string LabelText() const;

  static bool overlayBuilt() { return overlay_built_; }
  static void ResetForTests();

 private:
  kiln::Image* CreateImageAndTexture(kiln::Transform* parent, std::shared_ptr<kiln::Texture2D>& texture);
  void DrawLabel();
  // Whether the first touch (or the mouse) went down in the top-left corner this frame.
  static bool TappedCorner();

  // The top green row of each column of a strip texture as last written (-1: none), so that a
  // frame rewrites only the rows that change; kUnknownTop until a column is written whole.
  static constexpr int kUnknownTop = -2;
  struct ColumnTops {
    const kiln::Texture2D* texture = nullptr;
    kiln::Color32 background{};
    std::vector<int> top;
  };
  ColumnTops tops1_, tops2_;
  int label_pass_ = -1;
  // The label text of the rate it was made for: the rate changes once a period, the label is
  // drawn every frame.
  std::string label_text_;
  float label_fps_ = 0;
  static inline bool overlay_built_ = false;
};
