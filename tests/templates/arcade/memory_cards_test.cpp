// The memory-card scene: the board layout and card size, the seeded shuffle, pairs and their
// pay, the turn back of an unequal pair (held by a pause), refused taps and the win.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/texture2d.h"
#include "engine/routine/time.h"
#include "templates/arcade/memory_cards/template27.h"
#include "templates/arcade/memory_cards/template27_card.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::PlayObj;
using Vellum::Template;
using Vellum::Template27;
using Vellum::Template27Card;

// A sprite over a whole texture of its own, so two calls never give the same picture. At 100
// pixels to the unit, Face(100, 100) is 1 x 1 and Face(200, 100) is 2 wide and 1 high.
std::shared_ptr<kiln::Sprite> Face(int w, int h) {
  return kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(w, h), {0, 0, float(w), float(h)});
}

class MemoryCardsTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    back = Face(100, 100);
  }
  void TearDown() override {
    // The time scale is global: a test that ends while paused would otherwise leave the next one
    // standing still.
    kiln::Time::SetTimeScale(1);
    ObjectsTest::TearDown();
  }
  // `pairs` pairs of cards (fronts 1 x 1 unless given) on a rows x columns board.
  Template27* Build(int rows, int columns, int pairs, std::shared_ptr<kiln::Sprite> shape = nullptr, float scale = 1) {
    // Build may run several times in one test, so it first drops the objects of the previous
    // board. Card pointers kept from an earlier Build are of no use after this.
    kiln::PlayerLoop::ResetAll();
    MainCamera();
    rewards = FakeRewards::Make();
    fronts.clear();
    all.clear();
    // One sprite per pair. `shape` replaces the front of the first pair only.
    for (int i = 0; i < pairs; ++i) fronts.push_back(shape && i == 0 ? shape : Face(100, 100));
    kiln::GameObject* go = kiln::Camera::main()->gameObject();
    // The object is inactive while the template is added and filled, so the template wakes only at
    // SetActive(true) below, with its rows, columns and cards in place.
    go->SetActive(false);
    auto* t = go->AddComponent<Template27>();
    t->rows = rows;
    t->columns = columns;
    for (int i = 0; i < 2 * pairs; ++i) {
      PlayObj* p = Obj("card" + std::to_string(i), [&](PlayObj& p) {
        p.m_scale = {scale, scale, 1};
        p.transform()->set_localScale({scale, scale, 1});
        auto* c = p.gameObject()->AddComponent<Template27Card>();
        // Integer division pairs neighbours: cards 0 and 1 share front 0, cards 2 and 3 share
        // front 1.
        c->front = fronts[i / 2];
        c->back = back;
      }, true);
      // `all` keeps the making order, while the template shuffles `cards` and takes found pairs
      // out of it. Tests pick cards through `all` to know which ones match.
      all.push_back(p->GetComponent<Template27Card>());
      t->cards.emplace_back(all.back());
    }
    go->SetActive(true);
    // The first frame deals the board: the tests read positions and the shuffled order straight
    // after Build.
    Frame();
    return t;
  }
  // World to screen: 100 pixels per unit around the centre (512, 384), y upwards. The card at
  // (-1.95, 1.95) is tapped at (317, 579).
  static kiln::Vector2 Screen(kiln::Vector3 w) { return {512 + 100 * w.x, 384 + 100 * w.y}; }
  // Press and release go in separate frames, so each tap also moves the game on by two frames. The
  // frame counts in the tests come on top of these.
  void Tap(Template27Card* c) {
    kiln::Vector2 s = Screen(c->transform()->position());
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(s));
    Frame();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(s));
    Frame();
  }
  // Compares sprite objects, so it follows a front that a test replaces after Build. A card still
  // showing its back gives false.
  bool FaceUp(Template27Card* c) const { return c->spriteRenderer->sprite == c->front; }
  std::shared_ptr<kiln::Sprite> back;
  std::vector<std::shared_ptr<kiln::Sprite>> fronts;
  std::vector<Template27Card*> all;  // in making order: all[2k] and all[2k + 1] are a pair
  // Made anew by every Build, so each case counts its pay from zero.
  FakeRewards* rewards = nullptr;
};

