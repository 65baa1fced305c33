/*
 * Ties a scrolling menu of items to the scene they dress or decorate, and keeps what was chosen
 * and bought. Awake loads the two saved lists; Start removes locks first and then restores the
 * used items or adds first ones, both through the list's ActivateItemsOnStart. selectedItemList is
 * the working copy of the used items: decoration scenes rebuild it from the placed objects just
 * before the end animations, and SaveUsedItems writes it out. The photo buttons switch the
 * gallery, the other buttons and the scroll arrows together.
 */
#include "progression/template45.h"

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/platform/debug.h"
#include "ads/ad_services.h"
#include "engine/render/sorting_layer.h"
#include "progression/category_controller.h"
#include "progression/photo_gallery.h"
#include "progression/scroll_view.h"
#include "progression/scroll_view_arrow.h"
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
  // The counter is static and would otherwise carry its depth over from the previous scene.
  lastItemIndex = -1;
  allDecorateItems.clear();
  for (DecorateItem* d : kiln::FindObjectsOfType<DecorateItem>(true)) allDecorateItems.emplace_back(d);
  if (kiln::GameObject* bin = kiln::GameObject::Find(BIN_OBJECT)) {
    binObj = bin->GetComponent<Vellum::PlayObj>();
    binObjRenderer = bin->GetComponent<kiln::SpriteRenderer>();
    if (binObjRenderer) binObjRenderer->set_enabled(false);
    binCollider = bin->GetComponent<kiln::PolygonCollider2D>();
  }
  if (kiln::GameObject* clear = kiln::GameObject::Find("btn_clear"))
    if (auto* p = clear->GetComponent<Vellum::PlayObj>()) p->onClick.AddListener([this] { RemoveAllItems(); });
  // Read here, before the menu entries start: they unlock themselves from the bought list.
  LoadSavedLists();
}

void Template45::Start() {
  Base::Start();
  RemoveLocks();
  if (saveProgress) {
    // The key is tested, not the list: a saved but empty selection still counts as progress and
    // gets no automatic first items.
    if (CanSave() && SavedData::HasKey(SavedChoices::UsedKey(sceneID))) {
      RestoreUsedItems();
      if (!oneColumnMode) ShowFirstLists(true);
    } else if (addFirstItem) {
      AutoAddFirstItems();
    } else if (!oneColumnMode) {
      ShowFirstLists(false);
    }
  }
  if (PhotoGallery* g = kiln::FindObjectOfType<PhotoGallery>()) {
    // The reference is kept because the gallery is switched off here and later reached only
    // through this member.
    photoGallery = g;
    g->deletedLastPhoto.AddListener([this] { DeletedLastPhoto(); });
    g->gameObject()->SetActive(false);
  }
  if (kiln::GameObject* b = kiln::GameObject::Find("btn_take_photo"))
    if (auto* p = b->GetComponent<Vellum::PlayObj>()) {
      btnTakePhoto = p;
      p->onClick.Set([this] { TakePhoto(); });
    }
  if (kiln::GameObject* b = kiln::GameObject::Find("btn_next")) {
    btnNext = b;
    if (auto* p = b->GetComponent<Vellum::PlayObj>()) p->onClick.Set([this] { OnNextButtonCLick(); });
    if (auto* sr = b->GetComponent<kiln::SpriteRenderer>()) {
      sr->sortingLayerName = "UI";
      sr->sortingOrder = 3;
    }
  }
  if (kiln::GameObject* b = kiln::GameObject::Find("btn_back")) {
    if (auto* p = b->GetComponent<Vellum::PlayObj>()) {
      btnBack = p;
      p->onClick.Set([this] { CloseGallery(); });
    }
    if (auto* sr = b->GetComponent<kiln::SpriteRenderer>()) {
      sr->sortingLayerName = "UI";
      sr->sortingOrder = 3;
    }
    b->SetActive(false);
  }
  // Items follow the pointer in decoration scenes only. The remove button belongs to dress-up, so
  // it is forced off elsewhere.
  for (DecorateItem* d : kiln::FindObjectsOfType<DecorateItem>(true)) d->canFollowMouse = !dressupMode;
  if (!dressupMode) showRemoveBtn = false;
}

