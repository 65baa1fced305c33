// Template48FoodCont: a plate item of the serving scene. The top item can be dragged alone, a
// lower one drags the whole plate; dropped on the clear button or the bin they are thrown
// away, released elsewhere they fly back to where they rested.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/routine.h"

namespace Vellum {

class PlayObj;

class Template48FoodCont : public kiln::MonoBehaviour,
                           public kiln::IBeginDragHandler,
                           public kiln::IDragHandler,
                           public kiln::IEndDragHandler,
                           public kiln::IPointerUpHandler {
  KILN_COMPONENT(Template48FoodCont, kiln::MonoBehaviour)

 public:
  int32_t foodType = 0;
  bool decorateItem = false;
  float areaMaxY = 0, areaMinY = 0;
  kiln::Vector2 area;  // carried, not read
  kiln::Vector3 startPosition;
  kiln::Ref<PlayObj> playObj;
  kiln::Vector3 offset;
  std::vector<kiln::Ref<Template48FoodCont>> foodCont;
  bool topFood = false;
  bool dragging = false;

  void Start() override;
  void CalculateOffset(kiln::Vector3 pointer);
  bool IsThisTopFood() const;
  void OnBeginDrag(kiln::PointerEventData& e) override;
  void OnDrag(kiln::PointerEventData& e) override;
  void OnEndDrag(kiln::PointerEventData&) override { OnRelease(); }
  void OnPointerUp(kiln::PointerEventData&) override { OnRelease(); }
  void OnRelease();
  kiln::Routine MoveToStartPosition();
  void Follow(kiln::Vector3 pointer);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("foodType", &Template48FoodCont::foodType)
        .add("decorateItem", &Template48FoodCont::decorateItem)
        .add("areaMaxY", &Template48FoodCont::areaMaxY)
        .add("areaMinY", &Template48FoodCont::areaMinY)
        .add("area", &Template48FoodCont::area);
  }

 private:
  kiln::CoroutineHandle home_;
};

}  // namespace Vellum
