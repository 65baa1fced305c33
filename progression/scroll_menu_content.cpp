/*
 * Turns the category data into calls on the ScrollView of the same object: one for the main list,
 * then one per category for its item list, in the same order, since the ScrollView links them by
 * position.
 */
#include "progression/scroll_menu_content.h"

#include "engine/anim/skeleton.h"
#include "engine/data/field_io.h"
#include "engine/platform/debug.h"
#include "engine/render/sprite_renderer.h"
#include "progression/scroll_view.h"

namespace Quorvik {

void ScrollMenuContent::Awake() { Build(); }

void ScrollMenuContent::Build() {
  if (built) return;
  ScrollView* menu = GetComponent<ScrollView>();
  if (!menu) {
    kiln::Debug::LogWarning("ScrollMenuContent: no ScrollView on " + gameObject()->name + "; the menu stays empty");
    return;
  }
  // Set only once a ScrollView is found, so a call that failed can be repeated, while a call after
  // a finished build does not add the item lists again.
  built = true;
  std::vector<Template45Category> entries;
  for (const ScrollMenuCategory& c : categories) entries.emplace_back(c.picture, nullptr, std::nullopt);
  menu->AddMainCategory(entries, spaceBetweenItems, categorySize, nullptr);
  // Ids start at 1 because AddMainCategory gives the main list categoryID 0.
  int id = 1;
  for (const ScrollMenuCategory& c : categories) {
    std::vector<Template45Category> pictures;
    std::vector<kiln::GameObject*> items;
    for (size_t i = 0; i < c.items.size(); ++i) {
      kiln::GameObject* item = c.items[i].get();
      if (!item) {
        kiln::Debug::LogWarning("ScrollMenuContent: category " + std::to_string(id) + " names a missing item; skipped");
        continue;
      }
      // i counts skipped items too, so pictures[i] still belongs to items[i] after a missing item.
      std::shared_ptr<kiln::Sprite> picture = i < c.pictures.size() ? c.pictures[i] : nullptr;
      if (!picture)
        if (auto* sr = item->GetComponent<kiln::SpriteRenderer>()) picture = sr->sprite;
      // A skeletal item without a picture shows its skeleton.
      std::shared_ptr<kiln::SkeletonData> skeleton;
      if (!picture)
        if (auto* anim = item->GetComponent<kiln::SkeletonAnimation>()) skeleton = anim->skeletonDataAsset;
      pictures.emplace_back(picture, skeleton, std::nullopt);
      items.push_back(item);
    }
    menu->AddSecondaryCategory(pictures, items, spaceBetweenItems, itemSize, spaceBetweenColumns, id++);
  }
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ScrollMenuContent)
