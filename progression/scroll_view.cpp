/*
 * Builds the entries of a scroll menu and, at start, can activate the first one and sets up the
 * arrows. AddMainCategory and AddSecondaryCategory both end in FillList, which lays out the
 * column, reads each item's lock and has AddNewImage make the tile, picture and lock badge. The
 * main list must be filled first: each item list is attached to the main entry at index
 * categoriesFilled, which then moves on by one. Start works on the categories vector, whether
 * building or the scene data filled it.
 */
#include "progression/scroll_view.h"

#include "engine/anim/skeleton.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/debug.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "progression/category_controller.h"
#include "progression/scroll_view_arrow.h"
#include "progression/scroll_view_item.h"
#include "progression/skeleton_graphic.h"
#include "progression/template45.h"
#include "scene/button.h"

namespace Quorvik {

namespace {

// The RectTransform is added here because callers use Rect() on the new object without a null
// check.
kiln::GameObject* NewChild(kiln::Transform* parent, const std::string& name) {
  kiln::GameObject* go = kiln::GameObject::Create(name);
  go->AddComponent<kiln::RectTransform>();
  go->transform()->SetParent(parent, false);
  return go;
}

kiln::RectTransform* Rect(kiln::GameObject* go) { return go ? go->GetComponent<kiln::RectTransform>() : nullptr; }

}  // namespace

// Null when a level has no child or the content has no RectTransform; FillList then logs a warning
// and adds nothing.
kiln::RectTransform* ScrollView::ContentOf(kiln::GameObject* list) {
  if (!list || list->transform()->childCount() == 0) return nullptr;
  kiln::Transform* first = list->transform()->GetChild(0);
  if (first->childCount() == 0) return nullptr;
  return first->GetChild(0)->GetComponent<kiln::RectTransform>();
}

// A SpriteRenderer wins over an Image, even when its own sprite is empty.
std::shared_ptr<kiln::Sprite> ScrollView::SpriteOf(kiln::GameObject* go) {
  if (!go) return nullptr;
  if (auto* sr = go->GetComponent<kiln::SpriteRenderer>()) return sr->sprite;
  if (auto* img = go->GetComponent<kiln::Image>()) return img->sprite;
  return nullptr;
}

// One lock is reported per item, in the order level, coins, ad. An item with lockedWithLevel 5 and
// lockedWithCoins 200 gives LOCKED_WITH_LEVEL and price 5. The price is the level or the coin
// amount, and 0 for an ad lock, no lock or an item without a PlayObj.
ScrollView::LockType ScrollView::LockOf(kiln::GameObject* item, int& price) {
  price = 0;
  auto* p = item ? item->GetComponent<Vellum::PlayObj>() : nullptr;
  if (!p) return LOCKED_NONE;
  if (p->lockedWithLevel > 0) {
    price = p->lockedWithLevel;
    return LOCKED_WITH_LEVEL;
  }
  if (p->lockedWithCoins > 0) {
    price = p->lockedWithCoins;
    return LOCKED_WITH_COINS;
  }
  return p->lockedWithAd ? LOCKED_WITH_AD : LOCKED_NONE;
}

void ScrollView::Start() {
  if (!scrollViewPrefab) kiln::Debug::LogWarning("Missing Scroll View Prefab");
  if (!backgroundSprite) kiln::Debug::LogWarning("Missing Background Sprite");
  if (!removeItemSprite) kiln::Debug::LogWarning("Missing Remove Item Sprite");
  if (auto* canvas = GetComponentInParent<kiln::Canvas>()) canvas->worldCamera = kiln::Camera::main();
  Template45* t = Template45::Current();
  auto* own = GetComponent<CategoryController>();
  if (t && t->addFirstItem && own && !categories.empty()) {
    // An entry without an item, such as the remove entry, is passed over in favour of entry 1;
    // when it is the only entry it is activated all the same.
    size_t i = 0;
    auto* first = categories[0] ? categories[0]->GetComponent<ScrollViewItem>() : nullptr;
    if (first && !first->item && categories.size() > 1) i = 1;
    if (auto* e = categories[i] ? categories[i]->GetComponent<ScrollViewItem>() : nullptr)
      own->ActivateItem(e->item.get(), e->TileImage(), e->ItemData());
  }
  // Comes after the activation above because SetupArrows reads the controller's currentlyActive to
  // place the item arrows.
  SetupArrows();
  for (CategoryController* cc : kiln::FindObjectsOfType<CategoryController>()) {
    cc->CheckToActivateArrows();
    cc->StartCoroutine(cc->StartScroll());
  }
}

// Arrows are recognised by object name. If the category up arrow exists the menu has two levels
// and all four arrows are required; otherwise the item arrows, if present, are placed on this list
// itself.
void ScrollView::SetupArrows() {
  for (ScrollViewArrow* a : kiln::FindObjectsOfType<ScrollViewArrow>()) {
    const std::string& n = a->gameObject()->name;
    if (n == "scroll_cat_up_btn") scrollCatArrowUp = a->gameObject();
    if (n == "scroll_cat_dn_btn") scrollCatArrowDown = a->gameObject();
    if (n == "scroll_itm_up_btn") scrollItemArrowUp = a->gameObject();
    if (n == "scroll_itm_dn_btn") scrollItemArrowDown = a->gameObject();
  }
  auto play = [](kiln::GameObject* go) { return go ? go->GetComponent<Vellum::PlayObj>() : nullptr; };
  auto arrow = [](kiln::GameObject* go) { return go ? go->GetComponent<ScrollViewArrow>() : nullptr; };
  if (scrollCatArrowUp) {
    auto* own = GetComponent<CategoryController>();
    // With no active item list, shown is null: PlaceArrows then leaves the item arrows where they
    // are, and they are assigned a null scroll rect.
    kiln::GameObject* shown = own ? own->currentlyActive.get() : nullptr;
    if (!scrollCatArrowDown || !scrollItemArrowUp || !scrollItemArrowDown) {
      kiln::Debug::LogWarning("ScrollView: the category arrows need both item arrows");
      return;
    }
    PlaceArrows(play(scrollCatArrowUp.get()), play(scrollCatArrowDown.get()), Rect(gameObject()));
    PlaceArrows(play(scrollItemArrowUp.get()), play(scrollItemArrowDown.get()), Rect(shown));
    auto* mine = GetComponent<kiln::ScrollRect>();
    for (auto* a : {arrow(scrollCatArrowUp.get()), arrow(scrollCatArrowDown.get())})
      if (a) a->AssignScrollRect(mine);
    auto* theirs = shown ? shown->GetComponent<kiln::ScrollRect>() : nullptr;
    for (auto* a : {arrow(scrollItemArrowUp.get()), arrow(scrollItemArrowDown.get())})
      if (a) a->AssignScrollRect(theirs);
  } else if (scrollItemArrowUp) {
    PlaceArrows(play(scrollItemArrowUp.get()), play(scrollItemArrowDown.get()), Rect(gameObject()));
  }
}

// Puts the two arrows at the ends of a list, centred across it. Nothing moves unless both arrows,
// the list's rect and a main camera exist.
void ScrollView::PlaceArrows(Vellum::PlayObj* top, Vellum::PlayObj* bottom, kiln::RectTransform* placeTo) {
  kiln::Camera* cam = kiln::Camera::main();
  if (!top || !bottom || !placeTo || !cam) return;
  // An arrow without a sprite or texture counts as height 0, so it sits exactly on the list's end.
  auto texH = [](Vellum::PlayObj* p) {
    auto* sr = p->GetComponent<kiln::SpriteRenderer>();
    return sr && sr->sprite && sr->sprite->texture() ? static_cast<float>(sr->sprite->texture()->height()) : 0.0f;
  };
  kiln::Vector3 P = placeTo->position();
  kiln::Rect S = placeTo->rect();
  kiln::Vector3 K = placeTo->localScale();
  float ht = texH(top), hb = texH(bottom);
  kiln::Vector3 st = top->m_scale, sb = bottom->m_scale;
  kiln::Vector3 a, b;
  if (!horizontal) {
    // List sizes are divided by 100, and by 200 for half the width; the arrow shift is a quarter
    // of its texture height on the same scale. With a list 150 wide and 600 high, an arrow texture
    // 80 high and all scales 1, both arrows lie 0.75 right of P, the top one 0.2 above it and the
    // bottom one 5.8 below.
    a = {P.x + S.width / 200 * K.x, P.y + ht / 400 * st.y, 0};
    b = {P.x + S.width / 200 * K.x, P.y - S.height / 100 * K.y + hb / 400 * sb.y, 0};
  } else {
    // A horizontal list is a vertical one turned by 90 degrees, so its height now runs along x and
    // its width along y, and the arrows are turned with it.
    top->m_eulerAngles = {0, 0, 90};
    bottom->m_eulerAngles = {0, 0, 90};
    a = {P.x - ht / 400 * st.x, P.y + S.width / 200 * K.x, 0};
    b = {P.x + S.height / 100 * K.y - hb / 400 * sb.y, P.y + S.width / 200 * K.x, 0};
  }
  for (auto [p, arrowObj] : {std::pair{a, top}, std::pair{b, bottom}}) {
    kiln::Vector3 v = cam->WorldToViewportPoint(cam->ViewportToWorldPoint(p));
    v.z -= 1.5f;
    arrowObj->m_position = v;
  }
}

// With items, each main entry stands for an item itself; with null, the entries are categories
// whose lists AddSecondaryCategory attaches later.
void ScrollView::AddMainCategory(std::vector<Template45Category> images, float spaceBetweenItems, float categorySize,
                                 std::vector<kiln::GameObject*>* items) {
  if (items && showRemoveButton) {
    // The empty item and the remove picture go in together so both vectors keep matching indexes.
    // The caller's own items vector is changed here, while images is a copy.
    items->insert(items->begin(), nullptr);
    images.insert(images.begin(), Template45Category(removeItemSprite, nullptr, std::nullopt));
  }
  categories.clear();
  FillList(ContentOf(gameObject()), images, items, spaceBetweenItems, categorySize, "category ",
           GetComponent<CategoryController>(), true);
  if (auto* cc = GetComponent<CategoryController>()) cc->categoryID = 0;
  AssignArrowsForMainCategory(items != nullptr);
}

void ScrollView::FillList(kiln::RectTransform* content, const std::vector<Template45Category>& images,
                          const std::vector<kiln::GameObject*>* items, float spaceBetweenItems, float size,
                          const std::string& namePrefix, kiln::Component* controller, bool mainList) {
  if (!content) {
    kiln::Debug::LogWarning("ScrollView: a list without a content object");
    return;
  }
  auto* cc = dynamic_cast<CategoryController*>(controller);
  int n = static_cast<int>(images.size());
  // The column is centred on the content: three entries with spacing 10 give H = 2 * 10 + 3 * 150
  // = 470, the first at 470 / 2 - 75 = 160 and the next at 0 and -160.
  float H = (n - 1) * spaceBetweenItems + n * TILE;
  content->set_sizeDelta({0, H});
  float position = H / 2 - TILE / 2;
  for (int i = 0; i < n; ++i, position -= TILE + spaceBetweenItems) {
    // A null or shorter items list gives a null item, which LockOf reports as unlocked.
    kiln::GameObject* it = items && i < static_cast<int>(items->size()) ? (*items)[i] : nullptr;
    int price = 0;
    LockType lock = LockOf(it, price);
    kiln::GameObject* pic = AddNewImage(content->transform(), images[i], position, size, lock, price);
    std::string name = namePrefix + std::to_string(i);
    pic->name = name;
    // The tile takes the picture's name, so both objects of an entry can be found under the same
    // text.
    pic->transform()->parent()->gameObject()->name = name;
    auto* entry = pic->GetComponent<ScrollViewItem>();
    entry->categoryController = cc;
    if (mainList) {
      // The main list remembers the picture objects, not their tiles, because the ScrollViewItem
      // that Start and AddSecondaryCategory look for sits on the picture.
      categories.emplace_back(pic);
      auto* b = pic->transform()->parent()->gameObject()->AddComponent<Vellum::Button>();
      b->enabledClick = false;
      if (items) {
        entry->item = it;
        // Ids in a main list are one less than the position: a remove entry in front gets -1 and
        // the first real item 0. In an item list the id is the plain position.
        entry->itemID = i - 1;
      }
      // Replaces the scale that AddNewImage set from size, so size does not affect the main
      // pictures of the old template.
      if (oldTemplate) pic->transform()->set_localScale({0.7f, 0.7f, 0.7f});
    } else {
      entry->itemID = i;
      entry->item = it;
      entry->thumbnailID = images[i].itemID;
      entry->hasThumbnailID = images[i].hasItemID;
    }
  }
}

// A main list that holds items uses the item arrows, and one that holds categories uses the
// category arrows.
void ScrollView::AssignArrowsForMainCategory(bool withItems) {
  auto* cc = GetComponent<CategoryController>();
  if (!cc) return;
  for (Vellum::PlayObj* p : kiln::FindObjectsOfType<Vellum::PlayObj>()) {
    const std::string& n = p->gameObject()->name;
    bool match = withItems ? (n == "scroll_itm_up_btn" || n == "scroll_itm_dn_btn")
                           : (n == "scroll_cat_up_btn" || n == "scroll_cat_dn_btn");
    if (match) cc->AssignArrow(p->gameObject());
  }
}

// Builds one item list, hides it and attaches it to the next main entry. Calls must follow the
// order of the main entries; both vectors are copies, so the remove entry stays out of the
// caller's data.
void ScrollView::AddSecondaryCategory(std::vector<Template45Category> sprites, std::vector<kiln::GameObject*> items,
                                      float spaceBetweenItems, float itemSize, float spaceBetweenColumns, int id) {
  if (showRemoveButton) {
    items.insert(items.begin(), nullptr);
    sprites.insert(sprites.begin(), Template45Category(removeItemSprite, nullptr, std::nullopt));
  }
  kiln::GameObject* list = CreateScrollView(spaceBetweenColumns);
  // Leaves before categoriesFilled moves on, so a list that could not be created uses up no main
  // entry.
  if (!list) return;
  auto* cc = list->GetComponent<CategoryController>();
  if (!cc) cc = list->AddComponent<CategoryController>();
  // Must be set before filling, because the entry names contain it.
  cc->categoryID = id;
  FillScrollViewWithImages(sprites, items, spaceBetweenItems, itemSize, list);
  for (Vellum::PlayObj* p : kiln::FindObjectsOfType<Vellum::PlayObj>()) {
    const std::string& n = p->gameObject()->name;
    // The same pair of item arrows is assigned to each item list.
    if (n == "scroll_itm_up_btn" || n == "scroll_itm_dn_btn") cc->AssignArrow(p->gameObject());
  }
  if (horizontal) {
    auto* r = Rect(list);
    // The whole list is turned on its side. Its x comes from scrollViewPosition and its y drops by
    // the scaled width: from y 0 with width 170 and scale 1 it goes to -170.
    list->transform()->set_localEulerAngles({0, 0, 90});
    if (r) r->set_anchoredPosition({scrollViewPosition.x, r->anchoredPosition().y - r->rect().width * r->localScale().x});
  }
  list->SetActive(false);
  // The main entry's item becomes the list itself. A list beyond the last main entry is still
  // built and counted but attached to nothing.
  if (categoriesFilled < static_cast<int>(categories.size())) {
    if (auto* e = categories[categoriesFilled]->GetComponent<ScrollViewItem>()) e->item = list;
  }
  ++categoriesFilled;
}

// Clones the template under the canvas, to the right of this list and with its scale and size.
// With local x -400, width 170, scale 1 and spacing 20 the clone stands at x -210; its z stays the
// template's.
kiln::GameObject* ScrollView::CreateScrollView(float spaceBetweenColumns) {
  if (!scrollViewPrefab) {
    kiln::Debug::LogWarning("Missing Scroll View Prefab");
    return nullptr;
  }
  auto* canvas = GetComponentInParent<kiln::Canvas>();
  kiln::GameObject* clone = kiln::Instantiate(scrollViewPrefab.get(), canvas ? canvas->transform() : nullptr);
  auto* me = Rect(gameObject());
  auto* r = Rect(clone);
  kiln::Vector3 lp = transform()->localPosition();
  float w = me ? me->rect().width : 0;
  clone->transform()->set_localPosition(
      {lp.x + w * transform()->localScale().x + spaceBetweenColumns, lp.y, clone->transform()->localPosition().z});
  clone->transform()->set_localScale(transform()->localScale());
  if (r && me) r->set_sizeDelta(me->sizeDelta());
  return clone;
}

void ScrollView::FillScrollViewWithImages(const std::vector<Template45Category>& sprites,
                                          const std::vector<kiln::GameObject*>& items, float spaceBetweenItems,
                                          float itemSize, kiln::GameObject* newScrollView) {
  auto* cc = newScrollView->GetComponent<CategoryController>();
  // Entry names join the category id and the position, so the first entry of category 2 is "item
  // 2-0".
  FillList(ContentOf(newScrollView), sprites, &items, spaceBetweenItems, itemSize,
           "item " + std::to_string(cc ? cc->categoryID : 0) + "-", cc, false);
}

// The old template uses the circle sprite; otherwise the background sprite is used, and without
// one the tile is plain white at 90 percent opacity.
kiln::GameObject* ScrollView::CreateImageBackground(kiln::Transform* parent, float position) {
  kiln::GameObject* tile = NewChild(parent, "tile");
  auto* img = tile->AddComponent<kiln::Image>();
  if (oldTemplate)
    img->sprite = circleBackground;
  else if (!backgroundSprite)
    img->color = kiln::Color{1, 1, 1, 0.9f};
  else
    img->sprite = backgroundSprite;
  auto* r = Rect(tile);
  r->set_sizeDelta({TILE, TILE});
  r->set_anchoredPosition({0, position});
  if (oldTemplate) tile->transform()->set_localScale({0.9f, 0.9f, 0});
  return tile;
}

// Returns the picture, not the tile around it; callers reach the tile as the picture's parent.
kiln::GameObject* ScrollView::AddNewImage(kiln::Transform* parent, const Template45Category& category, float position,
                                          float itemSize, LockType lockType, int price) {
  kiln::GameObject* tile = CreateImageBackground(parent, position);
  kiln::GameObject* pic = NewChild(tile->transform(), "picture");
  // Stays a full square when the sprite has no texture or the skeleton cannot be fitted.
  float w = TILE, h = TILE;
  auto* box = pic->AddComponent<kiln::BoxCollider2D>();
  if (category.sprite) {
    pic->AddComponent<kiln::Image>()->sprite = category.sprite;
    if (auto& tex = category.sprite->texture()) {
      w = static_cast<float>(tex->width());
      h = static_cast<float>(tex->height());
    }
  } else {
    // A skeletal picture: the item's skeleton posed by its own animation and drawn into the
    // entry; its natural size is its drawn bounds. The clear image stays the entry's image
    // (taps, the tile's thumbnail).
    pic->AddComponent<kiln::Image>()->color = kiln::Color{1, 1, 1, 0};
    if (category.skeletonDataAsset) {
      auto* anim = pic->AddComponent<kiln::SkeletonAnimation>();
      anim->skeletonDataAsset = category.skeletonDataAsset;
      anim->Initialize(true);
      auto* g = pic->AddComponent<SkeletonGraphic>();
      if (g->Fit()) {
        w = g->boundsMax.x - g->boundsMin.x;
        h = g->boundsMax.y - g->boundsMin.y;
      }
    }
  }
  // The collider covers the full tile size whatever the picture's shape, so a narrow picture is as
  // easy to hit as a wide one.
  box->set_size({TILE, TILE});
  auto* r = Rect(pic);
  // The longer side becomes 150 and the proportions are kept: 300 by 200 becomes 150 by 100, and
  // 100 by 200 becomes 75 by 150. A zero size is left out because it would be divided by.
  if (w > 0 && h > 0) r->set_sizeDelta(h <= w ? kiln::Vector2{TILE, h / (w / TILE)} : kiln::Vector2{w / (h / TILE), TILE});
  r->set_anchoredPosition({0, 0});
  // Undoes the 90 degree turn of a horizontal list so the picture stays upright.
  if (horizontal) pic->transform()->set_localEulerAngles({0, 0, -90});
  pic->transform()->set_localScale({itemSize, itemSize, 0});
  // FillList uses this component without a null check, so each picture must get one.
  pic->AddComponent<ScrollViewItem>();
  if (lockType == LOCKED_WITH_COINS || lockType == LOCKED_WITH_LEVEL)
    CreateItemLock(pic->transform(), 0, itemSize, lockType, price);
  else if (lockType == LOCKED_WITH_AD)
    CreateItemLock(pic->transform(), 0, itemSize, lockType, 0);
  return pic;
}

// Adds the lock's badges as children of the picture, which scales them by itemSize. Coin and ad
// badges divide by itemSize to cancel that: at itemSize 0.5 the coin scale is 0.7 / 0.5 = 1.4,
// which shows as 0.7. itemSize must therefore not be 0. The unnamed position is ignored.
kiln::GameObject* ScrollView::CreateItemLock(kiln::Transform* parent, float, float itemSize, LockType lockType,
                                             int price) {
  auto badge = [parent](const std::string& name, std::shared_ptr<kiln::Sprite> sprite, kiln::Vector2 size, float scale,
                        kiln::Vector2 pos) {
    kiln::GameObject* go = NewChild(parent, name);
    go->AddComponent<kiln::Image>()->sprite = std::move(sprite);
    auto* r = Rect(go);
    r->set_sizeDelta(size);
    // A scale of 0 means that the new object's own scale is kept; the level text relies on this.
    if (scale > 0) go->transform()->set_localScale({scale, scale, 0});
    r->set_anchoredPosition(pos);
    return go;
  };
  auto text = [parent](const std::string& name, int value, int fontSize, float scale, kiln::Vector2 pos) {
    kiln::GameObject* go = NewChild(parent, name);
    auto* t = go->AddComponent<kiln::Text>();
    t->text = std::to_string(value);
    t->fontSize = fontSize;
    t->alignment = kiln::TextAnchor::MiddleCenter;
    if (scale > 0) go->transform()->set_localScale({scale, scale, 0});
    Rect(go)->set_anchoredPosition(pos);
    return go;
  };
  bool old = oldTemplate;
  if (lockType == LOCKED_WITH_AD)
    return badge("ad_lock", SpriteOf(adLock.get()), {196, 104}, (old ? 0.9f : 0.6f) / itemSize,
                 {0, (old ? -70.0f : -50.0f) / itemSize});
  if (lockType == LOCKED_WITH_COINS) {
    float s = (old ? 1.0f : 0.7f) / itemSize, y = (old ? -65.0f : -45.0f) / itemSize;
    badge("coins_lock", SpriteOf(coinLock.get()), {180, 78}, s, {0, y});
    // The second coin picture comes from the first child of coinLock. Without that child the badge
    // is still created, just with no sprite.
    kiln::GameObject* firstChild =
        coinLock && coinLock->transform()->childCount() ? coinLock->transform()->GetChild(0)->gameObject() : nullptr;
    kiln::GameObject* ret = badge("not_enough_coins", SpriteOf(firstChild), {180, 78}, s, {0, y});
    text("price_text", price, 35, s, {0, y});
    return ret;
  }
  // What remains is the level lock. Its sizes and offsets are not divided by itemSize, so it grows
  // and shrinks with the picture.
  float s = old ? 1.3f : 1.0f;
  kiln::GameObject* arc = nullptr;
  if (levelLock) {
    // The arc's sprite is looked up by child name; if several children match, the last one is
    // used.
    for (int i = 0; i < levelLock->transform()->childCount(); ++i)
      if (levelLock->transform()->GetChild(i)->gameObject()->name == "lock_arc")
        arc = levelLock->transform()->GetChild(i)->gameObject();
  }
  badge("lock_arc", SpriteOf(arc), {35, 35}, s, {0, 18.4f});
  kiln::GameObject* ret = badge("level_lock", SpriteOf(levelLock.get()), {60, 60}, s, {0, -10});
  text("level_text", price, old ? 45 : 35, 0, {2.2f, -9.7f});
  return ret;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ScrollView)
