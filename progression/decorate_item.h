// DecorateItem: an object the scroll menu puts into a dress-up or decoration scene. Shown, it
// hides other shown items of its clothing type; as a placed copy it is dragged, thrown into
// the bin, or glides back into its allowed area and onto the screen when dropped elsewhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/routine/mono_behaviour.h"
#include "progression/saved_choices.h"
#include "scene/play_obj.h"

namespace Quorvik {

enum class ClothingType { None = 0, Hat = 1, Glasses = 2, Necklace = 3, Blouse = 4, Skirt = 5, Tail = 6, Shoes = 7 };

class DecorateItem : public kiln::MonoBehaviour, public kiln::IMouseHandlers {
  KILN_COMPONENT(DecorateItem, kiln::MonoBehaviour)

 public:
  static constexpr float GLIDE_SPEED = 8.5f;       // world units per second
  static constexpr float DRAG_BIN_DISTANCE = 0.025f;

  Template45Item itemData;
  std::shared_ptr<kiln::AudioClip> appearSound;
  float appearSoundVolume = 1;
  kiln::Vector3 spawnPosition;
  bool alreadySpawned = false;
  std::vector<std::string> autoAddWithItemList;
  float boundsRadius = 2;
  kiln::Ref<kiln::Transform> itemBoundsCenter;
  bool canFollowMouse = false;
  bool followingMouse = false;
  kiln::Vector3 offset;
  kiln::Ref<Vellum::PlayObj> playObj;
  kiln::Ref<kiln::BoxCollider2D> boxCollider;
  kiln::Ref<kiln::PolygonCollider2D> polygonCollider;
  kiln::Ref<kiln::PolygonCollider2D> bounds_collider;
  kiln::Vector3 endPosition;
  bool goBackToScreen = false;
  ClothingType clothingType = ClothingType::None;

  ClothingType GetClothingType() const { return clothingType; }

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;

  bool IsOutOfSmartObjectBounds();
  bool IsBehindScrollBars();
  // Vertical limits only: a copy off the left or right edge stays there.
  bool IsOutOfScreen();
  void SavePositionData();

  // The drop of a dragged copy (pointer released).
  void Drop();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("appearSoundVolume", &DecorateItem::appearSoundVolume)
        .add("autoAddWithItemList", &DecorateItem::autoAddWithItemList)
        .add("boundsRadius", &DecorateItem::boundsRadius)
        .add("itemBoundsCenter", &DecorateItem::itemBoundsCenter)
        .add("clothingType", &DecorateItem::clothingType);
  }

 private:
  kiln::Vector3 PointerWorld() const;
  bool InBin(kiln::PolygonCollider2D* bin) const;
};

// Rounds to 3 decimals, halves to even (1.2345 -> 1.234, 0.0625 -> 0.062).
double Round3(double v);

}  // namespace Quorvik
