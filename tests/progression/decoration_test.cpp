// The decoration scene: placed copies saved at the scene's end and put back after a restart,
// bought entries unlocked in their own list only, the photo buttons and the gallery's cards.
#include <filesystem>

#include "core/saved_data.h"
#include "engine/core/random.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/scene/player_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "progression/category_controller.h"
#include "progression/decorate_item.h"
#include "progression/photo_files.h"
#include "progression/photo_gallery.h"
#include "progression/saved_choices.h"
#include "progression/scroll_view_item.h"
#include "progression/template45.h"
#include "scene/game_manager.h"
#include "tests/engine/render/golden.h"
#include "tests/progression/progression_fixture.h"

namespace ProgressionTest {
namespace {

using Quorvik::CategoryController;
using Quorvik::DecorateItem;
using Quorvik::PhotoGallery;
using Quorvik::SavedChoices;
using Quorvik::ScrollViewItem;
using Quorvik::Template45;
namespace fs = std::filesystem;

// The tests run in a fixed order: Scene() makes the template on a switched-off camera, the lists,
// entries and gallery are then built around it, and Begin() switches the camera on. What start-up
// has to read, such as saved choices or photo files, must be in place before Begin().
class DecorationTest : public Test {
 protected:
  void SetUp() override {
    Test::SetUp();
    // Saved choices are kept only while an object of this name exists, so Restart() has to create
    // it again.
    kiln::GameObject::Create("Quorvik");
  }
  // The camera object is left inactive, so a test can still change fields such as sceneID or
  // addFirstItem before the template starts. With dressupMode off the lists work in decoration
  // mode.
  Template45* Scene() {
    cam->gameObject()->SetActive(false);
    auto* t = cam->gameObject()->AddComponent<Template45>();
    t->sceneID = "45";
    t->dressupMode = false;
    t->saveProgress = true;
    return t;
  }
  void Begin() {
    cam->gameObject()->SetActive(true);
    Step(2);
  }
  CategoryController* List(int category) {
    kiln::GameObject* go = kiln::GameObject::Create("list " + std::to_string(category));
    go->AddComponent<kiln::RectTransform>();
    auto* c = go->AddComponent<CategoryController>();
    c->categoryID = category;
    return c;
  }
  // The source item stays inactive and only copies of it are shown. Counting active decorations
  // therefore counts placed copies and never the sources.
  DecorateItem* Item(const std::string& name) {
    Vellum::PlayObj* p = Obj(name);
    p->gameObject()->SetActive(false);
    return p->gameObject()->AddComponent<DecorateItem>();
  }
  // Builds the nesting list, tile, picture, with the ScrollViewItem on the picture. The itemID is
  // unique only within its own list; together with the list's categoryID it names an entry in the
  // saved choices.
  ScrollViewItem* Entry(CategoryController* list, int itemID, kiln::GameObject* item) {
    kiln::GameObject* tile = kiln::GameObject::Create("tile");
    tile->AddComponent<kiln::RectTransform>();
    tile->AddComponent<kiln::Image>();
    tile->transform()->SetParent(list->transform(), false);
    kiln::GameObject* pic = kiln::GameObject::Create("picture");
    pic->AddComponent<kiln::RectTransform>();
    pic->transform()->SetParent(tile->transform(), false);
    auto* e = pic->AddComponent<ScrollViewItem>();
    e->categoryController = list;
    e->itemID = itemID;
    e->item = item;
    return e;
  }
  // Press comes before click, as with a real pointer. The step afterwards lets the new copy settle
  // before a test touches it.
  void Tap(ScrollViewItem* e) {
    e->OnMouseDown();
    e->OnClick();
    Step();
  }
  // The order matters. The save is started and waited for first, because Init() reads the saved
  // data again and could otherwise find an older state. Objects and statics are then cleared
  // before the data is loaded. Pointers taken earlier must not be used afterwards, which is why
  // cam is fetched anew.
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
  struct Room {
    Template45* t;
    CategoryController* list;
    ScrollViewItem *chair, *lamp;
  };
  // Called before and after a restart with the same category and item IDs, so saved choices find
  // their entries again. The sources stand at (1, 1) and (-1, 1), places no test copy uses, so a
  // copy restored at its source's position would be noticed.
  Room Build() {
    Room r{};
    r.t = Scene();
    r.list = List(1);
    DecorateItem* chair = Item("chair");
    chair->transform()->set_position({1, 1, 0});
    DecorateItem* lamp = Item("lamp");
    lamp->transform()->set_position({-1, 1, 0});
    r.chair = Entry(r.list, 1, chair->gameObject());
    r.lamp = Entry(r.list, 2, lamp->gameObject());
    Begin();
    return r;
  }
};

TEST_F(DecorationTest, PlacedDecorationsComeBackAfterARestart) {
  struct Placed {
    int entry;
    kiln::Vector3 at;
  };
  // Entry 1 appears twice, so two copies of one item must be saved as separate decorations. Each z
  // is 0.01 lower than the one before, which puts later copies in front.
  const std::vector<Placed> placed = {{1, {2.5f, -1, -1.01f}}, {2, {-2, 0.5f, -1.02f}}, {1, {0.25f, 1.5f, -1.03f}}};
  {
    Room r = Build();
    for (const Placed& p : placed) {
      Tap(p.entry == 1 ? r.chair : r.lamp);
      // The newest copy is the last in spawnedItems, so it must be read right after its own tap.
      DecorateItem* copy = r.list->spawnedItems.back().get();
      ASSERT_NE(copy, nullptr);
      copy->GetComponent<Vellum::PlayObj>()->m_position = p.at;
    }
    Step(2);
    EXPECT_FALSE(Quorvik::SavedData::HasKey(SavedChoices::UsedKey("45"))) << "saved at the end only";
    // Ending the scene is what writes the choices; the check before it shows that placing alone
    // stores nothing.
    r.t->PlayEndAnimationsAndSounds();
    EXPECT_EQ(SavedChoices::ReadUsed(Quorvik::SavedData::GetString(SavedChoices::UsedKey("45"))).size(), 3u);
  }
  Restart();
  Room r = Build();
  std::vector<DecorateItem*> copies;
  for (DecorateItem* d : kiln::FindObjectsOfType<DecorateItem>())
    if (d->gameObject()->activeInHierarchy()) copies.push_back(d);
  // The two source items are inactive and were filtered out above, so exactly the three restored
  // copies remain.
  ASSERT_EQ(copies.size(), placed.size());
  for (const Placed& p : placed) {
    bool found = false;
    for (DecorateItem* d : copies) {
      kiln::Vector3 w = d->transform()->position();
      // The copies may come back in any order, so each saved place is searched among all of them.
      // The tolerance of 0.001 allows for rounding on the way through the saved data, yet is well
      // below the 0.01 between two depths.
      found |= std::fabs(w.x - p.at.x) < 1e-3f && std::fabs(w.y - p.at.y) < 1e-3f && std::fabs(w.z - p.at.z) < 1e-3f;
    }
    EXPECT_TRUE(found) << p.at.x << "," << p.at.y;
  }
  // The frontmost restored copy lies at -1.03. Comparing with -1.02 demands that the depth counter
  // has reached that copy, without relying on exact equality of floats.
  EXPECT_LT(Template45::lastItemIndex, -1.02f) << "new copies go in front of the restored ones";
}

// All three entries have item 1 and the same price of 30, so only the category can tell them
// apart. The purchase names category 2, and just that entry may drop to 0.
TEST_F(DecorationTest, ABoughtEntryUnlocksOnlyInItsOwnList) {
  Quorvik::Template45Purchase bought;
  bought.category = 2;
  bought.item_index = 1;
  // Stored in the same text form the program writes, and before Begin(), since the entries settle
  // their prices at start-up.
  Quorvik::SavedData::SetString(SavedChoices::BoughtKey("45"), SavedChoices::Write(SavedChoices::BOUGHT_PREFIX, {SavedChoices::Text(bought)}));
  Scene();
  std::vector<ScrollViewItem*> entries;
  for (int category : {1, 2, 3}) {
    DecorateItem* d = Item("item " + std::to_string(category));
    d->GetComponent<Vellum::PlayObj>()->lockedWithCoins = 30;
    ScrollViewItem* e = Entry(List(category), 1, d->gameObject());
    kiln::GameObject::Create("coins_lock")->transform()->SetParent(e->transform(), false);
    entries.push_back(e);
  }
  Begin();
  EXPECT_EQ(entries[0]->price, 30);
  EXPECT_EQ(entries[1]->price, 0);
  EXPECT_EQ(entries[2]->price, 30);
}

TEST_F(DecorationTest, StartUpShowsTheFirstListsAndFirstItems) {
  // With saved items: only the lists of category 0 stay shown, whatever the text holds.
  Quorvik::SavedData::SetString(SavedChoices::UsedKey("45"), "");
  Scene();
  std::vector<CategoryController*> lists = {List(0), List(1), List(2)};
  Begin();
  EXPECT_TRUE(lists[0]->gameObject()->activeSelf());
  EXPECT_FALSE(lists[1]->gameObject()->activeSelf());
  EXPECT_FALSE(lists[2]->gameObject()->activeSelf());
}

TEST_F(DecorationTest, WithoutSavedItemsEveryListPlacesItsFirstItemInTheScenesMode) {
  Template45* t = Scene();
  // Nothing is saved for this scene, and only in that case do first items get placed.
  t->addFirstItem = true;
  CategoryController* a = List(0);
  CategoryController* b = List(1);
  ScrollViewItem* first = Entry(a, 1, Item("rug")->gameObject());
  Entry(b, 1, Item("vase")->gameObject());
  // A second entry in the same list must not be placed: the count below stays at 2 instead of 3.
  ScrollViewItem* locked = Entry(b, 2, Item("clock")->gameObject());
  (void)locked;
  Begin();
  int placed = 0;
  for (DecorateItem* d : kiln::FindObjectsOfType<DecorateItem>()) placed += d->gameObject()->activeInHierarchy();
  EXPECT_EQ(placed, 2) << "a copy of each list's first item";
  EXPECT_TRUE(a->decorateMode && b->decorateMode) << "the lists stay in decoration mode";
  (void)first;
}

// A gallery with a strip, its content and a card template.
PhotoGallery* Gallery() {
  kiln::GameObject* canvas = kiln::GameObject::Create("Canvas");
  canvas->AddComponent<kiln::RectTransform>();
  canvas->AddComponent<kiln::Canvas>();
  kiln::GameObject* go = kiln::GameObject::Create("gallery");
  // Kept inactive until the strip, content and card template are assigned at the end, so the
  // gallery never starts with those fields empty.
  go->SetActive(false);
  auto* view = kiln::GameObject::Create("view");
  auto* viewRect = view->AddComponent<kiln::RectTransform>();
  auto* content = kiln::GameObject::Create("content");
  auto* contRect = content->AddComponent<kiln::RectTransform>();
  // The strip's content grows from the view's left edge.
  viewRect->set_sizeDelta({1024, 580});
  contRect->set_anchorMin({0, 0.5f});
  contRect->set_anchorMax({0, 0.5f});
  contRect->set_pivot({0, 0.5f});
  content->transform()->SetParent(view->transform(), false);
  view->transform()->SetParent(canvas->transform(), false);
  kiln::GameObject* card = kiln::GameObject::Create("card");
  auto* cardRect = card->AddComponent<kiln::RectTransform>();
  cardRect->set_sizeDelta({300, 300});
  card->AddComponent<kiln::Image>();
  kiln::GameObject* photo = kiln::GameObject::Create("photo");
  photo->AddComponent<kiln::RectTransform>()->set_sizeDelta({260, 260});
  auto* photoImage = photo->AddComponent<kiln::Image>();
  photo->transform()->SetParent(card->transform(), false);
  auto* c = card->AddComponent<Quorvik::PhotoGalleryCard>();
  // The photo goes into the inner 260-pixel image, so the card's own 300-pixel image remains
  // visible as a frame around it.
  c->image = photoImage;
  // This card is only the pattern for copies; left active, it would appear as an extra card
  // without a photo.
  card->SetActive(false);
  auto* g = go->AddComponent<PhotoGallery>();
  g->scrollView = viewRect;
  g->cont = contRect;
  g->photoCardObj = card;
  go->SetActive(true);
  return g;
}

// Takes one photo through the button and one by a direct call, then removes both. The two ways
// must end in the same gallery and the same scene folder.
TEST_F(DecorationTest, PhotosAreTakenShownAndRemoved) {
  Template45* t = Scene();
  t->sceneID = "8";
  Vellum::PlayObj* button = Obj("btn_take_photo", [](Vellum::PlayObj& p) { p.subtype = 27; });
  Obj("btn_back");
  Vellum::PlayObj* hidden = Obj("sign", [](Vellum::PlayObj& p) { p.hideInPhoto = true; });
  PhotoGallery* g = Gallery();
  int lastDeleted = 0;
  g->deletedLastPhoto.AddListener([&] { ++lastDeleted; });
  Begin();
  EXPECT_FALSE(g->gameObject()->activeSelf()) << "hidden until a photo is taken";
  button->onClick.Invoke();
  Step();
  // Switched on again so the second photo starts from the same state as the first.
  button->gameObject()->SetActive(true);
  t->TakePhoto();
  Step();
  ASSERT_EQ(g->photos.size(), 2u);
  EXPECT_TRUE(hidden->gameObject()->activeSelf()) << "shown again after the photo";
  std::vector<Quorvik::PhotoFile> files = Quorvik::PhotoFiles::List(false, "8");
  ASSERT_EQ(files.size(), 2u) << "two photos in one second are two files";
  kiln::Texture2D first;
  // The file is read back and decoded, which shows it holds a real picture and not just a name in
  // the folder. Its side of 768 is the full height of the render, cut from the wider screen.
  ASSERT_TRUE(first.LoadImage([&] {
    std::ifstream in(files[0].path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }()));
  EXPECT_EQ(first.width(), 768);
  EXPECT_EQ(first.height(), 768);

  // The remove button of the first card: it slides down, its file goes, the other stays.
  Quorvik::PhotoGalleryCard* card = g->photos[0].get();
  // Copied before Remove(), because the card is gone by the time the file is checked.
  const std::string path = card->path;
  card->Remove();
  // Removal runs as an animation, so the list, the file and the event are checked only after it
  // had time to finish.
  Seconds(1);
  EXPECT_EQ(g->photos.size(), 1u);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(Quorvik::PhotoFiles::List(false, "8").size(), 1u);
  EXPECT_EQ(lastDeleted, 0);
  // The remaining card has moved up to index 0. Its removal empties the gallery, and only then
  // does deletedLastPhoto fire.
  g->photos[0]->Remove();
  Seconds(1);
  EXPECT_EQ(lastDeleted, 1);
  EXPECT_TRUE(Quorvik::PhotoFiles::List(false, "8").empty());
  EXPECT_FALSE(g->gameObject()->activeSelf()) << "the last photo deleted closes the gallery";
}

TEST_F(DecorationTest, AFailedSaveKeepsNoCardAndShowsTheSceneAgain) {
  Template45* t = Scene();
  t->sceneID = "8";
  Vellum::PlayObj* hidden = Obj("sign", [](Vellum::PlayObj& p) { p.hideInPhoto = true; });
  // The root folder is created first, since the stream below cannot make it. The plain file named
  // 8 then takes the place of the scene's folder, so saving a photo there must fail.
  fs::create_directories(Quorvik::PhotoFiles::Root());
  std::ofstream(Quorvik::PhotoFiles::Root() + "8") << "a file where the folder goes";
  PhotoGallery* g = Gallery();
  Begin();
  // Switched on by hand, because a gallery without photos is hidden at start-up.
  g->gameObject()->SetActive(true);
  EXPECT_FALSE(g->TakePhoto());
  EXPECT_TRUE(g->photos.empty());
  // Objects hidden for the photo must return on the failing path too, or the scene would stay
  // without them.
  EXPECT_TRUE(hidden->gameObject()->activeSelf());
}

TEST_F(DecorationTest, AFinishedPictureJoinsTheGallery) {
  Template45* t = Scene();
  t->sceneID = "31";
  PhotoGallery* g = Gallery();
  Begin();
  kiln::Texture2D drawing(40, 30);
  drawing.Fill({250, 10, 10, 255});
  // AddPicture is static and gets no gallery or scene: it finds the gallery itself and files the
  // picture under the template's scene, here 31. The new card must point to the very file that was
  // written.
  ASSERT_TRUE(PhotoGallery::AddPicture(drawing));
  ASSERT_EQ(g->photos.size(), 1u);
  ASSERT_EQ(Quorvik::PhotoFiles::List(false, "31").size(), 1u);
  EXPECT_EQ(g->photos[0]->path, Quorvik::PhotoFiles::List(false, "31")[0].path);
}

TEST_F(DecorationTest, GalleryCardsGolden) {
  Scene();
  // The photos are on disk before the gallery starts, so the cards come from the files and not
  // from TakePhoto(). The fills are (40, 120, 200), (120, 120, 140) and (200, 120, 80), so cards
  // in the wrong order would change the picture.
  for (int i = 0; i < 3; ++i) {
    kiln::Texture2D t(64, 64);
    t.Fill({static_cast<uint8_t>(80 * i + 40), 120, static_cast<uint8_t>(200 - 60 * i), 255});
    ASSERT_TRUE(Quorvik::PhotoFiles::Save("45", "photo_" + std::to_string(i), t));
  }
  // A fixed seed makes any random choice in the gallery the same on each run, which a comparison
  // with a stored picture needs.
  kiln::Random::InitState(3);
  PhotoGallery* g = Gallery();
  Begin();
  ASSERT_EQ(g->photos.size(), 3u);
  g->ShowAllPhotos();
  Step();
  auto screen = std::make_shared<kiln::RenderTexture>(1024, 768);
  kiln::RenderSystem::RenderFrame(screen);
  kiln::test::ExpectMatchesGoldenIn(std::string(KILN_SOURCE_DIR) + "/tests/progression/golden", *screen, "gallery_cards");
}

}  // namespace
}  // namespace ProgressionTest