TEST_F(MemoryCardsTest, CardsFillTheBoardRowByRowFromTheTopLeft) {
  struct Case { int rows, columns; std::vector<kiln::Vector2> centres; };
  // The centres are the middles of equal cells on a 5.2 x 5.2 board. Four columns give a step of
  // 1.3, so the outer centres lie at 1.5 x 1.3 = 1.95; two rows give a step of 2.6 and centres at
  // 1.3 and -1.3.
  const Case cases[] = {
      {4, 4, {{-1.95f, 1.95f}, {-0.65f, 1.95f}, {0.65f, 1.95f}, {1.95f, 1.95f}, {-1.95f, 0.65f}}},
      {2, 4, {{-1.95f, 1.3f}, {-0.65f, 1.3f}, {0.65f, 1.3f}, {1.95f, 1.3f}, {-1.95f, -1.3f}, {1.95f, -1.3f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    Template27* t = Build(c.rows, c.columns, c.rows * c.columns / 2);
    for (size_t i = 0; i < c.centres.size(); ++i) {
      // The first five centres belong to cards 0 to 4. The sixth one of the 2 x 4 case is for the
      // last card, index 2 * 4 - 1 = 7.
      size_t at = i < 5 || c.rows == 4 ? i : c.rows * c.columns - 1;
      kiln::Vector3 p = t->cards[at]->transform()->position();
      EXPECT_NEAR(p.x, c.centres[i].x, 1e-4) << at;
      EXPECT_NEAR(p.y, c.centres[i].y, 1e-4) << at;
      // The PlayObj's stored position has to agree with the transform, not just the place on the
      // screen.
      EXPECT_NEAR(t->cards[at]->playObj->m_position.x, c.centres[i].x, 1e-4);
    }
    kiln::Vector3 last = t->cards.back()->transform()->position();
    EXPECT_NEAR(last.x, 1.95f, 1e-4);
  }
}

TEST_F(MemoryCardsTest, CardsShrinkToFitButNeverGrow) {
  struct Case { const char* name; int fw, fh; float scale; int rows, columns; float size; };
  // A card plus a gap of 0.1 must fit its share of 5.2. For the 2-wide front, (0.1 + 2) * 4 = 8.4
  // is 3.2 too much, 0.8 per card, which is 0.4 of its width: size 0.6. For the 3-high front, 6.2
  // is 1 too much, 0.5 per card, a sixth of its height: size about 0.833.
  const Case cases[] = {
      {"2 x 1 front, 4 columns: shrunk to 1.2 wide", 200, 100, 1, 2, 4, 0.6f},
      {"a front that fits keeps its scale", 100, 100, 0.8f, 2, 2, 0.8f},
      {"a tall front is measured along the rows", 100, 300, 1, 2, 2, (1 - ((0.1f + 3) * 2 - 5.2f) / 2 / 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kiln::PlayerLoop::ResetAll();
    MainCamera();
    auto* t = kiln::Camera::main()->gameObject()->AddComponent<Template27>();
    t->rows = c.rows;
    t->columns = c.columns;
    PlayObj* p = Obj("card", [&](PlayObj& p) {
      p.transform()->set_localScale({c.scale, c.scale, 1});
      p.gameObject()->AddComponent<Template27Card>()->front = Face(c.fw, c.fh);
    });
    // CheckCardSize is called directly and no frame is run, so a single card is enough although
    // the board has room for 4 or 8.
    t->cards = {kiln::Ref<Template27Card>(p->GetComponent<Template27Card>())};
    t->CheckCardSize();
    EXPECT_NEAR(t->cardSize, c.size, 1e-4);
  }
}

TEST_F(MemoryCardsTest, TheShuffleRepeatsWithTheSeed) {
  // The seed is set before Build because the shuffle happens inside it. The result lists
  // making-order indices, since the card objects themselves differ from one Build to the next.
  auto order = [&](uint32_t seed) {
    kiln::Random::InitState(seed);
    Template27* t = Build(2, 4, 4);
    std::vector<int> o;
    for (const auto& c : t->cards)
      for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == c.get()) o.push_back(static_cast<int>(i));
    return o;
  };
  std::vector<int> a = order(11);
  EXPECT_EQ(a, order(11));
  std::vector<int> made{0, 1, 2, 3, 4, 5, 6, 7};
  // One seed could by chance leave the cards in making order, so it is enough that one of seeds 1
  // to 5 changes it.
  bool anyOther = false;
  for (uint32_t s = 1; s < 6; ++s) anyOther |= order(s) != made;
  EXPECT_TRUE(anyOther);
}

TEST_F(MemoryCardsTest, APairStaysOpenAndPaysAnUnequalPairTurnsBack) {
  // Each scene-file mention of a picture makes its own sprite object: a pair is one asset.
  enum Front { SAME, COPY, OTHER_PART };
  struct Case { const char* name; bool pair; Front front; };
  for (const Case& c : {Case{"a pair", true, SAME}, Case{"an unequal pair", false, SAME},
                        Case{"a pair of separate sprites of one picture", true, COPY},
                        Case{"another part of the same picture", false, OTHER_PART}}) {
    SCOPED_TRACE(c.name);
    Template27* t = Build(2, 2, 2);
    Template27Card* first = all[0];
    // OTHER_PART starts from a true pair, all[0] and all[1], and spoils it below by changing the
    // front. The plain unequal pair takes all[2], which has another texture.
    Template27Card* second = c.pair || c.front == OTHER_PART ? all[1] : all[2];
    const auto& f = first->front;
    // A new sprite object with the same texture and rectangle must still match, so comparing
    // pointers would not do.
    if (c.front == COPY) second->front = kiln::Sprite::Create(f->texture(), f->rect());
    // Same texture but a 50 x 50 rectangle: comparing textures alone would wrongly pay for this
    // one.
    if (c.front == OTHER_PART) second->front = kiln::Sprite::Create(f->texture(), {0, 0, 50, 50});
    Tap(first);
    // Long enough for the card to finish turning; only then is it the selected card.
    Frames(20);
    EXPECT_EQ(t->selectedCard.get(), first);
    EXPECT_EQ(t->cardsFlipped, 1);
    Tap(second);
    Frames(21);
    if (c.pair) {
      // The found pair leaves the list, 4 - 2 = 2, and the state stays enabled because one pair is
      // still to be found.
      EXPECT_EQ(t->cards.size(), 2u);
      EXPECT_EQ(t->cardsFlipped, 0);
      EXPECT_EQ(t->selectedCard.get(), nullptr);
      EXPECT_FALSE(first->canFlip);
      EXPECT_EQ(rewards->coins, 10);
      EXPECT_EQ(rewards->exp, 10);
      EXPECT_EQ(t->state, Template::STAT_ENABLED);
    } else {
      EXPECT_TRUE(FaceUp(second));
      // The count stays at 2 while the unequal cards lie open, and this is what blocks a third
      // card.
      EXPECT_EQ(t->cardsFlipped, 2);
      Tap(all[3]);  // a third card while two are counted: refused
      EXPECT_FALSE(FaceUp(all[3]));
      Frames(60);
      EXPECT_FALSE(FaceUp(first));
      EXPECT_FALSE(FaceUp(second));
      EXPECT_EQ(t->cardsFlipped, 0);
      EXPECT_EQ(rewards->coins, 0);
      EXPECT_EQ(t->cards.size(), 4u);
    }
  }
}

TEST_F(MemoryCardsTest, RefusedTapsKeepTheCount) {
  Template27* t = Build(2, 2, 2);
  Tap(all[0]);
  Tap(all[0]);  // still turning: ignored, the count stays 1
  EXPECT_EQ(t->cardsFlipped, 1);
  Frames(20);
  EXPECT_EQ(t->selectedCard.get(), all[0]);
  Tap(all[0]);  // the selected card: ignored
  EXPECT_EQ(t->cardsFlipped, 1);
  Tap(all[2]);
  // Tapped again while it turns: the count must stop at 2.
  Tap(all[2]);
  EXPECT_EQ(t->cardsFlipped, 2);
  Frames(20 + 31);  // turned up, compared, turned back
  EXPECT_EQ(t->cardsFlipped, 0);
  // The count is back at 0 before this wait; the extra frames let both cards finish turning to
  // their backs.
  Frames(20);
  EXPECT_FALSE(FaceUp(all[0]));
  EXPECT_FALSE(FaceUp(all[2]));
  Tap(all[0]);  // the board takes taps again
  EXPECT_EQ(t->cardsFlipped, 1);
}

TEST_F(MemoryCardsTest, APauseHoldsTheTurnBack) {
  Template27* t = Build(2, 2, 2);
  Tap(all[0]);
  Frames(20);
  Tap(all[2]);
  // Enough to turn the second card up but too short for the turn back, so the pause begins with
  // both cards open.
  Frames(20);
  kiln::Time::SetTimeScale(0);
  // Far longer than the turn back needs at normal speed, so the cards stay open only if the wait
  // runs on scaled time.
  Frames(120);
  EXPECT_TRUE(FaceUp(all[0]));
  EXPECT_TRUE(FaceUp(all[2]));
  kiln::Time::SetTimeScale(1);
  Frames(31 + 21);
  EXPECT_FALSE(FaceUp(all[0]));
  EXPECT_EQ(t->cardsFlipped, 0);
}

TEST_F(MemoryCardsTest, TheLastPairPaysAndWins) {
  Template27* t = Build(2, 2, 2);
  // Making order opens the two pairs one after the other, 0 with 1 and then 2 with 3, for 2 x 10
  // coins.
  for (int k : {0, 1, 2, 3}) {
    Tap(all[k]);
    Frames(20);
  }
  EXPECT_TRUE(t->cards.empty());
  EXPECT_EQ(rewards->coins, 20);
  EXPECT_EQ(rewards->exp, 20);
  EXPECT_NE(t->state, Template::STAT_ENABLED);
}

}  // namespace
}  // namespace TemplatesTest
