// Template20Draggable: a piece of the drag-to-target scene. Dragged by a finger, it snaps to the
// nearest free fitting Target when released within 1 unit of it (or wherever, with
// alwaysGoToCorrect), flies there turning and scaling to the target, pays once per target and
// may leave a copy of itself; released elsewhere it flies home.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/routine.h"
#include "scene/target.h"
#include "scene/tool_lock.h"
#include "scene/zelk_sound.h"

namespace Vellum {

class PlayObj;

class Template20Draggable : public kiln::MonoBehaviour,
                            public kiln::IBeginDragHandler,
                            public kiln::IDragHandler,
                            public kiln::IEndDragHandler,
                            public kiln::IPointerUpHandler {
  KILN_COMPONENT(Template20Draggable, kiln::MonoBehaviour)

 public:
  enum GameState : int32_t { ENABLED = 0, DISABLED = 1 };
  static constexpr float MOVEMENT_SPEED = 8.5f;
  static constexpr float ROTATION_SPEED = 5;
  static constexpr float SCALLING_SPEED = 1;

  bool alwaysGoToCorrect = false;
  bool transformScaleAndRotationOnPickUp = false;
  bool unsnapableObject = false;
  bool snapWhileMovingOver = false;
  bool disappear = false;
  bool goToCorrect = false;
  bool decorateMode = false;
  int coinsValue = 10;
  int spawnCount = 0;
  kiln::Ref<ToolLock> draggableLock;
  ZelkSound correctSound;
  std::string targetLink;

  int32_t state = ENABLED;
  bool isDragged = false;
  bool canFollowMouse = true;
  bool targetReached = false;
  bool hasCloned = false;
  bool isMoving = false;
  bool followingMouse = false;
  bool useTool = false;
  kiln::Vector3 offset;
  kiln::Vector3 startingPos, startingRot, startingScale;
  kiln::Ref<kiln::Transform> target;
  std::vector<kiln::Ref<Target>> targets;
  kiln::Ref<PlayObj> playObj;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnBeginDrag(kiln::PointerEventData& e) override;
  void OnDrag(kiln::PointerEventData& e) override;
  void OnEndDrag(kiln::PointerEventData&) override {}
  void OnPointerUp(kiln::PointerEventData& e) override;

  kiln::Transform* FindTarget() const;
  void SnappToTarget();
  void SnapIfMovingOver();
  void SpawnNewObject();
  void TargetReached();
  void SavePurchases();
  kiln::Routine MoveToTarget();
  kiln::Routine ReturnToStartPos();
  // `pickUp`: the run started at pick-up only turns and scales; it places nothing.
  kiln::Routine TransformRotationAndScaleToTarget(bool pickUp);
  void ReturnToStartPosition();
  void ChangeStartingPosition(kiln::Vector3 p) { startingPos = p; }
  void SetTargets(std::vector<kiln::Ref<Target>> list) { targets = std::move(list); }
  bool routineRunning() const;  // a placement or a flight is under way

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("alwaysGoToCorrect", &Template20Draggable::alwaysGoToCorrect)
        .add("transformScaleAndRotationOnPickUp", &Template20Draggable::transformScaleAndRotationOnPickUp)
        .add("unsnapableObject", &Template20Draggable::unsnapableObject)
        .add("snapWhileMovingOver", &Template20Draggable::snapWhileMovingOver)
        .add("disappear", &Template20Draggable::disappear)
        .add("goToCorrect", &Template20Draggable::goToCorrect)
        .add("decorateMode", &Template20Draggable::decorateMode)
        .add("coinsValue", &Template20Draggable::coinsValue)
        .add("spawnCount", &Template20Draggable::spawnCount)
        .add("draggableLock", &Template20Draggable::draggableLock)
        .add("correctSound", &Template20Draggable::correctSound)
        .add("targetLink", &Template20Draggable::targetLink)
        .add("isDragged", &Template20Draggable::isDragged)
        .add("canFollowMouse", &Template20Draggable::canFollowMouse)
        .add("targetReached", &Template20Draggable::targetReached);
  }

 private:
  bool LockActive() const;
  void StopPlacement();
  kiln::Vector3 PointerWorld(const kiln::PointerEventData& e) const;
  kiln::CoroutineHandle move_, turn_, home_;
};

}  // namespace Vellum
