// The serving scene: orders drawn by food type, the plate built by taps and drags, orders judged
// perfect, good or wrong and their pay (at once or through money piles), the clear button and
// the bin, drops on the client, refused taps, copies that land late or are held when the foods
// switch off, waits on animations that never end, and the end after the last client.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/debug.h"
#include "engine/render/texture2d.h"
#include "templates/arcade/serving/template48.h"
#include "templates/arcade/serving/template48_client.h"
#include "templates/arcade/serving/template48_food.h"
#include "templates/arcade/serving/template48_food_cont.h"
#include "templates/arcade/serving/template48_food_target.h"
#include "templates/arcade/serving/template48_money.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::PlayObj;
using Vellum::Template;
using Vellum::Template48;
using Vellum::Template48Client;
using Vellum::Template48Food;
using Vellum::Template48FoodCont;
using Vellum::Template48FoodTarget;
using Vellum::Template48Money;
using VellumTest::RecordingSlots;

// Makes an opaque white sprite of w by h pixels. 100 pixels are one unit in these scenes, so the
// 100 by 40 foods are 1 unit wide and 0.4 high.
std::shared_ptr<kiln::Sprite> Solid(int w, int h) {
  auto tex = std::make_shared<kiln::Texture2D>(w, h);
  tex->SetPixels(std::vector<kiln::Color>(static_cast<size_t>(w * h), kiln::Color::white()));
  tex->Apply();
  return kiln::Sprite::Create(tex, {0, 0, float(w), float(h)});
}

// What a test may vary in the scene that Build makes. Tests fill it with designated initializers,
// which C++ accepts only in the order of declaration, so moving a field here can break the calls.
struct Options {
  int clients = 1;
  // Equal values fix the length of the drawn order, and with it the number of plate items after
  // which the order is judged.
  int minItems = 3, maxItems = 3;
  // When true, a plate item has to match the order at its own place; when false, the place does
  // not count.
  bool stacking = true;
  // When true, an empty plate accepts only bottom foods.
  bool bottomRule = false;
  // With 0 the pay goes to the rewards at once; otherwise it waits in piles until they are tapped.
  int piles = 0;
  bool bin = false;
  bool midFood = true;
  bool clientSlots = false;  // the client records its slots (none plays unless told)
};

