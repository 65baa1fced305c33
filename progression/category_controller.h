// CategoryController: the selection logic of one list of the scroll menu. A choice shows a
// category's item list, puts an item on the character (dress-up: one shown object per list)
// or places a new copy of a decoration (decorate mode). It also restores saved choices, hides
// arrows a list does not need, and slides a long list back to its top at scene start.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "progression/saved_choices.h"

namespace Quorvik {

class DecorateItem;

class CategoryController : public kiln::MonoBehaviour {
  KILN_COMPONENT(CategoryController, kiln::MonoBehaviour)

 public:
  enum class GameState { POPUP_BUY = 0, POPUP_GET_MONEY = 1, SHOWING_AD = 2, ENABLED = 3 };
  static constexpr float INTRO_SCROLL_SPEED = 1100;  // content units per second
  static constexpr float INTRO_SCROLL_START_LIMIT = 1300;

  int itemsLimit = 99;
  std::vector<kiln::Ref<kiln::GameObject>> myArrows;
  GameState state = GameState::POPUP_BUY;
  int categoryID = 0;
  std::vector<int> incompatibleCategories;
  kiln::Ref<kiln::GameObject> currentlyActive;
  kiln::Ref<kiln::AudioSource> audioSource;
  bool decorateMode = false;
  std::vector<kiln::Ref<DecorateItem>> spawnedItems;
  bool spawnedItemsCreated = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ActivateItem(kiln::GameObject* item, kiln::Image* itemBg, const std::optional<Template45Item>& itemData);
  void ActivateItemsOnStart(kiln::GameObject* item, kiln::Image* itemBg, const Template45Item& data, bool dressupMode);
  bool ClickedOnAlreadySelectedItem(kiln::GameObject* item, kiln::Image* itemBg,
                                    const std::optional<Template45Item>& itemData);
  void CheckIfOneCategoryRemovesOther();
  void RemoveFirstDecorateItem();
  void RemoveAllItems();
  void CheckIfAddAutomaticallyWithOtherItem(DecorateItem* dItem, bool enable);
  static void SetSelectedColor(kiln::Image* itemBg, bool selected);
  void CheckToActivateArrows();
  kiln::GameObject* SpawnCloneItem(kiln::GameObject* item, const std::optional<Template45Item>& itemData, bool isNew);
  static kiln::Vector3 RandomSpawnPosition(kiln::Vector3 originalPosition);
  kiln::GameObject* GetCurrentlyActive() const { return currentlyActive.get(); }
  void AssignArrow(kiln::GameObject* arrow);
  kiln::Routine StartScroll();

  // True when the list's area holds its whole content (nothing to scroll).
  bool ContentFits() const;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("itemsLimit", &CategoryController::itemsLimit)
        .add("categoryID", &CategoryController::categoryID)
        .add("incompatibleCategories", &CategoryController::incompatibleCategories)
        .add("myArrows", &CategoryController::myArrows);
  }

 private:
  static void SetShown(kiln::GameObject* go, bool shown);
};

}  // namespace Quorvik
