// ScrollView: the main list of the scroll menu. At start it points its canvas at the main
// camera, optionally shows the first entry, places and connects the arrows and starts every
// list's intro scroll. Its building operations lay a menu out from item data (pictures, item
// objects and their locks) when a scene is built, so a new item is data, not code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/rect_transform.h"
#include "scene/play_obj.h"

namespace Quorvik {

class ScrollViewItem;

// One list entry of the building input: a picture (or, without one, skeletal data) and the
// entry's thumbnail id.
struct Template45Category {
  std::shared_ptr<kiln::Sprite> sprite;
  std::shared_ptr<kiln::SkeletonData> skeletonDataAsset;  // used when `sprite` is none
  std::string itemID;
  bool hasItemID = false;
  Template45Category() = default;
  Template45Category(std::shared_ptr<kiln::Sprite> s, std::shared_ptr<kiln::SkeletonData> skeleton, std::optional<std::string> id)
      : sprite(std::move(s)), skeletonDataAsset(std::move(skeleton)), itemID(id.value_or("")), hasItemID(id.has_value()) {}
};

class ScrollView : public kiln::MonoBehaviour {
  KILN_COMPONENT(ScrollView, kiln::MonoBehaviour)

 public:
  enum LockType { LOCKED_WITH_COINS = 0, LOCKED_WITH_AD = 1, LOCKED_WITH_LEVEL = 2, LOCKED_NONE = 3 };
  static constexpr float TILE = 150;  // cell, background tile and picture box, canvas units

  bool horizontal = false;
  bool showRemoveButton = false;
  kiln::Ref<kiln::GameObject> scrollViewPrefab;
  std::vector<kiln::Ref<kiln::GameObject>> categories;
  std::shared_ptr<kiln::Sprite> removeItemSprite;
  kiln::Ref<kiln::GameObject> coinLock, adLock, levelLock;
  std::shared_ptr<kiln::Sprite> backgroundSprite, circleBackground;
  kiln::Vector2 scrollViewPosition;
  bool oldTemplate = false;
  int categoriesFilled = 0;
  kiln::Ref<kiln::GameObject> scrollCatArrowUp, scrollCatArrowDown, scrollItemArrowUp, scrollItemArrowDown;

  void Start() override;
  virtual void SetupArrows();
  void PlaceArrows(Vellum::PlayObj* topArrow, Vellum::PlayObj* bottomArrow, kiln::RectTransform* placeTo);

  // Building.
  void AddMainCategory(std::vector<Template45Category> categoriesImages, float spaceBetweenItems, float categorySize,
                       std::vector<kiln::GameObject*>* items);
  void AddSecondaryCategory(std::vector<Template45Category> sprites, std::vector<kiln::GameObject*> items,
                            float spaceBetweenItems, float itemSize, float spaceBetweenColumns, int id);
  void AssignArrowsForMainCategory(bool withItems);
  kiln::GameObject* CreateScrollView(float spaceBetweenColumns);
  void FillScrollViewWithImages(const std::vector<Template45Category>& sprites, const std::vector<kiln::GameObject*>& items,
                                float spaceBetweenItems, float itemSize, kiln::GameObject* newScrollView);
  kiln::GameObject* AddNewImage(kiln::Transform* parent, const Template45Category& category, float position,
                                float itemSize, LockType lockType, int price);
  kiln::GameObject* CreateImageBackground(kiln::Transform* parent, float position);
  kiln::GameObject* CreateItemLock(kiln::Transform* parent, float position, float itemSize, LockType lockType, int price);

  // The content object of a list: the first child of its first child.
  static kiln::RectTransform* ContentOf(kiln::GameObject* list);
  // The lock of an entry from its item's scene object.
  static LockType LockOf(kiln::GameObject* item, int& price);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("horizontal", &ScrollView::horizontal)
        .add("showRemoveButton", &ScrollView::showRemoveButton)
        .add("scrollViewPrefab", &ScrollView::scrollViewPrefab)
        .add("categories", &ScrollView::categories)
        .add("coinLock", &ScrollView::coinLock)
        .add("adLock", &ScrollView::adLock)
        .add("levelLock", &ScrollView::levelLock)
        .add("removeItemSprite", &ScrollView::removeItemSprite)
        .add("backgroundSprite", &ScrollView::backgroundSprite)
        .add("circleBackground", &ScrollView::circleBackground)
        .add("scrollViewPosition", &ScrollView::scrollViewPosition)
        .add("oldTemplate", &ScrollView::oldTemplate)
        .add("categoriesFilled", &ScrollView::categoriesFilled);
  }

 protected:
  void FillList(kiln::RectTransform* content, const std::vector<Template45Category>& images,
                const std::vector<kiln::GameObject*>* items, float spaceBetweenItems, float size,
                const std::string& namePrefix, kiln::Component* controller, bool mainList);
  static std::shared_ptr<kiln::Sprite> SpriteOf(kiln::GameObject* go);
};

}  // namespace Quorvik
