#include "progression/template45.h"

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/platform/debug.h"
#include "progression/category_controller.h"
#include "progression/decorate_item.h"
#include "progression/scroll_view_item.h"
#include "progression/saved_choices.h"

namespace Quorvik {

Template45* Template45::Current() {
  kiln::Camera* cam = kiln::Camera::main();
  return cam ? cam->GetComponent<Template45>() : nullptr;
}

bool Template45::CanSave() { return kiln::GameObject::Find("Quorvik") != nullptr; }

void Template45::Awake() {
  Base::Awake();
  lastItemIndex = -1;
  allDecorateItems.clear();
  for (DecorateItem* d : kiln::FindObjectsOfType<DecorateItem>(true)) allDecorateItems.emplace_back(d);
  if (kiln::GameObject* bin = kiln::GameObject::Find(BIN_OBJECT)) {
    binObj = bin->GetComponent<Vellum::PlayObj>();
    binObjRenderer = bin->GetComponent<kiln::SpriteRenderer>();
    if (binObjRenderer) binObjRenderer->set_enabled(false);
    binCollider = bin->GetComponent<kiln::PolygonCollider2D>();
  }
  LoadSavedLists();
}

void Template45::Start() {
  Base::Start();
  if (saveProgress) RestoreUsedItems();
}

void Template45::ShowBin(bool show) {
  if (binObjRenderer) binObjRenderer->set_enabled(show);
}

void Template45::LoadSavedLists() {
  purchaseList.clear();
  selectedItemList.clear();
  if (!CanSave()) return;
  std::string bought = SavedData::GetString(SavedChoices::BoughtKey(sceneID));
  if (!bought.empty()) purchaseList = SavedChoices::ReadBought(bought);
  selectedItemList = SavedChoices::ReadUsed(SavedData::GetString(SavedChoices::UsedKey(sceneID)));
}

void Template45::RestoreUsedItems() {
  std::vector<ScrollViewItem*> entries = kiln::FindObjectsOfType<ScrollViewItem>(true);
  for (const std::string& text : selectedItemList) {
    auto rec = SavedChoices::ParseItem(text);
    if (!rec) continue;
    ScrollViewItem* found = nullptr;
    for (ScrollViewItem* e : entries) {
      int category = oneColumnMode ? 0 : (e->categoryController ? e->categoryController->categoryID : 0);
      if (e->categoryController && category == rec->category && e->itemID == rec->item_index + 1) found = e;
    }
    if (!found) {
      kiln::Debug::LogWarning("Saved used item of category " + std::to_string(rec->category) + ", entry " +
                              std::to_string(rec->item_index) + ": no such item in the menu, skipped");
      continue;
    }
    found->categoryController->ActivateItemsOnStart(found->item.get(), found->TileImage(), *rec, dressupMode);
  }
}

void Template45::SaveUsedItems() const {
  if (!CanSave()) return;
  SavedData::SetString(SavedChoices::UsedKey(sceneID), SavedChoices::WriteUsed(selectedItemList));
}

void Template45::SavePurchases() const {
  if (!CanSave()) return;
  SavedData::SetString(SavedChoices::BoughtKey(sceneID), SavedChoices::Write(SavedChoices::BOUGHT_PREFIX, purchaseList));
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template45)