void Template45::ShowFirstLists(bool hideOthers) {
  // The main list is the controller that also carries a ScrollView. It is looked up in a pass of
  // its own because the second pass may meet the category 0 lists first.
  CategoryController* main = nullptr;
  for (CategoryController* c : kiln::FindObjectsOfType<CategoryController>(true))
    if (c->GetComponent<ScrollView>()) main = c;
  for (CategoryController* c : kiln::FindObjectsOfType<CategoryController>(true)) {
    if (c->GetComponent<ScrollView>()) continue;
    if (c->categoryID == 0) {
      c->gameObject()->SetActive(true);
      if (main) main->currentlyActive = c->gameObject();
    } else if (hideOthers) {
      c->gameObject()->SetActive(false);
    }
  }
}

void Template45::AutoAddFirstItems() {
  std::vector<CategoryController*> lists = kiln::FindObjectsOfType<CategoryController>(true);
  std::vector<ScrollViewItem*> entries = kiln::FindObjectsOfType<ScrollViewItem>();
  // Counting n upward handles the lists by category, whatever order the search returned: 2, 0, 1
  // is filled as 0, 1, 2. The limit counts the main list too, and a list whose categoryID is not
  // below it is not reached.
  for (int n = 0; n < static_cast<int>(lists.size()); ++n)
    for (CategoryController* list : lists) {
      if (list->GetComponent<ScrollView>() || list->categoryID != n) continue;
      for (ScrollViewItem* e : entries) {
        // itemID counts from 1 and the saved item_index from 0, so entry 1 is recorded as 0. An
        // entry that has children is taken as locked and left out.
        if (e->categoryController.get() != list || e->itemID != 1 || e->transform()->childCount() > 0) continue;
        Template45Item first;
        first.category = oneColumnMode ? 0 : list->categoryID;
        first.item_index = 0;
        // Each list shows its first item in the scene's own mode.
        list->ActivateItemsOnStart(e->item.get(), e->TileImage(), first, dressupMode);
        lastItemIndex = std::min(lastItemIndex, e->transform()->position().z);
      }
    }
}

void Template45::RemoveLocks() {
  std::vector<ScrollViewItem*> entries = kiln::FindObjectsOfType<ScrollViewItem>(true);
  if (AdServices::state == 0)
    for (ScrollViewItem* e : entries) e->RemoveLock(true);
  for (const std::string& text : purchaseList) {
    auto rec = SavedChoices::ParsePurchase(text);
    if (!rec) continue;
    for (ScrollViewItem* e : entries) {
      // Bought records hold itemID itself, unlike used records, which hold itemID - 1: the third
      // entry is 3 here and 2 there.
      if (e->itemID != rec->item_index) continue;
      const int category = e->categoryController ? e->categoryController->categoryID : 0;
      if (!oneColumnMode && category != rec->category) continue;
      e->RemoveLock(false);
    }
  }
}

void Template45::RemoveAllItems() {
  for (DecorateItem* d : kiln::FindObjectsOfType<DecorateItem>(true)) {
    d->alreadySpawned = false;
    d->gameObject()->SetActive(false);
  }
  selectedItemList.clear();
  // Decoration scenes write nothing yet; their list is rebuilt in SavePlayerDecorateData.
  if (dressupMode) SaveUsedItems();
}

void Template45::SavePlayerDecorateData() {
  if (dressupMode) return;
  selectedItemList.clear();
  for (DecorateItem* d : kiln::FindObjectsOfType<DecorateItem>(true)) {
    // RemoveAllItems leaves removed items in the scene as inactive objects, so only active ones
    // count as placed.
    if (!d->gameObject()->activeInHierarchy()) continue;
    // The position has to be stored before itemData is turned into text.
    d->SavePositionData();
    selectedItemList.push_back(SavedChoices::Text(d->itemData));
  }
  SaveUsedItems();
}

