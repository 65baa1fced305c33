// Template43Layer: a colourable picture of a colouring scene. A tap floods the tapped area with
// the colour in use (Template43::fillColor), stopping at the dark outlines of the unpainted
// picture. Fills run as routines that spread over frames; the picture is uploaded once a frame
// while they run.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/routine/mono_behaviour.h"
#include "templates/creative/colouring/flood_fill.h"
#include "templates/creative/common/pixel_picker.h"

namespace Vellum {

class Template43Layer : public kiln::MonoBehaviour, public kiln::IPointerDownHandler {
  KILN_COMPONENT(Template43Layer, kiln::MonoBehaviour)

 public:
  enum FillState : int32_t { STATE_FILLING = 0, STATE_NOT_FILLING = 1, STATE_FINISH_FILLING = 2 };
  static constexpr int ITERATIONS_PER_FRAME = 9000;

  int32_t state = STATE_NOT_FILLING;
  int coinsValue = 0, expValue = 0;
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  std::shared_ptr<kiln::Texture2D> texture;  // the readable copy shown by the renderer
  std::vector<kiln::Color32> original;       // the unpainted pixels: outlines are read here
  int coloringRange = 3;
  int maxColoringRange = 2;

  void Start() override;
  void Update() override;
  void OnPointerDown(kiln::PointerEventData& e) override;

  // Starts a fill at the pixel when the colour in use may fill there; false otherwise.
  bool TryFillAt(Point p);
  // Pays the layer's coins and experience at its position.
  void CompleteLayer();
  int runningFills() const { return runningFills_; }
  const FillMasks& masks();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("coinsValue", &Template43Layer::coinsValue)
        .add("expValue", &Template43Layer::expValue)
        .add("coloringRange", &Template43Layer::coloringRange)
        .add("maxColoringRange", &Template43Layer::maxColoringRange);
  }

 private:
  kiln::Routine Fill(Point p, uint32_t target);
  FillMasks masks_;
  int runningFills_ = 0;
};

}  // namespace Vellum
