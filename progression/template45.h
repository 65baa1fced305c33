// Template45: the scene template of dress-up and decoration scenes, as far as the scroll menu
// needs it: the mode switches, the depth counters of placed items, the saved lists (read at
// creation, before the menu entries start) and the bin shown while a decoration is dragged.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "scene/play_obj.h"
#include "scene/template.h"

namespace Quorvik {

class DecorateItem;
class PhotoGallery;

class Template45 : public Vellum::Template {
  KILN_COMPONENT(Template45, Vellum::Template)

 public:
  static constexpr const char* BIN_OBJECT = "bin_obj";
  static inline float lastItemIndex = -1;

  bool saveProgress = false;
  bool oneColumnMode = false;
  bool addFirstItem = false;
  bool showRemoveBtn = false;
  float decorateItemsZIndex = -1;
  std::vector<kiln::Ref<DecorateItem>> allDecorateItems;
  bool dressupMode = false;
  bool secondClickRemovesItem = false;
  bool isHorizontal = false;
  std::vector<std::string> purchaseList;
  std::vector<std::string> selectedItemList;
  kiln::Ref<Vellum::PlayObj> binObj;
  kiln::Ref<kiln::SpriteRenderer> binObjRenderer;
  kiln::Ref<kiln::PolygonCollider2D> binCollider;
  bool generateFullSizeSmart = false;
  kiln::Ref<Vellum::PlayObj> btnTakePhoto;
  kiln::Ref<Vellum::PlayObj> btnBack;
  kiln::Ref<kiln::GameObject> btnNext;
  kiln::Ref<PhotoGallery> photoGallery;

  // The template on the main camera, if any.
  static Template45* Current();
  // Saved texts are read and written only while the kit's root object exists.
  static bool CanSave();

  void Awake() override;
  void Start() override;
  void ShowBin(bool show);
  // Reads the bought and used lists of this scene, tolerant of damaged texts.
  void LoadSavedLists();
  void SaveUsedItems() const;
  // Shows (dress-up) or places (decoration) every saved used item through its list. A record
  // naming no entry of the menu is skipped with a log line; the others are restored.
  void RestoreUsedItems();
  void SavePurchases() const;
  // Removes the badges of bought entries (and, with ads off, every ad badge). A bought record
  // names its list's category and entry number; outside the one-column layout both must match.
  void RemoveLocks();
  // Without saved items: every list shows its first unlocked item (in the scene's mode).
  void AutoAddFirstItems();
  // Outside the one-column layout: the lists of category 0 are shown and become the main
  // list's active one; with hideOthers every other list is hidden.
  void ShowFirstLists(bool hideOthers);
  void RemoveAllItems();
  // Decoration scenes: saves the placed copies with their positions.
  void SavePlayerDecorateData();
  void TakePhoto();
  void CloseGallery();
  void DeletedLastPhoto();
  void OnNextButtonCLick() override;
  void PlayEndAnimationsAndSounds() override;
  std::vector<kiln::GameObject*> GetItemsDrawToSmartList(const std::string& filter) override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("saveProgress", &Template45::saveProgress)
        .add("oneColumnMode", &Template45::oneColumnMode)
        .add("addFirstItem", &Template45::addFirstItem)
        .add("showRemoveBtn", &Template45::showRemoveBtn)
        .add("dressupMode", &Template45::dressupMode)
        .add("secondClickRemovesItem", &Template45::secondClickRemovesItem)
        .add("isHorizontal", &Template45::isHorizontal)
        .add("generateFullSizeSmart", &Template45::generateFullSizeSmart);
  }
};

}  // namespace Quorvik
