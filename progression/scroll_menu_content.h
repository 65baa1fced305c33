// ScrollMenuContent: lays a category menu out at load from the scene file's data, so a
// designer adds a category or an item by adding data. It sits on the main list (beside its
// ScrollView) and, at wake, fills the main list with one entry per category and builds each
// category's item list from the list template (ScrollView.scrollViewPrefab). An item's entry
// shows the item's own picture unless the data gives one (a skeletal item without a sprite shows
// its skeleton); its lock comes from the item's PlayObj.
//
//   {"type": "ScrollMenuContent", "spaceBetweenItems": 10,
//    "categories": [{"picture": "art/hat_red.png", "items": ["hat_red", "hat_blue"]}, ...]}
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

struct ScrollMenuCategory {
  std::shared_ptr<kiln::Sprite> picture;  // the category's entry
  std::vector<kiln::Ref<kiln::GameObject>> items;
  std::vector<std::shared_ptr<kiln::Sprite>> pictures;  // the items' entries; missing ones: the item's sprite
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("picture", &ScrollMenuCategory::picture)
        .add("items", &ScrollMenuCategory::items)
        .add("pictures", &ScrollMenuCategory::pictures);
  }
};

class ScrollMenuContent : public kiln::MonoBehaviour {
  KILN_COMPONENT(ScrollMenuContent, kiln::MonoBehaviour)

 public:
  std::vector<ScrollMenuCategory> categories;
  float spaceBetweenItems = 10;    // canvas units between entries
  float categorySize = 1;          // picture scale of a category entry
  float itemSize = 1;              // picture scale of an item entry
  float spaceBetweenColumns = 20;  // canvas units between the main list and an item list
  bool built = false;

  void Awake() override;
  void Build();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("categories", &ScrollMenuContent::categories)
        .add("spaceBetweenItems", &ScrollMenuContent::spaceBetweenItems)
        .add("categorySize", &ScrollMenuContent::categorySize)
        .add("itemSize", &ScrollMenuContent::itemSize)
        .add("spaceBetweenColumns", &ScrollMenuContent::spaceBetweenColumns);
  }
};

}  // namespace Quorvik
