// ScrollViewBuilder: a main list like ScrollView whose arrows follow their lists: it remembers
// the arrows and what they are placed against at start and places them again every frame.
#pragma once

#include "progression/scroll_view.h"

namespace Quorvik {

class ScrollViewBuilder : public ScrollView {
  KILN_COMPONENT(ScrollViewBuilder, ScrollView)

 public:
  kiln::Ref<Vellum::PlayObj> goArrowUp, goArrowDown;
  kiln::Ref<kiln::RectTransform> goArrowTarget;
  kiln::Ref<Vellum::PlayObj> goArrowUpCat, goArrowDownCat;
  kiln::Ref<kiln::RectTransform> goArrowTargetCat;

  void SetupArrows() override;
  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
  }
};

}  // namespace Quorvik