void Template45::TakePhoto() {
  PhotoGallery* g = photoGallery.get();
  if (!g) return;
  if (kiln::GameObject* n = btnNext.get()) n->SetActive(true);
  g->gameObject()->SetActive(true);
  if (auto* b = btnBack.get()) b->gameObject()->SetActive(true);
  if (auto* b = btnTakePhoto.get()) b->gameObject()->SetActive(false);
  for (ScrollViewArrow* a : kiln::FindObjectsOfType<ScrollViewArrow>(true)) a->photoGalleryActive = true;
  g->TakePhoto();
}

// Also runs from the next button and at the end of the scene, when the gallery may never have been
// opened, so it sets each part without asking for its state. btn_next is left as it is.
void Template45::CloseGallery() {
  if (PhotoGallery* g = photoGallery.get()) g->gameObject()->SetActive(false);
  if (auto* b = btnBack.get()) b->gameObject()->SetActive(false);
  if (auto* b = btnTakePhoto.get()) b->gameObject()->SetActive(true);
  for (ScrollViewArrow* a : kiln::FindObjectsOfType<ScrollViewArrow>(true)) a->photoGalleryActive = false;
}

void Template45::DeletedLastPhoto() {
  if (PhotoGallery* g = photoGallery.get()) g->gameObject()->SetActive(false);
  if (auto* b = btnBack.get()) b->gameObject()->SetActive(false);
  if (auto* b = btnTakePhoto.get()) b->gameObject()->SetActive(true);
}

void Template45::OnNextButtonCLick() {
  CloseGallery();
  Base::OnNextButtonCLick();
  // CloseGallery has just shown the photo button again, so hiding it has to come last.
  if (auto* b = btnTakePhoto.get()) b->gameObject()->SetActive(false);
}

void Template45::PlayEndAnimationsAndSounds() {
  CloseGallery();
  // Only active items are recorded, so the save is done before the base class takes over the
  // scene.
  SavePlayerDecorateData();
  Base::PlayEndAnimationsAndSounds();
}

std::vector<kiln::GameObject*> Template45::GetItemsDrawToSmartList(const std::string& filter) {
  if (!generateFullSizeSmart) return Base::GetItemsDrawToSmartList(filter);
  std::vector<kiln::GameObject*> list;
  for (Vellum::PlayObj* p : kiln::FindObjectsOfType<Vellum::PlayObj>()) {
    // An empty filter takes the objects flagged shouldDrawIntoSmart, a given one those whose
    // drawIntoSmartByID equals it. Decorate items join only the unfiltered list.
    if (filter.empty() ? !p->shouldDrawIntoSmart : p->drawIntoSmartByID != filter) continue;
    list.push_back(p->gameObject());
    p->set_enabled(false);
  }
  if (filter.empty())
    for (DecorateItem* d : kiln::FindObjectsOfType<DecorateItem>()) list.push_back(d->gameObject());
  for (kiln::GameObject* go : list) {
    // This strips the real scene objects, not copies, of children that are not listed themselves.
    // The pointers are copied out first because SetParent changes the child list during the loop,
    // and detaching takes a child out of its parent whenever Destroy takes effect.
    std::vector<kiln::Transform*> children = go->transform()->children();
    for (kiln::Transform* child : children)
      if (std::find(list.begin(), list.end(), child->gameObject()) == list.end()) {
        child->SetParent(nullptr);
        kiln::Destroy(child->gameObject());
      }
  }
  return list;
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
      // A record of category 2 with item_index 0 matches itemID 1 in list 2. In the one-column
      // layout the category is 0 for every entry, as AutoAddFirstItems writes it. Requiring a
      // controller here is what lets the call after the search use it unchecked.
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
