// Template48Food: a menu food of the serving scene. It never moves: a tap puts a copy of it on
// the plate, a drag makes a copy that follows the finger and is thrown away, handed straight
// to the client or flies to the plate when released. The order card's items are copies too.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/routine.h"
#include "scene/zelk_sound.h"

namespace kiln {
class AudioSource;
class PolygonCollider2D;
class SpriteRenderer;
}  // namespace kiln

namespace Vellum {

class PlayObj;
class Template48;
class Template48FoodTarget;

class Template48Food : public kiln::MonoBehaviour,
                       public kiln::IBeginDragHandler,
                       public kiln::IDragHandler,
                       public kiln::IPointerUpHandler {
  KILN_COMPONENT(Template48Food, kiln::MonoBehaviour)

 public:
  enum FoodType : int32_t { BOTTOM_FOOD = 0, MID_FOOD = 1, TOP_FOOD = 2 };
  // The new plate item and whether it was dropped straight on the client.
  using SpawnFoodEvent = std::vector<std::function<void(PlayObj*, bool)>>;

  static constexpr float MOVE_SPEED = 15;

  int32_t foodType = BOTTOM_FOOD;
  kiln::Ref<Template48FoodTarget> foodTarget;
  bool decorateItem = false;
  ZelkSound orderCallSound;
  kiln::Vector2 foodArea;
  float areaMaxY = 0, areaMinY = 0;
  bool xAxisEnabled = false;  // carried, not read

  SpawnFoodEvent spawnedFoodEvent;
  int imgID = 0;
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  kiln::Ref<PlayObj> playObj;
  kiln::Ref<kiln::Component> animator;  // the scripted animation controller, when any
  kiln::Ref<kiln::AudioSource> audioSource;
  kiln::Ref<kiln::PolygonCollider2D> polygonCollider;
  kiln::Vector3 offset;
  kiln::Ref<PlayObj> spawnedFood;  // the copy being dragged or flying
  kiln::Ref<kiln::PolygonCollider2D> spawnedCollider;
  bool touchesEnabled = false;
  bool flying = false;  // spawnedFood is on its way to the plate

  void Awake() override;
  PlayObj* SpawnFood();
  void AddFoodCont(PlayObj* copy);
  void PlayOrderSound();
  void DisableCollider(bool enable) { touchesEnabled = enable; }
  void OnBeginDrag(kiln::PointerEventData& e) override;
  void OnDrag(kiln::PointerEventData& e) override;
  void OnPointerUp(kiln::PointerEventData& e) override;
  kiln::Routine MoveToTarget();
  kiln::Routine BlinkFood();
  void FireSpawn(PlayObj* copy, bool draggedDirectly);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("foodType", &Template48Food::foodType)
        .add("foodTarget", &Template48Food::foodTarget)
        .add("decorateItem", &Template48Food::decorateItem)
        .add("orderCallSound", &Template48Food::orderCallSound)
        .add("foodArea", &Template48Food::foodArea)
        .add("areaMaxY", &Template48Food::areaMaxY)
        .add("areaMinY", &Template48Food::areaMinY)
        .add("xAxisEnabled", &Template48Food::xAxisEnabled);
  }

 private:
  Template48* serving() const;
  kiln::Vector3 PointerWorld(const kiln::PointerEventData& e) const;
  void DropCopy();
  PlayObj* MakePlateCopy();
  static void Place(PlayObj* copy, kiln::Vector3 p);
};

}  // namespace Vellum
