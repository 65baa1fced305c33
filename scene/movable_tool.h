// MovableTool: the base of objects the player drags around a scene and that return home when
// released; it keeps the grab offset, moves the object's PlayObj with the pointer and runs the
// return routine. Tool extends it for drawing and erasing tools: locks (ToolLock), the skeletal
// "idle" and "onHold" animations and the list of tools bought in the scene.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routine/mono_behaviour.h"

namespace kiln {
class SkeletonAnimation;
}

namespace Vellum {

class PlayObj;
class ToolLock;

class MovableTool : public kiln::MonoBehaviour,
                    public kiln::IBeginDragHandler,
                    public kiln::IDragHandler,
                    public kiln::IEndDragHandler {
  KILN_COMPONENT(MovableTool, kiln::MonoBehaviour)

 public:
  static constexpr float RETURN_SPEED = 20;

  kiln::Ref<PlayObj> playObj;
  bool active = false;
  kiln::Vector2 areaOffset;
  kiln::Ref<kiln::Camera> camera;
  kiln::Vector3 offset;
  kiln::Vector3 startingPos;
  bool dragDisabled = false;

  void Awake() override;
  void Start() override;
  void OnBeginDrag(kiln::PointerEventData& e) override;
  void OnDrag(kiln::PointerEventData& e) override;
  void OnEndDrag(kiln::PointerEventData& e) override;

  void ReturnToStartPosition();
  kiln::Routine ReturnToStartingPos();
  bool IsReturnToStartingPosCompleted() const;
  void DisableColliders();

 protected:
  kiln::Vector3 PointerWorld(const kiln::PointerEventData& e) const;
  void TakeGrabOffset(const kiln::PointerEventData& e);
};

class Tool : public MovableTool, public kiln::IPointerUpHandler, public kiln::IPhysicsCallbacks {
  KILN_COMPONENT(Tool, MovableTool)

 public:
  enum GameState : int32_t { ENABLED = 0, DISABLED = 1 };

  int32_t state = ENABLED;
  float toolScale = 1;
  int layerRelation = 0;
  kiln::Ref<kiln::SkeletonAnimation> skeletonAnimation;
  bool disabled = false;
  bool wasActive = false;
  kiln::Ref<ToolLock> toolLock;
  kiln::Ref<kiln::BoxCollider2D> boxCollider;
  kiln::Ref<kiln::MeshRenderer> meshRenderer;

  void DisableTool();
  void SavePurchases();
  void OnPointerUp(kiln::PointerEventData& e) override;
  void OnBeginDrag(kiln::PointerEventData& e) override;
  void OnDrag(kiln::PointerEventData& e) override;
  void OnEndDrag(kiln::PointerEventData& e) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  // While active, touching an erase layer plays the tool's ON_ERASE event and touching a draw
  // layer plays the layer's draw effect and loops the tool's INTERACTIVE particles; leaving a
  // layer stops them.
  void OnTriggerEnter2D(kiln::Collider2D* other) override;
  void OnTriggerExit2D(kiln::Collider2D* other) override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("layerRelation", &Tool::layerRelation);
  }

 private:
  bool Locked() const;
  void PlayLoop(const char* name);
};

}  // namespace Vellum
