// ContentSizeFitter: sizes its own rect to the minimum or preferred size of what it holds
// (usually the layout group on the same object), per axis; Unconstrained leaves an axis alone.
#pragma once

#include "engine/data/field_io.h"
#include "engine/ui/layout_controller.h"

namespace kiln {

class ContentSizeFitter : public LayoutController {
  KILN_COMPONENT(ContentSizeFitter, LayoutController)

 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout(int axis) override;
  uint64_t Signature() const override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("horizontalFit", &ContentSizeFitter::horizontalFit).add("verticalFit", &ContentSizeFitter::verticalFit);
  }
};

}  // namespace kiln
