// The slicing kit's cutting controller and cuttable component. A SliceCutter collects the path
// of the pointer (or of a bound transform plus an offset, for a dragged tool) while it cuts;
// whenever that path has gone through a Sliceable object, the object is cut along it
// (Slicing::SliceObject) and the object's receiver hears the pieces. The pieces carry a
// Sliceable with the same receiver, so they can be cut again.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/anim/slice_trail.h"
#include "engine/anim/slicer.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"

namespace kiln {

// What a game object that can be cut implements to hear its cuts.
class ISliceReceiver {
 public:
  virtual ~ISliceReceiver() = default;
  virtual void OnPieces(const std::vector<GameObject*>& pieces) = 0;
};

class Sliceable : public Component {
  KILN_COMPONENT(Sliceable, Component)

 public:
  Ref<Component> receiver;  // an ISliceReceiver; none: the cut is silent
  bool spent = false;       // this object was cut: its pieces are cut from now on

  ISliceReceiver* Receiver() const { return dynamic_cast<ISliceReceiver*>(receiver.get()); }

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("receiver", &Sliceable::receiver);
  }
};

class SliceCutter : public MonoBehaviour {
  KILN_COMPONENT(SliceCutter, MonoBehaviour)

 public:
  Ref<Transform> follow;  // a bound tool; none: the pointer (while the mouse button is held)
  Vector2 areaOffset;     // added to the followed position
  bool cutting = false;   // with a bound tool: set while the tool is held
  float minStep = 0.02f;  // world units between path points
  float addedForce = 0;   // impulse given to each new piece, away from the cut (0: none)
  Slicing::SliceOptions options;

  // The trail renderer on the cutter's child object "trail", made when missing.
  SliceTrail* trail();

  // The path so far, in world units.
  const std::vector<Vector2>& path() const { return path_; }
  Vector2 position() const { return position_; }
  // Cuts every cuttable object that `path` goes through; the number of objects cut.
  int CutAlong(const std::vector<Vector2>& path);

  void Start() override { trail(); }
  void Update() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("follow", &SliceCutter::follow).add("areaOffset", &SliceCutter::areaOffset).add("minStep", &SliceCutter::minStep)
        .add("addedForce", &SliceCutter::addedForce);
  }

 private:
  int Cut(const std::vector<Vector2>& path, std::unordered_map<const GameObject*, size_t>* from);
  std::vector<Vector2> path_;
  std::unordered_map<const GameObject*, size_t> bornAt_;  // pieces made by this path: where
  Vector2 position_;
};

}  // namespace kiln