// Build makes a whole scene from an Options value and runs it until the first order lies on the
// card. The tests then act through queued pointer events (TapFood, DragFood) and read the outcome
// from the template, the recorded rewards and the log. Some also call the template directly to
// reach a moment that input would hardly hit.
class ServingTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // Log messages are kept because some waits report their early end only there.
    hook = kiln::Debug::AddLogHook([this](kiln::LogType, const std::string& m) { log.push_back(m); });
  }
  void TearDown() override {
    // The hook captures this fixture, so it is removed before the rest is torn down.
    kiln::Debug::RemoveLogHook(hook);
    ObjectsTest::TearDown();
  }
  static void At(PlayObj& p, float x, float y) {
    // Both the stored position and the transform are set, so the two agree from the start.
    p.m_position = {x, y, 0};
    p.transform()->set_position({x, y, 0});
  }
  // Foods on the row y = -3: A bottom (x -3, imgID 1), B middle (x -1, 2), C top (x 1, 3); the
  // food target at (2, -1); one client at (-3, 2) whose card spot is (-1, 2); the clear button
  // at (3.5, -3); the bin at (3.5, 1); money piles at (0, 3.2) and onwards.
  Template48* Build(const Options& o) {
    // Drops the scene of the previous case, so a test can call Build in a loop. Object pointers
    // taken before this call must not be used after it.
    kiln::PlayerLoop::ResetAll();
    // Seeded anew for each scene, so the order drawn does not depend on the cases that ran before.
    kiln::Random::InitState(5);
    MainCamera();
    rewards = FakeRewards::Make();
    foods.clear();
    piles.clear();
    kiln::GameObject* tg = kiln::GameObject::Create("food_target");
    tg->transform()->set_position({2, -1, 0});
    auto* target = tg->AddComponent<Template48FoodTarget>();
    struct F { const char* name; float x; int type, img; };
    std::vector<F> fs = {{"A", -3, 0, 1}, {"C", 1, 2, 3}};
    // Inserted at index 1, which keeps the foods in the order bottom, middle, top.
    if (o.midFood) fs.insert(fs.begin() + 1, F{"B", -1, 1, 2});
    for (const F& f : fs) {
      PlayObj* p = Obj(f.name, [&](PlayObj& p) {
        At(p, f.x, -3);
        p.imgID = f.img;
        p.GetComponent<kiln::SpriteRenderer>()->sprite = Solid(100, 40);
        auto* food = p.gameObject()->AddComponent<Template48Food>();
        food->foodType = f.type;
        food->foodTarget.reset(target);
        // The area reaches half the sprite's height each way: 40 pixels are 0.4 units, so -0.2 to
        // 0.2. Stacked items therefore lie 0.4 apart, a distance the order test checks.
        food->areaMinY = -0.2f;
        food->areaMaxY = 0.2f;
      });
      foods[f.name] = p->GetComponent<Template48Food>();
    }
    client = Obj("client", [&](PlayObj& p) {
      At(p, -3, 2);
      p.GetComponent<kiln::SpriteRenderer>()->sprite = Solid(100, 100);
      p.gameObject()->AddComponent<kiln::BoxCollider2D>()->set_size({1, 1});
      kiln::GameObject* spot = kiln::GameObject::Create("card_spot");
      spot->transform()->SetParent(p.transform(), false);
      // A world position, set after the parenting, so the spot lies at (-1, 2) although the client
      // stands at (-3, 2).
      spot->transform()->set_position({-1, 2, 0});
      p.gameObject()->AddComponent<Template48Client>();
    }, o.clientSlots);
    card = Obj("card", [&](PlayObj& p) {
      At(p, 0, 0);
      p.GetComponent<kiln::SpriteRenderer>()->sprite = Solid(200, 200);
    });
    clear = Obj("btn_clear", [&](PlayObj& p) {
      At(p, 3.5f, -3);
      p.GetComponent<kiln::SpriteRenderer>()->sprite = Solid(100, 100);
    });
    if (o.bin)
      bin = Obj("bin", [&](PlayObj& p) {
        At(p, 3.5f, 1);
        p.GetComponent<kiln::SpriteRenderer>()->sprite = Solid(100, 100);
        binBox = p.gameObject()->AddComponent<kiln::BoxCollider2D>();
        binBox->set_size({1, 1});
      });
    for (int i = 0; i < o.piles; ++i) {
      PlayObj* p = Obj("money" + std::to_string(i), [&](PlayObj& p) {
        // Three piles stand at x -0.5, 0.7 and 1.9. Their boxes are 0.5 wide, so a tap on one
        // cannot hit the next.
        At(p, -0.5f + 1.2f * i, 3.2f);
        p.GetComponent<kiln::SpriteRenderer>()->sprite = Solid(50, 50);
        p.gameObject()->AddComponent<kiln::BoxCollider2D>()->set_size({0.5f, 0.5f});
        p.gameObject()->AddComponent<Template48Money>();
      });
      piles.push_back(p->GetComponent<Template48Money>());
    }
    kiln::GameObject* go = kiln::Camera::main()->gameObject();
    // Off while the template's fields and references are filled in; switching the camera on
    // afterwards starts the scene with all of them set.
    go->SetActive(false);
    auto* t = go->AddComponent<Template48>();
    t->giveCoins = 5;
    t->giveExp = 3;
    t->minIngredientsAmount = o.minItems;
    t->maxIngredientsAmount = o.maxItems;
    t->clientsAmount = o.clients;
    t->stacking = o.stacking;
    t->firstItemMustBeBottomFood = o.bottomRule;
    t->orderCard.reset(card);
    if (o.bin) {
      t->trashBin.reset(bin);
      t->trashBinCollider.reset(binBox);
    }
    for (Template48Money* m : piles) t->moneyList.emplace_back(m);
    go->SetActive(true);
    Frames(4);  // the client comes, the card shows, the order is placed
    return t;
  }
  // World to screen for a view centred on the origin at 100 pixels a unit: (-3, -3) becomes (212,
  // 84). It does not ask the camera, so it holds only while the camera keeps that view.
  static kiln::Vector2 Screen(float x, float y) { return {512 + 100 * x, 384 + 100 * y}; }
  // Press and release fall on separate frames, so the template sees the pointer down before it
  // goes up.
  void TapAt(float x, float y) {
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(Screen(x, y)));
    Frame();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(Screen(x, y)));
    Frame();
  }
  void TapFood(const char* name) {
    kiln::Vector3 p = foods[name]->transform()->position();
    TapAt(p.x, p.y);
  }
  // Presses at (x0, y0), moves in steps to (x1, y1), holds a frame there and releases.
  void Drag(float x0, float y0, float x1, float y1, bool release = true) {
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(Screen(x0, y0)));
    Frame();
    // Six equal steps with a frame each, so the target passes through real drag updates instead of
    // one jump.
    for (int i = 1; i <= 6; ++i) {
      float f = i / 6.f;
      kiln::Input::QueueEvent(kiln::RawInputEvent::MouseMove(Screen(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f)));
      Frame();
    }
    Frames(2);
    // Without a release the pointer stays down, and the test can look at the scene in the middle
    // of the drag. The caller then queues the MouseUp itself.
    if (!release) return;
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(Screen(x1, y1)));
    Frame();
  }
  void DragFood(const char* name, float x1, float y1, bool release = true) {
    kiln::Vector3 p = foods[name]->transform()->position();
    Drag(p.x, p.y, x1, y1, release);
  }
  static std::vector<int> Ids(const std::vector<kiln::Ref<PlayObj>>& list) {
    std::vector<int> out;
    // A reference whose object is gone gives -1 instead of being skipped, so the later ids keep
    // their places.
    for (const auto& p : list) out.push_back(p ? p->imgID : -1);
    return out;
  }
  size_t Copies() const {
    size_t n = 0;
    // Found by name over the whole scene. The items of the client's order count as well: a waiting
    // order of three already gives 3.
    for (PlayObj* p : kiln::FindObjectsOfType<PlayObj>()) n += p->name().find("_copy") != std::string::npos;
    return n;
  }
  bool Logged(const std::string& part) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& m) { return m.find(part) != std::string::npos; });
  }

  // These raw pointers belong to the scene of the latest Build, which fills them again.
  std::map<std::string, Template48Food*> foods;
  std::vector<Template48Money*> piles;
  PlayObj *client = nullptr, *card = nullptr, *clear = nullptr, *bin = nullptr;
  kiln::BoxCollider2D* binBox = nullptr;
  FakeRewards* rewards = nullptr;
  // Grows over all scenes of one test; Build does not clear it.
  std::vector<std::string> log;
  int hook = 0;
};

