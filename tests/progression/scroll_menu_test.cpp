// The scroll menu of a dress-up or decoration scene: taps on entries, one item per clothing
// type and per list, the bin, the arrows, the menu's layout from item data, and the used and
// bought items restored after a restart.
#include <algorithm>
#include <cmath>

#include "core/saved_data.h"
#include "engine/anim/skeleton.h"
#include "engine/data/json.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/player_loop.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "progression/category_controller.h"
#include "progression/decorate_item.h"
#include "progression/saved_choices.h"
#include "progression/scroll_view.h"
#include "progression/scroll_view_arrow.h"
#include "progression/scroll_view_builder.h"
#include "progression/scroll_view_item.h"
#include "progression/skeleton_graphic.h"
#include "progression/template45.h"
#include "scene/game_manager.h"
#include "tests/progression/progression_fixture.h"

namespace ProgressionTest {
namespace {

using Quorvik::CategoryController;
using Quorvik::ClothingType;
using Quorvik::DecorateItem;
using Quorvik::SavedChoices;
using Quorvik::ScrollViewItem;
using Quorvik::Template45;

// A test builds its scene in a fixed order: Scene switches the camera object off and adds the
// template, then come the lists, items and entries, and Begin switches the camera on so that the
// template starts with everything in place.
class ScrollMenuTest : public Test {
 protected:
  void SetUp() override {
    Test::SetUp();
    // This root object must exist for choices to be saved; one test below removes it and finds
    // nothing stored.
    kiln::GameObject::Create("Quorvik");
  }

  Template45* Scene(bool dressup, bool secondClickRemoves = false, bool saveProgress = true) {
    cam->gameObject()->SetActive(false);
    auto* t = cam->gameObject()->AddComponent<Template45>();
    // SavedUsed and the bought-items checks build their keys from the same 45, so the two must be
    // changed together.
    t->sceneID = "45";
    t->dressupMode = dressup;
    t->secondClickRemovesItem = secondClickRemoves;
    t->saveProgress = saveProgress;
    return t;
  }
  void Begin() {
    cam->gameObject()->SetActive(true);
    Step(2);
  }

  // An item list of the given category.
  CategoryController* List(int category) {
    kiln::GameObject* go = kiln::GameObject::Create("list " + std::to_string(category));
    go->AddComponent<kiln::RectTransform>();
    auto* c = go->AddComponent<CategoryController>();
    // The list's category is the number stored as category in the saved records, and by it a saved
    // choice finds its list again.
    c->categoryID = category;
    return c;
  }
  // A hidden item standing on the character.
  DecorateItem* Item(const std::string& name, ClothingType type) {
    Vellum::PlayObj* p = Obj(name);
    // Hidden before the DecorateItem is added, because showing an item hides a shown one of the
    // same clothing type.
    p->gameObject()->SetActive(false);
    auto* d = p->gameObject()->AddComponent<DecorateItem>();
    d->clothingType = type;
    return d;
  }
  // An entry (tile + picture) of a list standing for an item.
  ScrollViewItem* Entry(CategoryController* list, int itemID, kiln::GameObject* item) {
    kiln::GameObject* tile = kiln::GameObject::Create("tile");
    tile->AddComponent<kiln::RectTransform>();
    tile->AddComponent<kiln::Image>();
    tile->transform()->SetParent(list->transform(), false);
    kiln::GameObject* pic = kiln::GameObject::Create("picture");
    pic->AddComponent<kiln::RectTransform>();
    pic->transform()->SetParent(tile->transform(), false);
    // The entry sits on the picture, which hangs under the tile, which hangs under the list. Lock
    // badges become children of the picture, so the tile stays free of them.
    auto* e = pic->AddComponent<ScrollViewItem>();
    e->categoryController = list;
    // itemID starts at 1 for these lists, while the used list stores itemID - 1: a tap on entry 1
    // of list 1 saves Rec(1, 0). The bought list stores itemID as it is.
    e->itemID = itemID;
    e->item = item;
    return e;
  }
  // The press has to come before the click, as with a real pointer. The Step lets what the tap
  // started take effect before the checks.
  void Tap(ScrollViewItem* e) {
    e->OnMouseDown();
    e->OnClick();
    Step();
  }
  static std::vector<std::string> SavedUsed() {
    return SavedChoices::ReadUsed(Quorvik::SavedData::GetString(SavedChoices::UsedKey("45")));
  }
  static std::string Rec(int category, int index) {
    Quorvik::Template45Item r;
    r.category = category;
    r.item_index = index;
    return SavedChoices::Text(r);
  }
  // Plays a program restart: the saved data is written out, the scene and the statics are dropped,
  // and the data is loaded afresh. The wait matters, since loading before the write has finished
  // could bring back old values. Pointers into the old scene, an Owl among them, are dead
  // afterwards, and cam is fetched anew.
  void Restart() {
    Quorvik::SavedData::Save();
    Quorvik::SavedDataFiles::WaitForPendingSaves(10);
    kiln::PlayerLoop::ResetAll();
    Vellum::GameManager::ResetStatics();
    Quorvik::SavedData::ResetForTests();
    Quorvik::SavedData::Init();
    cam = MainCamera();
    kiln::GameObject::Create("Quorvik");
  }

