// The slicing kit's object cut: a scene object drawn by a sprite (or a piece of an earlier
// cut) is cut along a path in world space; each piece becomes a new object beside it with a
// mesh of its polygon mapped to the same texture pixels, a polygon collider, a rigid body like
// the cut object's and copies of the cut object's other components (through their field
// tables). Each piece's SlicedPiece keeps the sprite it shows and a weak reference to the
// object that was cut, so pieces can be cut again and find their layer.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/polygon_slice.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

namespace kiln {

class SlicedPiece : public Component {
  KILN_COMPONENT(SlicedPiece, Component)

 public:
  std::shared_ptr<Sprite> sprite;   // whose texture and mapping the piece shows
  Slicing::Polygon polygon;         // the piece, in its object's local units
  Ref<GameObject> slicedFrom;       // the object that was cut (weak: it may be gone)
  Ref<GameObject> originalLayer;    // the first object of the chain of cuts

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("sprite", &SlicedPiece::sprite).add("slicedFrom", &SlicedPiece::slicedFrom).add("originalLayer", &SlicedPiece::originalLayer);
  }
};

namespace Slicing {

struct SliceOptions {
  // Whether a component of the cut object is copied onto the pieces (the kit never copies the
  // transform, colliders, sprite and mesh renderers, mesh filters, rigid bodies or pieces).
  std::function<bool(const Component&)> copyComponent;
  // The cut object stays, unseen and untouchable (its renderers and colliders off), so that
  // its components live on for the pieces' references; or it is destroyed.
  bool destroyOriginal = false;
};

// The polygon (local units) and sprite of an object that can be cut: its piece's, else its
// polygon collider's first path or its sprite's outline. False when it has no sprite.
bool SliceSource(const GameObject* go, Polygon& polygon, std::shared_ptr<Sprite>& sprite);

// Cuts `target` along `worldPath`; the new pieces (none when the path cuts nothing).
std::vector<GameObject*> SliceObject(GameObject* target, const std::vector<Vector2>& worldPath,
                                     const SliceOptions& options = {});

}  // namespace Slicing
}  // namespace kiln
