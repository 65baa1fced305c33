// SkeletonGraphic: a UI graphic that draws the posed skeleton of the SkeletonAnimation beside
// it, fitted into its rect keeping its aspect, so a skeletal item can be the picture of a menu
// entry. The fitted area is the skeleton's drawn bounds when it is first drawn (or Fit), so the
// picture does not swell and shrink as the animation moves.
#pragma once

#include "engine/anim/skeleton.h"
#include "engine/ui/graphic.h"

namespace Quorvik {

class SkeletonGraphic : public kiln::Graphic {
  KILN_COMPONENT(SkeletonGraphic, kiln::Graphic)

 public:
  // Takes the skeleton's present drawn bounds as the area to fit; false when nothing is drawn.
  bool Fit();
  // The bounds Fit took (skeleton space); valid after a true Fit.
  kiln::Vector2 boundsMin, boundsMax;
  bool fitted = false;

  // Skeleton space -> the graphic's local space: the fitted bounds centred in the rect.
  kiln::Matrix4x4 SkeletonToLocal() const;
  void Draw(const kiln::UIDrawContext& ctx) override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
  }
};

}  // namespace Quorvik