  // The dress-up menu of the owl: hats in list 1, glasses in list 2.
  struct Owl {
    DecorateItem *hatA, *hatB, *glasses;
    ScrollViewItem *hatAEntry, *hatBEntry, *glassesEntry;
  };
  // Two hats share list 1 and the glasses have list 2, so one menu covers both replacing within a
  // list and leaving another list alone. Begin has already run on return, so saved choices are
  // restored by then.
  Owl Dressup(bool secondClickRemoves = false) {
    Scene(true, secondClickRemoves);
    Owl o{};
    CategoryController* hats = List(1);
    CategoryController* glasses = List(2);
    o.hatA = Item("hat_a", ClothingType::Hat);
    o.hatB = Item("hat_b", ClothingType::Hat);
    o.glasses = Item("glasses", ClothingType::Glasses);
    o.hatAEntry = Entry(hats, 1, o.hatA->gameObject());
    o.hatBEntry = Entry(hats, 2, o.hatB->gameObject());
    o.glassesEntry = Entry(glasses, 1, o.glasses->gameObject());
    Begin();
    return o;
  }
};

TEST_F(ScrollMenuTest, ATapShowsTheItemAndAnotherOfTheListReplacesIt) {
  Owl o = Dressup();
  Tap(o.hatAEntry);
  EXPECT_TRUE(o.hatA->gameObject()->activeSelf());
  EXPECT_EQ(SavedUsed(), std::vector<std::string>{Rec(1, 0)});
  Tap(o.hatBEntry);
  EXPECT_FALSE(o.hatA->gameObject()->activeSelf());
  EXPECT_TRUE(o.hatB->gameObject()->activeSelf());
  Tap(o.glassesEntry);
  EXPECT_TRUE(o.hatB->gameObject()->activeSelf()) << "another clothing type stays";
  // Hat A's record gave way to hat B's, since both have category 1; the glasses were added behind
  // it with category 2.
  EXPECT_EQ(SavedUsed(), (std::vector<std::string>{Rec(1, 1), Rec(2, 0)}));
}

TEST_F(ScrollMenuTest, OneShownItemPerClothingTypeAcrossLists) {
  struct Case {
    const char* name;
    ClothingType first, second;
    bool firstStays;
  };
  // No list or entry takes part here: the items are shown directly, so the clothing type alone
  // decides. None is exempt, and two such items may be shown together.
  const Case cases[] = {
      {"two hats", ClothingType::Hat, ClothingType::Hat, false},
      {"two glasses", ClothingType::Glasses, ClothingType::Glasses, false},
      {"a hat and glasses", ClothingType::Hat, ClothingType::Glasses, true},
      {"two of type None", ClothingType::None, ClothingType::None, true},
  };
  for (const Case& c : cases) {
    DecorateItem* a = Item(std::string(c.name) + " a", c.first);
    DecorateItem* b = Item(std::string(c.name) + " b", c.second);
    a->gameObject()->SetActive(true);
    b->gameObject()->SetActive(true);
    EXPECT_EQ(a->gameObject()->activeSelf(), c.firstStays) << c.name;
    EXPECT_TRUE(b->gameObject()->activeSelf()) << c.name;
    // The Step after the two Destroy calls completes the removal, so items of this case are gone
    // before the next one shows its own.
    kiln::Destroy(a->gameObject());
    kiln::Destroy(b->gameObject());
    Step();
  }
}

TEST_F(ScrollMenuTest, ASecondTapOnTheShownItem) {
  struct Case {
    bool secondClickRemoves;
    bool shown;
    std::vector<std::string> saved;
  };
  // The order of the two cases matters. The first ends with an empty saved list, so after Restart
  // the second begins without a hat; a hat restored from the other case would turn its first tap
  // into the second.
  for (const Case& c : {Case{true, false, {}}, Case{false, true, {Rec(1, 0)}}}) {
    Owl o = Dressup(c.secondClickRemoves);
    Tap(o.hatAEntry);
    Tap(o.hatAEntry);
    EXPECT_EQ(o.hatA->gameObject()->activeSelf(), c.shown) << c.secondClickRemoves;
    EXPECT_EQ(SavedUsed(), c.saved) << "the saved list matches what is shown";
    Restart();
  }
}

TEST_F(ScrollMenuTest, TheOutfitComesBackAfterARestart) {
  {
    Owl o = Dressup();
    Tap(o.hatBEntry);
    Tap(o.glassesEntry);
  }
  Restart();
  Owl o = Dressup();
  EXPECT_FALSE(o.hatA->gameObject()->activeSelf());
  EXPECT_TRUE(o.hatB->gameObject()->activeSelf());
  EXPECT_TRUE(o.glasses->gameObject()->activeSelf());
  // The restored hat was not tapped in this run, so this shows that restoring also tells the list
  // which item is current.
  Tap(o.hatAEntry);
  EXPECT_FALSE(o.hatB->gameObject()->activeSelf()) << "the restored hat is the list's shown item";
}

TEST_F(ScrollMenuTest, DamagedOrUnknownSavedChoicesAreSkippedAndTheRestRestored) {
  // Written before the scene starts, because that is when choices are restored. List 1 has just
  // two entries, so index 7 does not exist, the broken piece is no record, and there is no list 9;
  // the glasses from Rec(2, 0) remain.
  Quorvik::SavedData::SetString(SavedChoices::UsedKey("45"),
                                "{\"items\":[" + Rec(1, 7) + ",{broken}," + Rec(2, 0) + "," + Rec(9, 0) + "]}");
  Owl o = Dressup();
  EXPECT_TRUE(o.glasses->gameObject()->activeSelf());
  EXPECT_FALSE(o.hatA->gameObject()->activeSelf());
  EXPECT_FALSE(o.hatB->gameObject()->activeSelf());
}

TEST_F(ScrollMenuTest, ABoughtItemStaysUnlockedAfterARestart) {
  // The same scene is built before and after the restart, with the price of 30 set both times. A
  // price of 0 the second time can therefore come only from the saved purchase.
  auto build = [this] {
    Scene(true);
    CategoryController* hats = List(2);
    DecorateItem* hat = Item("hat", ClothingType::Hat);
    hat->GetComponent<Vellum::PlayObj>()->lockedWithCoins = 30;
    ScrollViewItem* e = Entry(hats, 5, hat->gameObject());
    kiln::GameObject::Create("coins_lock")->transform()->SetParent(e->transform(), false);
    Begin();
    return e;
  };
  ScrollViewItem* e = build();
  EXPECT_EQ(e->price, 30);
  e->RemoveLock(false);
  // The purchase does two things that are checked below: it records the entry as bought, and it
  // puts the item on, which adds a used record.
  e->ConfirmPurchase();
  Quorvik::Template45Purchase bought;
  bought.category = 2;
  // The purchase keeps itemID 5 itself, while the used record of the same item has 4. Mixing up
  // the two countings would unlock or show the neighbouring entry.
  bought.item_index = 5;
  EXPECT_EQ(Quorvik::SavedData::GetString(SavedChoices::BoughtKey("45")),
            SavedChoices::Write(SavedChoices::BOUGHT_PREFIX, {SavedChoices::Text(bought)}));
  EXPECT_EQ(SavedUsed(), std::vector<std::string>{Rec(2, 4)});
  Restart();
  e = build();
  EXPECT_EQ(e->price, 0);
  Step();
  EXPECT_EQ(e->transform()->childCount(), 0) << "the badges are gone";
}

TEST_F(ScrollMenuTest, NothingIsSavedWithoutTheKitRoot) {
  // The Step completes the removal, so the scene built next starts without the root. Showing the
  // hat must still work; only the saving is left out.
  kiln::Destroy(kiln::GameObject::Find("Quorvik"));
  Step();
  Owl o = Dressup();
  Tap(o.hatAEntry);
  EXPECT_TRUE(o.hatA->gameObject()->activeSelf());
  EXPECT_FALSE(Quorvik::SavedData::HasKey(SavedChoices::UsedKey("45")));
}

// Decoration scenes: copies of an item, the bin.
TEST_F(ScrollMenuTest, CopiesThrownIntoTheBinAreDestroyed) {
  Template45* t = Scene(false);
  kiln::GameObject* bin = Obj(Template45::BIN_OBJECT)->gameObject();
  auto* binShape = bin->AddComponent<kiln::PolygonCollider2D>();
  // A square 2 units wide around the origin, where the test will put one of the two copies.
  binShape->set_points({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  binShape->set_isTrigger(true);
  CategoryController* list = List(1);
  DecorateItem* flower = Item("flower", ClothingType::None);
  flower->transform()->set_position({3, 1, 0});
  ScrollViewItem* e = Entry(list, 1, flower->gameObject());
  Begin();
  // The template was not given the bin; it has to find it by the name BIN_OBJECT when it starts.
  ASSERT_EQ(t->binCollider.get(), binShape);
  // In a decoration scene a second tap on the same entry places another copy instead of replacing
  // or hiding the first.
  Tap(e);
  Tap(e);
  ASSERT_EQ(list->spawnedItems.size(), 2u);
  DecorateItem* inBin = list->spawnedItems[0].get();
  DecorateItem* outside = list->spawnedItems[1].get();
  Step();
  for (DecorateItem* d : {inBin, outside})
    d->polygonCollider->set_points({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
  // The copies are squares 1 unit wide. At the origin the first lies wholly inside the bin, while
  // the second covers x from 3 to 4, well clear of the bin's edge at 1.
  inBin->GetComponent<Vellum::PlayObj>()->m_position = {0, 0, -1};
  outside->GetComponent<Vellum::PlayObj>()->m_position = {3.5f, 1, -1};
  // The new positions must have gone through a frame before Drop asks whether a copy lies in the
  // bin.
  Step(2);
  inBin->Drop();
  outside->Drop();
  Step();
  // spawnedItems holds references that turn false when their object is destroyed, so the list
  // itself can be asked although inBin must no longer be used.
  EXPECT_FALSE(list->spawnedItems[0]) << "the copy in the bin is destroyed";
  EXPECT_TRUE(list->spawnedItems[1]);
}

TEST_F(ScrollMenuTest, AnUpArrowHeldForThreeFramesMovesItsContent) {
  kiln::GameObject* go = kiln::GameObject::Create("scroll_itm_up_btn");
  auto* arrow = go->AddComponent<Quorvik::ScrollViewArrow>();
  kiln::GameObject* view = kiln::GameObject::Create("view");
  view->AddComponent<kiln::RectTransform>();
  auto* scroll = view->AddComponent<kiln::ScrollRect>();
  kiln::GameObject* content = kiln::GameObject::Create("content");
  auto* c = content->AddComponent<kiln::RectTransform>();
  content->transform()->SetParent(view->transform(), false);
  scroll->content = c;
  // Unrestricted, so that no limit pulls the content back and the distance is the arrow's alone.
  scroll->movementType = kiln::ScrollRect::MovementType::Unrestricted;
  Step();
  arrow->AssignScrollRect(scroll);
  // OnClick starts the movement and pressed keeps it going until it is cleared, so three frames
  // move the content three times: 3 * -6 = -18.
  arrow->OnClick();
  Step(3);
  arrow->pressed = false;
  EXPECT_NEAR(c->localPosition().y, -18, 0.01);
}

// A list 1000 high in a view 300 high, clamped as its list controller sets it up.
TEST_F(ScrollMenuTest, FlungOrScrolledByArrowsAListStopsAtBothEnds) {
  struct Case {
    const char* name;
    bool arrow;     // held arrow, else a fling
    float speed;    // arrow: movingSpeed; fling: velocity (content units per second)
    float expectedNormalizedY;
  };
  const Case cases[] = {
      {"fling towards the end", false, 20000, 0},
      {"fling towards the top", false, -20000, 1},
      {"down arrow to the end", true, 2000, 0},
      {"up arrow to the top", true, -2000, 1},
  };
  for (const Case& c : cases) {
    kiln::GameObject* canvasGo = kiln::GameObject::Create("canvas");
    canvasGo->AddComponent<kiln::RectTransform>();
    canvasGo->AddComponent<kiln::Canvas>();
    kiln::GameObject* view = kiln::GameObject::Create("Scroll View");
    auto* viewRect = view->AddComponent<kiln::RectTransform>();
    view->transform()->SetParent(canvasGo->transform(), false);
    viewRect->set_sizeDelta({150, 300});
    auto* scroll = view->AddComponent<kiln::ScrollRect>();
    auto* list = view->AddComponent<CategoryController>();
    kiln::GameObject* content = kiln::GameObject::Create("content");
    auto* contentRect = content->AddComponent<kiln::RectTransform>();
    content->transform()->SetParent(view->transform(), false);
    contentRect->set_sizeDelta({150, 1000});
    scroll->content = contentRect;
    scroll->horizontal = false;
    Step();
    // The limit at both ends comes from this setting, which the list controller has made by now;
    // without it the later checks would mean nothing.
    ASSERT_EQ(scroll->movementType, kiln::ScrollRect::MovementType::Clamped) << c.name;
    // Each case starts at the end it moves away from. The content can travel 1000 - 300 = 700
    // units, so it has to cross the whole list before it is stopped.
    scroll->set_normalizedPosition({0, c.speed > 0 ? 1.0f : 0.0f});
    Step();
    if (c.arrow) {
      kiln::GameObject* go = kiln::GameObject::Create(c.speed > 0 ? "scroll_itm_dn_btn" : "scroll_itm_up_btn");
      auto* arrow = go->AddComponent<Quorvik::ScrollViewArrow>();
      // The sign is taken off because the object's name, with dn or up in it, sets the arrow's
      // direction.
      arrow->movingSpeed = std::fabs(c.speed);
      Step();
      arrow->AssignScrollRect(scroll);
      arrow->OnClick();
      Seconds(2);
      arrow->pressed = false;
      kiln::Destroy(go);
    } else {
      scroll->set_velocity({0, c.speed});
      Seconds(2);
    }
    Step();
    EXPECT_NEAR(scroll->normalizedPosition().y, c.expectedNormalizedY, 0.01) << c.name;
    kiln::Destroy(canvasGo);
    Step();
  }
}

TEST_F(ScrollMenuTest, TheMenuIsLaidOutFromItemData) {
  kiln::GameObject* menu = kiln::GameObject::Create("menu");
  menu->AddComponent<kiln::RectTransform>();
  auto* sv = menu->AddComponent<Quorvik::ScrollView>();
  menu->AddComponent<CategoryController>();
  kiln::GameObject* viewport = kiln::GameObject::Create("viewport");
  viewport->AddComponent<kiln::RectTransform>();
  viewport->transform()->SetParent(menu->transform(), false);
  kiln::GameObject* content = kiln::GameObject::Create("content");
  auto* c = content->AddComponent<kiln::RectTransform>();
  content->transform()->SetParent(viewport->transform(), false);
  auto sprite = [](int w, int h) {
    return kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(w, h), kiln::Rect(0, 0, w, h));
  };
  std::vector<Quorvik::Template45Category> pics{{sprite(300, 100), nullptr, "1"}, {sprite(100, 300), nullptr, "2"},
                                                {sprite(64, 64), nullptr, "3"}, {sprite(64, 64), nullptr, "4"}};
  Vellum::PlayObj* coins = Obj("coins");
  coins->lockedWithCoins = 20;
  Vellum::PlayObj* level = Obj("level");
  level->lockedWithLevel = 3;
  Vellum::PlayObj* ad = Obj("ad");
  ad->lockedWithAd = true;
  // The locks are read from the item at the same place in the list as the picture. The null item
  // has no lock, and its entry gets no badge.
  std::vector<kiln::GameObject*> items{coins->gameObject(), level->gameObject(), ad->gameObject(), nullptr};
  sv->AddMainCategory(pics, 10, 1, &items);
  // Four tiles of 150 with three gaps of 10 make 630. The first centre lies at 315 - 75 = 240, and
  // each next one 160 lower.
  EXPECT_EQ(c->sizeDelta().y, 630);
  ASSERT_EQ(sv->categories.size(), 4u);
  const float ys[] = {240, 80, -80, -240};
  // Pictures keep their proportions and are fitted into 150 x 150: 300 x 100 shrinks to 150 x 50,
  // and 64 x 64 grows to the full size.
  const kiln::Vector2 sizes[] = {{150, 50}, {50, 150}, {150, 150}, {150, 150}};
  const std::vector<std::string> badges[] = {
      {"coins_lock", "not_enough_coins", "price_text"}, {"lock_arc", "level_lock", "level_text"}, {"ad_lock"}, {}};
  for (int i = 0; i < 4; ++i) {
    kiln::GameObject* pic = sv->categories[i].get();
    EXPECT_EQ(pic->name, "category " + std::to_string(i));
    auto* tile = pic->transform()->parent()->GetComponent<kiln::RectTransform>();
    EXPECT_EQ(tile->anchoredPosition().y, ys[i]) << i;
    EXPECT_EQ(pic->GetComponent<kiln::RectTransform>()->sizeDelta().x, sizes[i].x) << i;
    EXPECT_EQ(pic->GetComponent<kiln::RectTransform>()->sizeDelta().y, sizes[i].y) << i;
    std::vector<std::string> names;
    for (int k = 0; k < pic->transform()->childCount(); ++k) names.push_back(pic->transform()->GetChild(k)->gameObject()->name);
    // The names are compared in child order, so the order in which badges are added is checked as
    // well as their presence.
    EXPECT_EQ(names, badges[i]) << i;
    // The numbering of the main list starts at -1, so the second picture is itemID 0.
    EXPECT_EQ(pic->GetComponent<ScrollViewItem>()->itemID, i - 1);
  }
}

// An entry without a sprite shows its skeletal picture: the skeleton (one red 4 x 2 unit region)
// is posed by its own animation and drawn whole into the entry, fitted to 150 x 75.
TEST_F(ScrollMenuTest, ASkeletalEntryDrawsItsWholeSkeletonFittedIntoTheEntry) {
  kiln::FieldContext ctx;
  auto data = kiln::SkeletonData::Parse(
      kiln::Json::parse(R"({"bones": [{"name": "root"}], "slots": [{"name": "body", "attachment": "body"}],
                            "animations": [{"name": "idle", "duration": 1}]})"),
      ctx);
  ASSERT_TRUE(data);
  auto tex = std::make_shared<kiln::Texture2D>(40, 20);
  tex->SetPixels(std::vector<kiln::Color>(40 * 20, kiln::Color{1, 0, 0, 1}));
  auto region = std::make_shared<kiln::RegionAttachment>();
  region->name = "body";
  // 40 x 20 pixels at 10 pixels to a unit give 4 x 2 units, the same as the region's width and
  // height, so the picture fills the region.
  region->sprite = kiln::Sprite::Create(tex, kiln::Rect(0, 0, 40, 20), {0.5f, 0.5f}, 10);
  region->width = 4;
  region->height = 2;
  auto skin = std::make_shared<kiln::Skin>("default");
  // The slot number 0 and the name body must match the JSON above, where slot 0 asks for that
  // attachment; otherwise the skeleton would have nothing to draw.
  skin->SetAttachment(0, "body", region);
  data->skins.push_back(skin);

  kiln::GameObject* root = kiln::GameObject::Create("canvas");
  root->AddComponent<kiln::RectTransform>();
  root->AddComponent<kiln::Canvas>();
  kiln::GameObject* menu = kiln::GameObject::Create("menu");
  menu->AddComponent<kiln::RectTransform>();
  menu->transform()->SetParent(root->transform(), false);
  auto* sv = menu->AddComponent<Quorvik::ScrollView>();
  kiln::GameObject* pic = sv->AddNewImage(menu->transform(), {nullptr, data, std::nullopt}, 0, 1, Quorvik::ScrollView::LOCKED_NONE, 0);
  pic->transform()->parent()->GetComponent<kiln::Image>()->color = kiln::Color{0, 0, 0, 0};  // a clear tile
  ASSERT_NE(pic->GetComponent<kiln::SkeletonAnimation>(), nullptr);
  ASSERT_NE(pic->GetComponent<Quorvik::SkeletonGraphic>(), nullptr);
  EXPECT_EQ(pic->GetComponent<kiln::RectTransform>()->sizeDelta().x, 150);
  EXPECT_EQ(pic->GetComponent<kiln::RectTransform>()->sizeDelta().y, 75) << "the skeleton's aspect";

  auto screen = std::make_shared<kiln::RenderTexture>(200, 200);
  // The current screen is kept and put back after the frame, so that later drawing does not go to
  // this test's texture.
  std::shared_ptr<kiln::RenderTexture> before = kiln::RenderTexture::screen();
  cam->gameObject()->SetActive(false);  // only the canvas
  kiln::RenderSystem::RenderFrame(screen);
  kiln::RenderTexture::SetScreen(before);
  cam->gameObject()->SetActive(true);
  kiln::Texture2D shot(200, 200);
  // ReadPixels copies from the active render texture, so the drawn frame has to be made active
  // first and released afterwards.
  kiln::RenderTexture::set_active(screen);
  shot.ReadPixels(kiln::Rect(0, 0, 200, 200), 0, 0);
  kiln::RenderTexture::set_active(nullptr);
  // The limits start outside the picture, so the first red pixel sets all four. If nothing were
  // drawn, the count would stay 0 and the checks would fail.
  int red = 0, minX = 200, maxX = -1, minY = 200, maxY = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      kiln::Color c = shot.GetPixel(x, y);
      // Only nearly pure red counts, so pixels blended with the background at the edges are left
      // out; the tolerances below allow for them.
      if (c.r < 0.9f || c.g > 0.1f) continue;
      ++red;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  // 150 * 75 = 11250 pixels, give or take 600. A region cut off at a side or drawn at another
  // scale would fall outside that.
  EXPECT_NEAR(red, 150 * 75, 150 * 4) << "the whole region is drawn";
  EXPECT_NEAR(maxX - minX + 1, 150, 2);
  EXPECT_NEAR(maxY - minY + 1, 75, 2);
  EXPECT_NEAR((minX + maxX) / 2.0, 100, 2) << "centred in the entry";
}

TEST_F(ScrollMenuTest, ArrowsOfAFollowingMenuFollowItsList) {
  kiln::GameObject* menu = kiln::GameObject::Create("menu");
  auto* rect = menu->AddComponent<kiln::RectTransform>();
  rect->set_sizeDelta({150, 600});
  // The menu stays off until both arrows exist and have had a frame, so the builder finds them
  // when it starts.
  menu->SetActive(false);
  auto* sv = menu->AddComponent<Quorvik::ScrollViewBuilder>();
  menu->AddComponent<CategoryController>();
  Vellum::PlayObj* up = Obj("scroll_cat_up_btn");
  up->gameObject()->AddComponent<Quorvik::ScrollViewArrow>();
  Vellum::PlayObj* down = Obj("scroll_cat_dn_btn");
  down->gameObject()->AddComponent<Quorvik::ScrollViewArrow>();
  Step();
  menu->SetActive(true);
  Step();
  EXPECT_EQ(sv->goArrowUpCat.get(), up) << "the category arrows are placed without item arrows";
  EXPECT_FALSE(sv->goArrowUp);
  // A copy of the position, since up->m_position itself is changed when the arrow is placed again.
  kiln::Vector3 before = up->m_position;
  menu->transform()->set_position(menu->transform()->position() + kiln::Vector3{0, 1, 0});
  Step();
  EXPECT_NEAR(up->m_position.y - before.y, 1.0f, 1e-3) << "placed again on the next frame";
  EXPECT_NEAR(up->m_position.x, before.x, 1e-4);
}

// A long list slides from further down back to its top when the scene starts; one that fits
// stays where it is.
TEST_F(ScrollMenuTest, TheIntroScrollSlidesALongListBackToItsTop) {
  struct Case {
    const char* name;
    float content;  // height of the list's content, the area being 300
    float start;    // where the slide starts
  };
  // The slide starts at content - 300, the part that does not fit, but at most at 1300: 1000 gives
  // 700, and 2000 would give 1700 and is held at 1300. A list of 250 fits and does not slide.
  const Case cases[] = {{"long", 1000, 700}, {"longer than the start limit", 2000, 1300}, {"fits", 250, 0}};
  for (const Case& c : cases) {
    kiln::GameObject* view = kiln::GameObject::Create("Scroll View");
    view->AddComponent<kiln::RectTransform>()->set_sizeDelta({150, 300});
    auto* scroll = view->AddComponent<kiln::ScrollRect>();
    auto* list = view->AddComponent<CategoryController>();
    scroll->movementType = kiln::ScrollRect::MovementType::Unrestricted;
    kiln::GameObject* content = kiln::GameObject::Create("content");
    auto* contentRect = content->AddComponent<kiln::RectTransform>();
    content->transform()->SetParent(view->transform(), false);
    contentRect->set_sizeDelta({150, c.content});
    scroll->content = contentRect;
    Step();
    list->StartCoroutine(list->StartScroll());  // runs its first step at once
    // 1100 / 60 is about 18.33 units a frame. Since the first step has already run, the long list
    // stands at about 681.67 here.
    float step = CategoryController::INTRO_SCROLL_SPEED / 60;
    EXPECT_NEAR(contentRect->localPosition().y, c.start > 0 ? c.start - step : 0, 1e-3) << c.name;
    float last = contentRect->localPosition().y;
    int frames = 0;
    // The limit of 200 frames ends the loop if the slide hangs; the longest case needs about 70.
    for (; frames < 200 && contentRect->localPosition().y > 0; ++frames) {
      Step();
      EXPECT_LT(contentRect->localPosition().y, last) << c.name << ": always down";
      last = contentRect->localPosition().y;
    }
    // 1100 content units a second at 60 frames a second: the slide's length in frames.
    EXPECT_NEAR(frames, std::ceil(c.start / step) - 1, 1) << c.name;
    float rest = contentRect->localPosition().y;
    Step(10);
    EXPECT_EQ(contentRect->localPosition().y, rest) << c.name << ": the slide has ended";
    EXPECT_LE(rest, 0) << c.name;
    // The last step may carry the content past the top by less than one step: 39 steps from 700
    // end at about -15.
    EXPECT_GT(rest, -step - 1e-3f) << c.name;
    kiln::Destroy(view);
    Step();
  }
}

// In a decoration scene each tap places a new copy; past the list's limit the oldest goes.
TEST_F(ScrollMenuTest, CopiesPastTheLimitRemoveTheOldest) {
  Scene(false);
  CategoryController* list = List(1);
  list->itemsLimit = 2;
  DecorateItem* flower = Item("flower", ClothingType::None);
  flower->transform()->set_position({2, 1, 0});
  ScrollViewItem* e = Entry(list, 1, flower->gameObject());
  Begin();
  // References instead of plain pointers, because the older copies are destroyed along the way and
  // a Ref then reads as false.
  std::vector<kiln::Ref<DecorateItem>> placed;
  for (int tap = 1; tap <= 5; ++tap) {
    Tap(e);
    placed.push_back(list->spawnedItems.back());
    size_t alive = 0;
    for (auto& d : placed) alive += d ? 1 : 0;
    // The check runs before a copy is added: up to the limit plus the new one stay.
    EXPECT_EQ(alive, std::min<size_t>(tap, 3)) << "tap " << tap;
    EXPECT_TRUE(placed.back()) << "the newest copy stays";
  }
  // With a limit of 2, taps 4 and 5 each find three copies and remove the oldest before adding
  // their own, so of five copies the last three are left.
  EXPECT_FALSE(placed[0]);
  EXPECT_FALSE(placed[1]);
  EXPECT_TRUE(placed[2]) << "the oldest go first";
}

// A copy dropped where it may not stay glides at a steady speed to the nearest allowed place:
// back inside its area around the character, or back onto the screen; one dropped in place stays.
TEST_F(ScrollMenuTest, ADroppedCopyGlidesBackIntoItsAreaAndOntoTheScreen) {
  struct Case {
    const char* name;
    bool area;                 // the item has an allowed area: radius 2 around (1, 0)
    kiln::Vector3 drop, rest;  // where it is dropped, where it ends
  };
  // The area is a circle of radius 2 around (1, 0), so from (6, 0) the nearest allowed point is
  // (3, 0). Without an area the screen sets the limit: x stays 2 and y is brought back to 3.34
  // above or below the middle.
  const Case cases[] = {
      {"inside its area", true, {1.5f, 0.5f, -1}, {1.5f, 0.5f, -1}},
      {"outside its area", true, {6, 0, -1}, {3, 0, -1}},
      {"below the screen", false, {2, -5, -1}, {2, -3.34f, -1}},
      {"above the screen", false, {2, 5, -1}, {2, 3.34f, -1}},
      {"on the screen", false, {2, 1, -1}, {2, 1, -1}},
  };
  for (const Case& c : cases) {
    Scene(false);
    CategoryController* list = List(1);
    DecorateItem* sticker = Item("sticker", ClothingType::None);
    sticker->transform()->set_position({2, 1, 0});
    if (c.area) {
      kiln::GameObject* center = kiln::GameObject::Create("area");
      // Only the area cases get a centre and a radius; the other items are held by the edges of
      // the screen.
      center->transform()->set_position({1, 0, 0});
      sticker->itemBoundsCenter = center->transform();
      sticker->boundsRadius = 2;
    }
    ScrollViewItem* e = Entry(list, 1, sticker->gameObject());
    Begin();
    Tap(e);
    DecorateItem* copy = list->spawnedItems.back().get();
    ASSERT_NE(copy, nullptr) << c.name;
    Vellum::PlayObj* p = copy->GetComponent<Vellum::PlayObj>();
    p->m_position = c.drop;
    Step();
    copy->Drop();
    Step();
    kiln::Vector3 d = p->m_position - c.drop;
    float moved = std::sqrt(d.x * d.x + d.y * d.y);
    // One frame covers a sixtieth of the glide speed, but not more than the way that is left. For
    // a copy dropped in place that way is 0, so it must not move at all.
    float expected = std::min(DecorateItem::GLIDE_SPEED / 60, (c.rest - c.drop).magnitude());
    EXPECT_NEAR(moved, expected, 0.02f) << c.name << ": one frame of the glide";
    Seconds(1);
    EXPECT_NEAR(p->m_position.x, c.rest.x, 0.02f) << c.name;
    EXPECT_NEAR(p->m_position.y, c.rest.y, 0.02f) << c.name;
    // Each case needs a new scene, since the template, list and copies of the last one would still
    // be there. Unlike Restart this neither writes nor reloads the saved data.
    kiln::PlayerLoop::ResetAll();
    Vellum::GameManager::ResetStatics();
    cam = MainCamera();
    kiln::GameObject::Create("Quorvik");
  }
}

}  // namespace
}  // namespace ProgressionTest