TEST_F(ServingTest, OrdersAreStacksOfBottomMiddleAndTopFoods) {
  struct Case { const char* name; int items; bool mid; std::vector<int> ids; };
  const Case cases[] = {
      {"one item: a bottom food", 1, true, {1}},
      {"two items: bottom and top", 2, true, {1, 3}},
      {"four items: bottom, two middles, top", 4, true, {1, 2, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Equal limits leave only the choice of foods to the draw, and with one food of each type the
    // ids are fully known.
    Template48* t = Build({.minItems = c.items, .maxItems = c.items, .midFood = c.mid});
    ASSERT_EQ(Ids(t->orderFoods), c.ids);
    // Stacked: each item's lower edge on the one below, later items in front.
    for (size_t i = 1; i < t->orderFoods.size(); ++i) {
      kiln::Vector3 a = t->orderFoods[i - 1]->transform()->localPosition(), b = t->orderFoods[i]->transform()->localPosition();
      // 0.2 above the lower item's centre plus 0.2 below the upper one's.
      EXPECT_NEAR(b.y - a.y, 0.4f, 1e-4) << i;
      EXPECT_LT(t->orderFoods[i]->transform()->position().z, t->orderFoods[i - 1]->transform()->position().z);
    }
    // The order sits on the card, and the foods are switched on.
    ASSERT_NE(t->cont.get(), nullptr);
    EXPECT_NEAR(t->cont->transform()->position().x, -1, 1e-4) << "the card moved to the client's spot";
    EXPECT_TRUE(foods["A"]->touchesEnabled);
  }
}

TEST_F(ServingTest, APlateIsJudgedAndPaidByHowManyItemsMatch) {
  // The order is always A, B, C here. A, B, B matches in the first two places, so it pays 5 / 2 =
  // 2 coins and 3 / 2 = 1 exp in whole numbers. C, B, A matches only in the middle.
  struct Case { const char* name; std::vector<const char*> taps; int outcome, coins, exp; };
  const Case cases[] = {
      {"the same stack: perfect", {"A", "B", "C"}, Template48::PERFECT_ORDER, 5, 3},
      {"two of three in place: good, half pay rounded down", {"A", "B", "B"}, Template48::GOOD_ORDER, 2, 1},
      {"one of three in place: wrong, nothing", {"C", "B", "A"}, Template48::WRONG_ORDER, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template48* t = Build({});
    // No confirming tap is needed: the third item makes the plate as long as the order, and that
    // starts the judging.
    for (const char* f : c.taps) TapFood(f);
    Frames(2);
    EXPECT_EQ(t->lastOutcome, c.outcome);
    EXPECT_EQ(rewards->coins, c.coins);
    EXPECT_EQ(rewards->exp, c.exp);
    EXPECT_TRUE(t->orderFoods.empty());
    EXPECT_TRUE(t->spawnedFoods.empty());
    EXPECT_FALSE(foods["A"]->touchesEnabled) << "off while the client leaves";
    if (c.coins) {
      ASSERT_FALSE(rewards->coinStarts.empty());
      EXPECT_NEAR(rewards->coinStarts[0].x, 2, 1e-4) << "coins fly from the food target";
    }
    // The scene ends once the only client has left.
    Frames(3);
    EXPECT_EQ(t->clientServed, 1);
    EXPECT_NE(t->state, Template::STAT_ENABLED);
  }
}

TEST_F(ServingTest, MatchingRulesWithAndWithoutStacking) {
  struct Case { const char* name; bool stacking; std::vector<int> order, plate; int outcome; };
  // In the first case both A's of the order find the single A on the plate, so one plate item can
  // match twice. Two matches are good for an order of three but wrong for an order of four: half
  // is not enough.
  const Case cases[] = {
      {"without stacking [A, A] against [A, B]: both match A, perfect", false, {1, 1}, {1, 2}, Template48::PERFECT_ORDER},
      {"order of 3, two matches: good", true, {1, 2, 3}, {1, 2, 2}, Template48::GOOD_ORDER},
      {"order of 4, two matches: wrong", true, {1, 2, 2, 3}, {1, 2, 3, 1}, Template48::WRONG_ORDER},
      {"without stacking the place does not count", false, {1, 2, 3}, {3, 2, 1}, Template48::PERFECT_ORDER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template48* t = Build({.stacking = c.stacking});
    // Takes away the drawn order, so that the lists below can be filled by hand.
    t->DestroyOrder();
    auto make = [&](const std::vector<int>& ids, std::vector<kiln::Ref<PlayObj>>& into) {
      into.clear();
      // The items carry nothing but an imgID, which is enough for the comparison.
      for (int id : ids) into.emplace_back(Obj("item", [&](PlayObj& p) { p.imgID = id; }));
    };
    make(c.order, t->orderFoods);
    make(c.plate, t->spawnedFoods);
    // Called directly, since no tap filled this plate.
    t->GiveCoinsForFood();
    EXPECT_EQ(t->lastOutcome, c.outcome);
  }
}

TEST_F(ServingTest, MoneyPilesPayOncePerPileAndHoldTheNextClient) {
  struct Case { const char* name; std::vector<const char*> taps; int shown, perPile; };
  const Case cases[] = {
      {"perfect: all three piles, each giveCoins", {"A", "B", "C"}, 3, 5},
      {"good: only the first pile, half pay", {"A", "B", "B"}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two clients, so the scene goes on after the first one and the wait for the money can be
    // seen.
    Template48* t = Build({.clients = 2, .piles = 3});
    for (const char* f : c.taps) TapFood(f);
    Frames(3);
    EXPECT_EQ(t->state, Template48::STAT_COLLECTING_MONEY);
    EXPECT_EQ(rewards->coins, 0) << "nothing paid before a pile is tapped";
    int shown = 0;
    for (Template48Money* m : piles) shown += m->gameObject()->activeSelf();
    EXPECT_EQ(shown, c.shown);
    // Enough frames for a next client to come if the waiting piles did not hold it back.
    Frames(10);
    EXPECT_EQ(t->clientServed, 1);
    EXPECT_TRUE(t->orderFoods.empty()) << "no new client while money waits";
    for (int i = 0; i < c.shown; ++i) {
      kiln::Vector3 p = piles[i]->transform()->position();
      TapAt(p.x, p.y);
      EXPECT_EQ(rewards->coins, c.perPile * (i + 1));
      // Calls the handler itself, so the second click reaches the pile whatever its state on
      // screen.
      piles[i]->playObj->OnPointerClick();  // a second tap on a collected pile pays nothing
      EXPECT_EQ(rewards->coins, c.perPile * (i + 1));
    }
    // Collecting the last shown pile returns the scene to STAT_ENABLED, and these frames let the
    // next client come and order.
    Frames(4);
    EXPECT_EQ(t->state, Template::STAT_ENABLED);
    EXPECT_EQ(t->orderFoods.size(), 3u) << "the next client's order";
  }
}

TEST_F(ServingTest, NoClientsToServeEndsAtOnce) {
  // The end already comes within the frames that Build runs, before any order is drawn.
  Template48* t = Build({.clients = 0});
  EXPECT_NE(t->state, Template::STAT_ENABLED);
  EXPECT_TRUE(t->orderFoods.empty());
}

TEST_F(ServingTest, TheLastOfSeveralClientsEndsTheScene) {
  Template48* t = Build({.clients = 2});
  for (const char* f : {"A", "B", "C"}) TapFood(f);
  // Six frames are enough for the first client to leave and the second to come and order, as no
  // animation plays here.
  Frames(6);
  EXPECT_EQ(t->clientServed, 1);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  ASSERT_EQ(t->orderFoods.size(), 3u);
  for (const char* f : {"A", "B", "C"}) TapFood(f);
  Frames(6);
  EXPECT_EQ(t->clientServed, 2);
  // Two perfect orders at giveCoins 5 each.
  EXPECT_EQ(rewards->coins, 10);
  EXPECT_NE(t->state, Template::STAT_ENABLED);
}

TEST_F(ServingTest, DraggedCopiesAreThrownAwayHandedToTheClientOrFlyToThePlate) {
  // For the longer orders plate counts the A tapped beforehand: 1 if the dragged B is thrown away,
  // 2 if it lands. In the judged row plate is not checked, since the order is over by then.
  struct Case { const char* name; int items; float x, y; size_t plate; bool judged; };
  const Case cases[] = {
      {"dropped on the clear button: gone, plate unchanged", 3, 3.5f, -3, 1, false},
      {"dropped on the client of a one-item order: served at once", 1, -3, 2, 0, true},
      {"dropped on the client of a longer order: flies to the plate", 3, -3, 2, 2, false},
      {"dropped anywhere else: flies to the plate", 3, 0, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template48* t = Build({.minItems = c.items, .maxItems = c.items});
    if (c.items > 1) TapFood("A");
    ASSERT_EQ(t->spawnedFoods.size(), c.items > 1 ? 1u : 0u);
    // The one-item order asks for A, so A itself is dragged; otherwise B follows the A on the
    // plate.
    DragFood(c.items > 1 ? "B" : "A", c.x, c.y);
    Frames(40);  // a flight lands
    if (c.judged) {
      EXPECT_EQ(t->lastOutcome, Template48::PERFECT_ORDER);
      // Zero also means that the order's own item went with the judging.
      EXPECT_EQ(Copies(), 0u) << "the served copy is destroyed at once, without a fade";
    } else {
      EXPECT_EQ(t->spawnedFoods.size(), c.plate);
      EXPECT_EQ(foods["B"]->spawnedFood.get(), nullptr);
    }
  }
}

TEST_F(ServingTest, PlateItemsGoToTheBinOrFlyBack) {
  // grab is the index in spawnedFoods, with 0 the lower item and 1 the top one; left is how many
  // items remain on the plate.
  struct Case { const char* name; int grab; bool toBin; size_t left; };
  const Case cases[] = {
      {"the top item into the bin", 1, true, 1},
      {"a lower item drags the whole plate into the bin", 0, true, 0},
      {"the top item released elsewhere flies back", 1, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template48* t = Build({.bin = true});
    // Only two items go on the plate: a third would complete the order of three, and the plate
    // would be judged and emptied.
    TapFood("A");
    DragFood("B", 0, 0);  // the second item reaches the plate by a drag
    Frames(40);
    ASSERT_EQ(t->spawnedFoods.size(), 2u);
    PlayObj* item = t->spawnedFoods[c.grab].get();
    kiln::Vector3 rest = item->transform()->position();
    kiln::Vector3 other = t->spawnedFoods[1 - c.grab]->transform()->position();
    // Grab a point of the item that the other one does not cover.
    float gy = c.grab == 1 ? rest.y + 0.15f : rest.y - 0.15f;
    (void)other;
    // The point stays inside the item, 0.3 of the half width 0.5 and 0.15 of the half height 0.2.
    // The button is kept down so that the bin can be checked during the drag.
    Drag(rest.x + 0.3f, gy, c.toBin ? 3.5f : 0, c.toBin ? 1 : 0, false);
    EXPECT_TRUE(bin->gameObject()->activeSelf()) << "the bin shows while a plate item is dragged";
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(Screen(c.toBin ? 3.5f : 0, c.toBin ? 1 : 0)));
    Frames(40);
    // Destroyed items may leave empty references in the list; they are dropped so that the size
    // counts living items only.
    std::erase_if(t->spawnedFoods, [](const kiln::Ref<PlayObj>& p) { return !p; });
    EXPECT_EQ(t->spawnedFoods.size(), c.left);
    // Only in this case does the item still exist, so its position may be read.
    if (!c.toBin) {
      kiln::Vector3 now = item->transform()->position();
      EXPECT_NEAR(now.x, rest.x, 0.02f);
      EXPECT_NEAR(now.y, rest.y, 0.02f);
    }
  }
}

TEST_F(ServingTest, ASwitchedOffFoodBlinksAndMakesNothing) {
  Template48* t = Build({.maxItems = 3, .stacking = false, .bottomRule = true});
  ASSERT_FALSE(foods["B"]->touchesEnabled) << "an empty plate takes only bottom foods";
  // The tap still reaches the food, which answers with a blink instead of a copy.
  TapFood("B");
  EXPECT_EQ(Copies(), 3u) << "the order's three items only";
  EXPECT_NE(foods["B"]->spriteRenderer->color.g, 1.f) << "blinking";
  // One second is enough for the blink to end and the colour to return to white.
  Frames(60);
  EXPECT_EQ(foods["B"]->spriteRenderer->color.g, 1.f);
  // The bottom food now lies on the plate, so the rule no longer holds the others back.
  TapFood("A");
  EXPECT_TRUE(foods["B"]->touchesEnabled);
  clear->OnPointerClick();  // the clear button empties the plate: the rule again
  EXPECT_TRUE(t->spawnedFoods.empty());
  EXPECT_FALSE(foods["B"]->touchesEnabled);
}

TEST_F(ServingTest, ACopyThatLandsAfterTheOrderWasJudgedIsDestroyed) {
  Template48* t = Build({.minItems = 1, .maxItems = 1});
  // The point (-2, 2) lies outside the client's box, which ends at x -2.5. The copy therefore
  // flies to the plate instead of being served to this one-item order.
  DragFood("A", -2, 2, false);
  // The order is judged while the copy flies (another plate item fills it).
  kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(Screen(-2, 2)));
  Frame();
  ASSERT_TRUE(foods["A"]->flying);
  // These two calls switch the foods off and judge the order while the copy is in the air, so its
  // landing finds no order to join.
  t->DisableFoods(false);
  t->GiveCoinsForFood();
  Frames(60);
  EXPECT_EQ(foods["A"]->spawnedFood.get(), nullptr);
  EXPECT_EQ(Copies(), 0u);
  EXPECT_TRUE(t->spawnedFoods.empty());
  EXPECT_FALSE(foods["A"]->touchesEnabled) << "the landing does not switch the food back on";
}

TEST_F(ServingTest, AHeldCopyGoesWhenTheFoodsSwitchOff) {
  Template48* t = Build({});
  DragFood("A", 0, 0, false);
  ASSERT_NE(foods["A"]->spawnedFood.get(), nullptr);
  // Comes while the pointer still holds the copy. The release queued next must not put it on the
  // plate.
  t->DisableFoods(false);
  kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(Screen(0, 0)));
  Frames(2);
  EXPECT_EQ(foods["A"]->spawnedFood.get(), nullptr);
  EXPECT_EQ(Copies(), 3u) << "the order's items only";
  EXPECT_TRUE(t->spawnedFoods.empty());
}

TEST_F(ServingTest, AClientAnimationThatNeverEndsStopsTheWaitAfterTenSeconds) {
  // Build returns after the client's entry is over, too late to make that entry hang. The scene is
  // therefore made again by hand below, with the slot set to playing before the template starts.
  Template48* t = Build({.clientSlots = true});
  // Restart with a START slot that reports playing for ever.
  kiln::PlayerLoop::ResetAll();
  // Cleared so that the message checked at the end comes from the second scene.
  log.clear();
  Options o;
  o.clientSlots = true;
  kiln::Random::InitState(5);
  t = nullptr;
  MainCamera();
  rewards = FakeRewards::Make();
  kiln::GameObject* tg = kiln::GameObject::Create("food_target");
  auto* target = tg->AddComponent<Template48FoodTarget>();
  PlayObj* a = Obj("A", [&](PlayObj& p) {
    p.imgID = 1;
    p.GetComponent<kiln::SpriteRenderer>()->sprite = Solid(100, 40);
    p.gameObject()->AddComponent<Template48Food>()->foodTarget.reset(target);
  });
  (void)a;
  PlayObj* c = Obj("client", [&](PlayObj& p) { p.gameObject()->AddComponent<Template48Client>(); }, true);
  // START stays in this list for the rest of the test, so the client reports its entry as playing
  // on every frame.
  c->GetComponent<RecordingSlots>()->playing = {PlayObj::START};
  kiln::GameObject* go = kiln::Camera::main()->gameObject();
  go->SetActive(false);
  t = go->AddComponent<Template48>();
  go->SetActive(true);
  Frames(5 * 60);
  EXPECT_TRUE(t->orderFoods.empty()) << "still waiting at 5 s";
  // Together 11 s, one more than the cap. The scene gives up the wait but goes on, so the order
  // still comes.
  Frames(6 * 60);
  EXPECT_EQ(t->orderFoods.size(), 1u) << "the order came after the cap";
  EXPECT_TRUE(Logged("still plays after 10 s"));
}

TEST_F(ServingTest, TheOrderWaitsForTheWholeEntryOfTheClient) {
  // A long entry whose completed share may read the same on two frames (a slow or delayed
  // start): the wait lasts while the slot plays.
  Template48* t = Build({.clients = 2, .clientSlots = true});
  ASSERT_EQ(t->orderFoods.size(), 3u) << "nothing played: the first order came at once";
  // Set only after the first client has ordered, so it holds up the entry of the second one alone.
  client->GetComponent<RecordingSlots>()->playing = {PlayObj::START};
  for (const char* f : {"A", "B", "C"}) TapFood(f);
  // Two seconds are well under the 10 s cap, so the wait cannot have been cut short.
  Frames(2 * 60);
  EXPECT_EQ(t->clientServed, 1);
  EXPECT_TRUE(t->orderFoods.empty()) << "the second entry still plays";
  client->GetComponent<RecordingSlots>()->playing.clear();
  Frames(3);
  EXPECT_EQ(t->orderFoods.size(), 3u);
}

TEST_F(ServingTest, AClientSwitchedOffMidOrderIsStillCountedAsServed) {
  Template48* t = Build({.clients = 2, .clientSlots = true});
  // The client's leaving now never finishes by itself.
  client->GetComponent<RecordingSlots>()->playing = {PlayObj::END};
  for (const char* f : {"A", "B", "C"}) TapFood(f);
  Frame();
  client->gameObject()->SetActive(false);  // the END wait sees a switched-off client
  // Five frames are far from the 10 s cap, so it is the switching off that ends the wait.
  Frames(5);
  EXPECT_EQ(t->clientServed, 1);
  EXPECT_TRUE(Logged("is switched off"));
}

}  // namespace
}  // namespace TemplatesTest
