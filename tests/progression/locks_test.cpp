// The locks on scene objects and on tools: each kind's open path and what it saves.
#include "engine/platform/application.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene_file.h"
#include "scene/lock_object.h"
#include "scene/movable_tool.h"
#include "scene/tool_lock.h"
#include "tests/progression/progression_fixture.h"

namespace ProgressionTest {
namespace {

using Vellum::LockObject;
using Vellum::ToolLock;

class LocksTest : public Test {
 protected:
  // A linked scene object with a lock child of the given kind.
  LockObject* Locked(int32_t type, int priceAds, bool consumable, bool afterPlaying, int priceCoins = 0) {
    Vellum::PlayObj* obj = Obj("entry");
    kiln::GameObject* go = kiln::GameObject::Create("lock");
    // The lock stays inactive while its children and fields are set, so that it wakes with its
    // final kind and prices instead of the defaults.
    go->SetActive(false);
    go->transform()->SetParent(obj->transform(), false);
    for (const char* n : {"NONE", "AD", "COINS", "LEVEL"}) kiln::GameObject::Create(n)->transform()->SetParent(go->transform(), false);
    auto* l = go->AddComponent<LockObject>();
    l->m_lockType = type;
    l->price_ads = priceAds;
    l->consumable = consumable;
    l->lock_after_playing = afterPlaying;
    l->price_coins = priceCoins;
    // This is also the saved-data key under which the tests look for the count of watched ads.
    l->ad_lock_id = "lock_ad";
    go->SetActive(true);
    Step();
    // Counts the clicks that get through to the object, which shows whether a lock held one back.
    obj->onClick.AddListener([this] { ++clicks; });
    return l;
  }
  // Shared by all objects that Locked builds in a test, so compare it with an earlier value rather
  // than with zero.
  int clicks = 0;
  // Counts onUnlock, but a test has to add that listener to its lock itself.
  int opened = 0;
};

TEST_F(LocksTest, AnAdLockCountsEveryCompletedAdAndStaysOpen) {
  Ads(true);
  LockObject* l = Locked(LockObject::AD, 3, false, false);
  l->onUnlock.AddListener([this] { ++opened; });
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(l->isLocked());
    l->TryUnlock();
    // The placeholder ad lasts half a second, so one second lets it end and report before the
    // count is read.
    Seconds(1);
    EXPECT_EQ(Quorvik::SavedData::GetInt("lock_ad"), i);
  }
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(l->isLocked()) << "the next visit finds it open";
}

TEST_F(LocksTest, AConsumableAdLockCountsInMemoryAndSavesNothing) {
  Ads(true);
  LockObject* l = Locked(LockObject::AD, 2, true, false);
  // The price is two ads, so the first one must leave the lock shut although its progress is
  // visible nowhere in the saved data.
  l->onUnlock.AddListener([this] { ++opened; });
  l->TryUnlock();
  Seconds(1);
  EXPECT_EQ(opened, 0);
  l->TryUnlock();
  Seconds(1);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(Quorvik::SavedData::HasKey("lock_ad"));
}

TEST_F(LocksTest, AnAdThatDoesNotCompleteOpensNothing) {
  Ads(false);
  LockObject* l = Locked(LockObject::AD, 1, false, false);
  l->onUnlock.AddListener([this] { ++opened; });
  l->TryUnlock();
  Seconds(1);
  EXPECT_EQ(opened, 0);
  // Not even a zero count may be written, hence the check for the key instead of its value.
  EXPECT_FALSE(Quorvik::SavedData::HasKey("lock_ad"));
}

TEST_F(LocksTest, CoinLocksAndClosedKinds) {
  // No ad service is installed here, so an opening in this test cannot come from a watched ad.
  AdsOnWithoutFill();
  Manager({});
  Quorvik::CoinSystem* w = Coins();
  // The coin bar gets a frame to start before coins are added to it.
  Step();
  w->AddCoins(50, {});
  // Without lock_after_playing a coin lock is open from the start and charges nothing.
  LockObject* open = Locked(LockObject::COINS, 0, false, false, 30);
  EXPECT_FALSE(open->isLocked());
  EXPECT_FALSE(open->gameObject()->activeSelf());
  LockObject* paid = Locked(LockObject::COINS, 0, false, true, 30);
  // The click goes to the parent object, which passes it to its lock. No frame runs before the
  // checks, so the charge of 50 - 30 = 20 and its saving must both happen within the click.
  paid->GetComponentInParent<Vellum::PlayObj>()->OnPointerClick();
  EXPECT_EQ(w->Coins(), 20);
  EXPECT_EQ(Quorvik::SavedData::GetInt("coins"), 20);
  EXPECT_TRUE(paid->isLocked()) << "charges again next time";
  EXPECT_FALSE(paid->TryPurchaseWithCoins()) << "20 coins are too few";
  EXPECT_EQ(w->Coins(), 20);
  for (int32_t kind : {int32_t(LockObject::NONE), int32_t(LockObject::LEVEL)}) {
    LockObject* closed = Locked(kind, 0, false, false);
    Vellum::PlayObj* p = closed->GetComponentInParent<Vellum::PlayObj>();
    int before = clicks;
    p->OnPointerClick();
    EXPECT_EQ(clicks, before) << "a click only asks the lock";
    EXPECT_TRUE(closed->isLocked());
  }
}

class ToolLocksTest : public Test {
 protected:
  // `badges` false: the lock has no badge objects, as a run-time item whose badge art is missing.
  Vellum::Tool* LockedTool(bool ad, int coins, int level, bool badges = true) {
    kiln::GameObject* go = kiln::GameObject::Create("tool");
    go->SetActive(false);
    go->AddComponent<kiln::SpriteRenderer>();
    auto* p = go->AddComponent<Vellum::PlayObj>();
    p->lockedWithAd = ad;
    p->lockedWithCoins = coins;
    p->lockedWithLevel = level;
    p->imgID = 7;
    auto* l = go->AddComponent<ToolLock>();
    // The badges are loose objects linked by hand. A level lock gets none here, whatever the flag
    // says.
    if (ad && badges) l->adLock.reset(kiln::GameObject::Create("ad_lock"));
    if (coins > 0 && badges) l->coinLock.reset(kiln::GameObject::Create("coin_lock"));
    // Nothing here links the tool to its lock or its object; the components have to find each
    // other once the object is activated, and the tests then use t->toolLock and t->playObj.
    auto* t = go->AddComponent<Vellum::Tool>();
    go->SetActive(true);
    Step();
    return t;
  }
};

TEST_F(ToolLocksTest, OpenPaths) {
  struct Case {
    const char* name;
    bool ad;
    int coins, level;
    bool adsComplete, editor;
    int wallet, playerLevel;
    bool lockedAfter;
    int walletAfter;
    bool badges = true;
  };
  // The wallet of 70 in the row without a badge can pay 30 twice, so a second charge would show as
  // 10 instead of 40. With 50 a second charge would fail for lack of coins and go unnoticed. The
  // editor row uses ads that do not complete, so the opening can only come from the editor
  // setting.
  const Case cases[] = {
      {"coins enough", false, 30, 0, true, false, 50, 0, false, 20},
      {"coins too few", false, 30, 0, true, false, 10, 0, true, 10},
      {"ad completed", true, 0, 0, true, false, 0, 0, false, 0},
      {"ad not completed", true, 0, 0, false, false, 0, 0, true, 0},
      {"desktop editor opens free", true, 0, 0, false, true, 0, 0, false, 0},
      {"level reached", false, 0, 2, true, false, 0, 2, false, 0},
      {"level not reached", false, 0, 2, true, false, 0, 1, true, 0},
      // A paid or watched lock opens also without its badge, and is not paid again.
      {"coins enough, no badge", false, 30, 0, true, false, 70, 0, false, 40, false},
      {"ad completed, no badge", true, 0, 0, true, false, 0, 0, false, 0, false},
  };
  for (const Case& c : cases) {
    Ads(c.adsComplete);
    kiln::DeveloperSettings::SetDesktopEditor(c.editor);
    // Coins and level are saved before the bars are built, so that the bars start from this case's
    // values.
    Quorvik::SavedData::SetInt("coins", c.wallet);
    Quorvik::SavedData::SetInt("level", c.playerLevel);
    Manager({});
    Coins();
    Level();
    Step();
    Vellum::Tool* t = LockedTool(c.ad, c.coins, c.level, c.badges);
    ToolLock* l = t->toolLock.get();
    kiln::PointerEventData e;
    t->OnPointerUp(e);
    // Long enough for the half-second ad to finish, so the second tap meets the lock's settled
    // result.
    Seconds(1.5f);
    t->OnPointerUp(e);  // a second tap on an opened tool asks for nothing more
    Seconds(1.5f);
    EXPECT_EQ(l->IsLocked(), c.lockedAfter) << c.name;
    EXPECT_EQ(Vellum::CoinWallet::instance()->Coins(), c.walletAfter) << c.name;
    // Holds for refused attempts too: after too few coins or an unfinished ad the lock is back in
    // the state it can be tried from again.
    EXPECT_EQ(l->state, ToolLock::ENABLED) << c.name;
    // Each case builds its own world and installs its own ad service, so both are torn down here
    // as between tests, and the camera is created again for the next case.
    kiln::PlayerLoop::ResetAll();
    Vellum::GameManager::ResetStatics();
    Quorvik::AdServices::ResetForTests();
    Quorvik::AdServices::ad_services.clear();
    Quorvik::AdServices::ad_locations.clear();
    Quorvik::AdServices::unique_ads.clear();
    kiln::DeveloperSettings::SetDesktopEditor(false);
    cam = MainCamera();
  }
}

TEST_F(ToolLocksTest, WithAdsOffAToolStartsOpenCoinPriceIncluded) {
  Quorvik::AdServices::state = Quorvik::AdServices::STATE_DISABLED;
  Vellum::Tool* t = LockedTool(true, 30, 0);
  EXPECT_FALSE(t->toolLock->IsLocked());
  // The price and the ad mark are cleared on the object itself, so code that reads them there also
  // sees a free tool.
  EXPECT_EQ(t->playObj->lockedWithCoins, 0);
  EXPECT_FALSE(t->playObj->lockedWithAd);
}

TEST_F(ToolLocksTest, ARunTimeItemGetsItsBadgeFromTheLocksAsset) {
  // The badges are loaded from the bundled assets, which needs the real data folder.
  kiln::Application::SetDataPath(std::string(KILN_SOURCE_DIR) + "/assets");
  // With the player at level 1, an item for level 3 gets a badge and an item for level 1 does not.
  Quorvik::SavedData::SetInt("level", 1);
  Manager({});
  Level();
  Step();
  struct Case {
    const char* name;
    bool ad, consumable;
    int coins, level;
    const char* badge;  // "" : none
    const char* text;   // child showing the number, "" : none
    float scale;
  };
  const Case cases[] = {
      {"coins", false, false, 40, 0, "coinsLock", "priceText", 0.385f},
      {"consumable coins", false, true, 25, 0, "coinsLock", "price_text", 1},
      {"coins before an ad", true, false, 40, 0, "coinsLock", "priceText", 0.385f},
      {"ad", true, false, 0, 0, "ad_lock", "", 0.55f},
      {"level above the player's", false, false, 0, 3, "level_lock", "level_text", 0.55f},
      {"level reached", false, false, 0, 1, "", "", 0},
      {"no lock", false, false, 0, 0, "", "", 0},
  };
  for (const Case& c : cases) {
    // The cases share one world without a reset, so each item gets a name of its own.
    Vellum::PlayObj* item = Obj(std::string("sticker ") + c.name);
    item->transform()->set_position({1.5f, -0.5f, 0});
    item->lockedWithAd = c.ad;
    item->lockIsConsumable = c.consumable;
    item->lockedWithCoins = c.coins;
    item->lockedWithLevel = c.level;
    auto* lock = item->gameObject()->AddComponent<ToolLock>();
    // The item is put under a new holder that takes over its name and position: the holder stands
    // at x 1.5 and the item at local 0, so the item does not move in the world.
    lock->InitItemLock(item);
    kiln::Transform* holder = item->transform()->parent();
    ASSERT_NE(holder, nullptr) << c.name;
    EXPECT_EQ(holder->gameObject()->name, item->gameObject()->name) << c.name;
    EXPECT_NEAR(holder->position().x, 1.5f, 1e-5) << c.name;
    EXPECT_NEAR(item->transform()->localPosition().x, 0, 1e-5) << c.name;
    EXPECT_EQ(lock->playObj.get(), item) << c.name;
    // The item itself is one child and the badge, if there is one, the second.
    EXPECT_EQ(holder->childCount(), *c.badge ? 2 : 1) << c.name;
    if (!*c.badge) continue;
    kiln::Transform* badge = holder->Find(c.badge);
    ASSERT_NE(badge, nullptr) << c.name;
    EXPECT_NEAR(badge->localScale().x, c.scale, 1e-5) << c.name;
    if (*c.text) {
      kiln::Transform* t = badge->Find(c.text);
      ASSERT_NE(t, nullptr) << c.name;
      auto* mesh = t->GetComponent<kiln::TextMesh>();
      EXPECT_EQ(mesh->text, std::to_string(c.coins > 0 ? c.coins : c.level)) << c.name;
      if (c.coins > 0) EXPECT_EQ(mesh->sortingOrder, 3) << c.name;
    }
    // Coins go before an ad and an ad before a level, the same order in which the lock picks its
    // badge.
    kiln::GameObject* expected = c.coins > 0 ? lock->coinLock.get() : c.ad ? lock->adLock.get() : lock->levelLock.get();
    EXPECT_EQ(expected, badge->gameObject()) << c.name << ": the lock keeps its badge";
  }
  // Drops the prefabs loaded here, so a later test that expects no locks asset does not find them
  // still in memory.
  kiln::Prefabs::Clear();
}

TEST_F(ToolLocksTest, WithoutTheLocksAssetARunTimeItemIsHeldWithoutABadge) {
  Vellum::PlayObj* item = Obj("sticker");
  item->lockedWithCoins = 40;
  auto* lock = item->gameObject()->AddComponent<ToolLock>();
  lock->InitItemLock(item);
  ASSERT_NE(item->transform()->parent(), nullptr);
  // The holder is made even without a badge and contains just the item, and the badge link stays
  // empty.
  EXPECT_EQ(item->transform()->parent()->childCount(), 1);
  EXPECT_FALSE(lock->coinLock);
}

}  // namespace
}  // namespace ProgressionTest
