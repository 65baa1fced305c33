// ScrollViewItem: one entry of the scroll menu (a category button, an item button or the
// remove entry). It carries the item's lock, decides what a tap does (level feedback, the buy
// or get-coins popup, a rewarded ad, or the choice itself) and saves the items in use and the
// items bought of its scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/image.h"
#include "progression/saved_choices.h"

namespace Quorvik {

class CategoryController;
class ScrollViewArrow;
class PopupBuy;
class PopupGetCoins;

class ScrollViewItem : public kiln::MonoBehaviour,
                       public kiln::IPointerClickHandler,
                       public kiln::IPointerDownHandler,
                       public kiln::IMouseHandlers {
  KILN_COMPONENT(ScrollViewItem, kiln::MonoBehaviour)

 public:
  enum class GameState { POPUP_BUY = 0, POPUP_GET_MONEY = 1, SHOW_AD = 2, SHOWING_AD = 3, ENABLED = 4 };
  static constexpr const char* BUY_POPUP_OBJECT = "buy_popup";
  static constexpr float DRAG_DISTANCE = 0.25f;  // world units between press and tap

  kiln::Ref<kiln::GameObject> item;
  kiln::Ref<CategoryController> categoryController;
  std::vector<kiln::Ref<ScrollViewArrow>> scrollViewArrows;
  int itemID = 0;
  std::string thumbnailID;
  bool hasThumbnailID = false;  // false: none
  bool customSize = false;
  GameState state = GameState::POPUP_BUY;
  kiln::Ref<PopupBuy> buyPopup;
  kiln::Ref<PopupGetCoins> getCoinsPopup;
  kiln::Vector3 startingPos;
  bool lockedWithAd = false;
  int lockedWithLevel = 0;
  int price = 0;
  bool inputAllowed = true;
  bool oneColumnMode = false;
  int lastCoinsValue = -1;
  bool waitOneFrame = false;

  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnPointerClick(kiln::PointerEventData&) override { OnClick(); }
  // A press on the entry's picture through the UI: the classic mouse message does not come when
  // the interface is on top, so the press position is taken here too.
  void OnPointerDown(kiln::PointerEventData&) override { OnMouseDown(); }

  void OnClick();
  bool IsLockedWithLevel() const;
  void SwitchLockImage();
  void EnableTouches(bool enable) { inputAllowed = enable; }
  void DeselectCategories();
  void RemoveLock(bool removeAdLock);
  void SetBought();
  void ConfirmPurchase();
  void SavePurchases();
  void SavePlayerData();
  void AddItemToList(std::vector<std::string>& selectedItemList);
  void EnableInteractionWithScrollView(bool enable);
  Template45Item ItemData() const;
  // The UI image of the entry's tile (its parent).
  kiln::Image* TileImage() const;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("item", &ScrollViewItem::item)
        .add("categoryController", &ScrollViewItem::categoryController)
        .add("itemID", &ScrollViewItem::itemID)
        .add("thumbnailID", &ScrollViewItem::thumbnailID)
        .add("hasThumbnailID", &ScrollViewItem::hasThumbnailID)
        .add("customSize", &ScrollViewItem::customSize);
  }

 private:
  kiln::Vector3 PointerWorld() const;
  int CategoryNumber() const;
};

}  // namespace Quorvik
