// SliceableTemplate: the base of every object that can be cut. The slicing kit (or a
// template's own halving) announces a cut through OnSliced, whose handlers run in the order
// they were added, with the new pieces (or no list). It is the receiver of the kit's
// cuttable component on the same object.
#pragma once

#include <functional>
#include <vector>

#include "engine/anim/slice_cutter.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class SliceableTemplate : public kiln::MonoBehaviour, public kiln::ISliceReceiver {
  KILN_COMPONENT(SliceableTemplate, kiln::MonoBehaviour)

 public:
  using Handler = std::function<void(const std::vector<kiln::GameObject*>* pieces)>;

  kiln::Ref<kiln::Rigidbody2D> rb;

  int Subscribe(Handler h);
  void Unsubscribe(int id);
  void InvokeOnSliced();
  void InvokeOnSliced(const std::vector<kiln::GameObject*>& pieces);
  void OnPieces(const std::vector<kiln::GameObject*>& pieces) override { InvokeOnSliced(pieces); }

  // The kit's cuttable component on this object, made when missing, pointing here.
  kiln::Sliceable* EnsureCuttable();
  // What the kit copies onto pieces: not the scene objects' own parts (exactly PlayObj, the
  // layers, the animation controller, an animator).
  static bool CopiesToPieces(const kiln::Component& c);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("rb", &SliceableTemplate::rb);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 0;
};

}  // namespace Vellum
