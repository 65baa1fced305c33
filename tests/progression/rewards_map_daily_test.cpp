// The progression scenes' rules one by one: the daily streak across days (missed days, the
// clock turned back, UTC midnights and daylight-saving changes), the coin tree's timing, the
// reward items' size, ads and filter, the reward reveal once per level-up, the map's scroll
// limits, fling, glide, followers, level locks and random branch, and the reward video's music.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "ads/ad_services.h"
#include "core/saved_data.h"
#include "engine/core/world.h"
#include "engine/platform/utc_date.h"
#include "engine/render/text_mesh.h"
#include "effects/animation_kinds.h"
#include "effects/scripted_animation_controller.h"
#include "progression/coin_tree_coin.h"
#include "progression/reward_item.h"
#include "engine/physics/box_collider2d.h"
#include "progression/template0.h"
#include "progression/template22.h"
#include "progression/template25.h"
#include "progression/template32.h"
#include "progression/template39.h"
#include "progression/template51.h"
#include "tests/progression/progression_fixture.h"

namespace ProgressionTest {
namespace {

using Quorvik::SavedData;
using kiln::UtcDate;
using TP = std::chrono::system_clock::time_point;

// The date is built as days since 1970 in UTC, so the tests need no time zone and give the same
// result wherever they run. The sum in whole minutes converts to the clock's finer unit without
// loss.
TP Utc(int y, unsigned m, unsigned d, int h = 0, int mi = 0) {
  return std::chrono::sys_days(std::chrono::year(y) / m / d) + std::chrono::hours(h) + std::chrono::minutes(mi);
}

// NextStreak takes the streak and the next collecting day by reference and returns whether a
// reward is offered today. A next day still ahead offers nothing and leaves both values alone.
// Otherwise next becomes today + 1, and the streak grows by one, capped at 7, if next was today,
// or restarts at 1 if it was earlier: with days 3 and next 100, a visit on day 100 gives 4 and one
// on day 101 gives 1.
TEST(DailyStreak, OneStepPerVisit) {
  struct Case {
    const char* what;
    int days, next, today;
    bool offered;
    int daysAfter, nextAfter;
  } cases[] = {
      {"never collected", 0, 0, 100, true, 1, 101},
      {"the day after", 3, 100, 100, true, 4, 101},
      {"collected today already", 3, 101, 100, false, 3, 101},
      {"one day missed", 3, 100, 101, true, 1, 102},
      {"a week missed", 5, 100, 107, true, 1, 108},
      {"streak at 7 stays 7", 7, 100, 100, true, 7, 101},
      {"clock turned back a day", 2, 101, 99, false, 2, 101},
      {"clock turned back past a week", 2, 101, 90, false, 2, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int days = c.days, next = c.next;
    EXPECT_EQ(Quorvik::Template32::NextStreak(c.today, days, next), c.offered);
    EXPECT_EQ(days, c.daysAfter);
    EXPECT_EQ(next, c.nextAfter);
  }
}

// What counts is how many UTC midnights lie between two times, not how many hours: two minutes
// across midnight are one day apart, and almost 24 hours inside one date are zero.
TEST(UtcDates, DayNumbersAreUtcDays) {
  struct Case {
    const char* what;
    TP a, b;
    int64_t apart;
  } cases[] = {
      {"UTC midnight between two visits", Utc(2026, 3, 28, 23, 59), Utc(2026, 3, 29, 0, 1), 1},
      {"same UTC day, morning and night", Utc(2026, 3, 29, 0, 1), Utc(2026, 3, 29, 23, 59), 0},
      // Local clocks in Europe jump an hour on 2026-03-29 and back on 2026-10-25: a 23-hour and
      // a 25-hour local day are still one UTC day each.
      {"across the spring change", Utc(2026, 3, 28, 12), Utc(2026, 3, 29, 12), 1},
      {"across the autumn change", Utc(2026, 10, 24, 12), Utc(2026, 10, 25, 12), 1},
      {"the epoch", TP{}, Utc(1970, 1, 2), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UtcDate::DayNumber(c.b) - UtcDate::DayNumber(c.a), c.apart);
  }
  // The cases above compare differences, so this pins the origin: 56 years from 1970 are 56 * 365
  // = 20440 days, plus the 14 leap days of 1972 to 2024.
  EXPECT_EQ(UtcDate::DayNumber(Utc(2026, 1, 1)), 20454);
}

// ToBinary packs the ticks with a mark in the top two bits, and FromBinary has to take the mark
// off again. The mark makes the number negative, so its saved text starts with a minus sign that
// ParseBinary must accept.
TEST(UtcDates, BinaryValuesRoundTripAndBadTextReadsAsTheDefault) {
  TP t = Utc(2026, 6, 1, 8, 30);
  int64_t b = UtcDate::ToBinary(t);
  EXPECT_LT(b, 0) << "bit 63 set";
  // The cast to unsigned makes the shift bring in zeros; on the signed value the sign bit would be
  // copied down and give -2 instead of 2.
  EXPECT_EQ(static_cast<uint64_t>(b) >> 62, 2u) << "bit 62 clear";
  EXPECT_EQ(UtcDate::FromBinary(b), t);
  EXPECT_EQ(UtcDate::FromBinary(UtcDate::Ticks(t)), t) << "raw ticks without a kind read as UTC";
  // Both values stand for times beyond the clock's range, so the conversion has to stop at the
  // clock's limit rather than wrap round. The bounds are loose and do not depend on the exact
  // limit.
  EXPECT_LT(UtcDate::FromBinary(0), Utc(1900, 1, 1)) << "\"0\": the earliest time the clock keeps";
  EXPECT_GT(UtcDate::FromBinary(std::numeric_limits<int64_t>::max()), Utc(2080, 1, 1)) << "and the latest";
  // Nothing, letters, digits with a letter behind them, and 23 digits where int64 holds at most
  // 19: the whole text must be a number in range, or the default in the second argument comes
  // back.
  for (const char* bad : {"", "abc", "12x", "99999999999999999999999"}) EXPECT_EQ(UtcDate::ParseBinary(bad, 0), 0) << bad;
  EXPECT_EQ(UtcDate::ParseBinary(std::to_string(b)), b);
}

// The daily bonus scene itself: a card text that is not a whole number pays nothing.
class DailyBonusTest : public Test {};

TEST_F(DailyBonusTest, CollectingSavesTheStreakAndABadCardTextPaysNothing) {
  Manager({});
  Coins();
  for (const char* text : {"25", "lots"}) {
    SCOPED_TRACE(text);
    // Both passes must start as never collected. The first saves NextDay as tomorrow, so without
    // the deletes the second would find today's reward already taken.
    SavedData::DeleteKey("DaysInARow");
    SavedData::DeleteKey("NextDay");
    kiln::GameObject* card = kiln::GameObject::Create("rw1");
    card->AddComponent<kiln::SpriteRenderer>();
    card->AddComponent<Vellum::PlayObj>();
    kiln::GameObject::Create("collected")->transform()->SetParent(card->transform(), false);
    kiln::GameObject* t = kiln::GameObject::Create("reward_text");
    t->transform()->SetParent(card->transform(), false);
    t->AddComponent<kiln::TextMesh>()->text = text;
    auto* bonus = cam->gameObject()->AddComponent<Quorvik::Template32>();
    Step(2);
    EXPECT_EQ(bonus->daysInRow, 1);
    // The coin system outlives a pass, and the second starts with the 25 coins of the first, so
    // the payment is checked as a difference.
    int before = Quorvik::CoinSystem::instance()->currentCoins;
    bonus->OnCollectReward();
    EXPECT_EQ(SavedData::GetInt("DaysInARow"), 1);
    EXPECT_EQ(SavedData::GetInt("NextDay"), UtcDate::DayNumber(kiln::Time::Now()) + 1);
    ASSERT_NE(Quorvik::CoinSystem::instance(), nullptr);
    EXPECT_EQ(Quorvik::CoinSystem::instance()->currentCoins - before, std::string(text) == "25" ? 25 : 0);
    // Removed at once, so that the next pass does not meet a second rw1 card or a second
    // Template32 on the same camera.
    kiln::DestroyImmediate(bonus);
    kiln::DestroyImmediate(card);
  }
}

// The coin tree.

TEST(CoinTreeProgress, GrowsWithTheMinutesWaited) {
  // Progress is elapsed / wait held between 0 and 1: 10 of 20 minutes is 0.5, 25 of 20 stays at 1,
  // and a clock turned back (-5) gives 0. A wait of 0 counts as grown, even at 0 / 0, where a
  // plain division would give no number.
  struct Case {
    double elapsed;
    float wait, progress;
  } cases[] = {{0, 20, 0}, {10, 20, 0.5f}, {20, 20, 1}, {25, 20, 1}, {-5, 20, 0}, {3, 0, 1}, {0, 0, 1}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Quorvik::CoinTreeCoin::Progress(c.elapsed, c.wait), c.progress) << c.elapsed << "/" << c.wait;
}

class CoinTreeTest : public Test {
 protected:
  // A negative minutesAgo saves no harvest time at all, which is the state of a coin that was
  // never harvested.
  Quorvik::CoinTreeCoin* Coin(double minutesAgo) {
    kiln::GameObject* go = kiln::GameObject::Create("coin");
    // The object is switched on only after the wait, the bar and the saved harvest time are in
    // place, so the coin starts with all of them.
    go->SetActive(false);
    auto* sr = go->AddComponent<kiln::SpriteRenderer>();
    sr->sprite = kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(8, 8), {0, 0, 8, 8});
    // The sprite's name is part of the key of the saved harvest time: LastTime + tree_coin. With
    // another name here the time saved below would not be found.
    sr->sprite->name = "tree_coin";
    // The flying-off animation of the harvest (the growth restarts when it completes).
    auto* slots = go->AddComponent<Quorvik::ScriptedAnimations::ScriptedAnimationController>();
    slots->SetAnimation(Vellum::PlayObj::CLICK, Quorvik::ScriptedAnimations::AnimationKinds::Create("jump"));
    go->AddComponent<Vellum::PlayObj>();
    auto* c = go->AddComponent<Quorvik::CoinTreeCoin>();
    c->waitToComplete = 20;
    c->coinsToAdd = 5;
    kiln::GameObject* bar = kiln::GameObject::Create("bar");
    kiln::GameObject* fill = kiln::GameObject::Create("fill");
    fill->transform()->SetParent(bar->transform(), false);
    c->progressbarSprite.reset(fill->AddComponent<kiln::SpriteRenderer>());
    if (minutesAgo >= 0) {
      auto then = kiln::Time::Now() - std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double, std::ratio<60>>(minutesAgo));
      SavedData::SetString("LastTimetree_coin", std::to_string(UtcDate::ToBinary(then)));
    }
    go->SetActive(true);
    Step(2);
    return c;
  }
};

// With no saved time there is nothing to wait for, so the coin starts complete and the press pays
// its 5 coins. The same press writes the harvest time from which the next growth is counted.
TEST_F(CoinTreeTest, NeverHarvestedIsGrownAtOnceAndPays) {
  Manager({});
  Coins();
  Quorvik::CoinTreeCoin* c = Coin(-1);
  EXPECT_TRUE(c->completed);
  kiln::PointerEventData e;
  c->OnPointerDown(e);
  EXPECT_EQ(Quorvik::CoinSystem::instance()->currentCoins, 5);
  std::string saved = SavedData::GetString("LastTimetree_coin");
  auto gap = UtcDate::FromBinary(UtcDate::ParseBinary(saved)) - kiln::Time::Now();
  EXPECT_LT(std::chrono::abs(gap), std::chrono::microseconds(1)) << "the harvest time in UTC ticks";
}

// At 10 of 20 minutes the coin's scale and the bar's fill both stand at 0.5 and a press pays
// nothing. The tolerance of 0.01 equals 12 seconds of the 20 minutes, which leaves room for the
// frames since the start.
TEST_F(CoinTreeTest, HalfWayAtHalfTheWaitAndNoPayAtExactlyTheWait) {
  Manager({});
  Coins();
  Quorvik::CoinTreeCoin* half = Coin(10);
  EXPECT_FALSE(half->completed);
  EXPECT_NEAR(half->playObj->m_scale.x, 0.5f, 0.01f);
  EXPECT_NEAR(half->progressbarSprite->transform()->localScale().x, 0.5f, 0.01f);
  kiln::PointerEventData e;
  half->OnPointerDown(e);
  EXPECT_EQ(Quorvik::CoinSystem::instance()->currentCoins, 0);
  // Exactly the waiting time: grown, but a tap needs strictly more.
  half->timeToWaitFrom = kiln::Time::Now() - std::chrono::minutes(20);
  // No Step may come between setting the time and the press below: once the clock moves on, the
  // elapsed minutes exceed 20 and the exact boundary is no longer tested.
  EXPECT_FLOAT_EQ(Quorvik::CoinTreeCoin::Progress(half->ElapsedMinutes(), 20), 1);
  half->OnPointerDown(e);
  EXPECT_EQ(Quorvik::CoinSystem::instance()->currentCoins, 0);
}

// Reward items and the reward scene.

TEST(RewardItemSize, TheLargerHalfExtentDecides) {
  // Up to a larger half extent of 2 the item keeps scale 1. Above that the scale is 0.8 * 2 /
  // larger, which brings the larger half extent to 1.6: 2.5 gives 0.64 and 4 gives 0.4. At exactly
  // 2 nothing shrinks.
  struct Case {
    float ex, ey, scale;
  } cases[] = {{3, 1, 0.8f * 2 / 3}, {1.5f, 1.9f, 1}, {2, 2, 1}, {1, 2.5f, 0.64f}, {4, 4, 0.4f}};
  for (const Case& c : cases) EXPECT_NEAR(Quorvik::RewardItem::FittedScale(c.ex, c.ey), c.scale, 1e-5f) << c.ex << "," << c.ey;
}

class RewardItemTest : public Test {
 protected:
  Quorvik::RewardItem* Item() {
    // The item hangs under a parent because a paid item switches off that parent, which the last
    // check of the early-close test reads.
    kiln::GameObject* rays = kiln::GameObject::Create("rays");
    kiln::GameObject* go = kiln::GameObject::Create("coins_rewards");
    go->transform()->SetParent(rays->transform(), false);
    auto* r = go->AddComponent<Quorvik::RewardItem>();
    r->sceneLink = "watch_ad";
    r->coinsRewardValue = 40;
    return r;
  }
};

// With no ad to show, the release must leave the item ready for another tap instead of waiting for
// the end of an ad that did not start.
TEST_F(RewardItemTest, WithoutAnAdTheItemStaysEnabled) {
  AdsOnWithoutFill();
  Quorvik::RewardItem* r = Item();
  kiln::PointerEventData e;
  r->OnPointerUp(e);
  EXPECT_EQ(r->state, Quorvik::RewardItem::STAT_ENABLED);
}

TEST_F(RewardItemTest, AnAdClosedEarlyPaysNothingNowOrOnALaterAdOfAnotherFlow) {
  Manager({});
  Coins();
  // These ads run 0.2 seconds and end without completing, so the Seconds(1) further down outlasts
  // them.
  auto ads = Ads(false, 0.2f);
  Quorvik::RewardItem* r = Item();
  kiln::PointerEventData e;
  r->OnPointerUp(e);
  EXPECT_EQ(r->state, Quorvik::RewardItem::STAT_SHOWING_VIDEO_AD);
  Seconds(1);
  EXPECT_EQ(r->state, Quorvik::RewardItem::STAT_ENABLED) << "back to enabled once the ad ended";
  // Another flow's ad completes: this item is not paid by it.
  ads->completeAds = true;
  ASSERT_TRUE(Quorvik::AdServices::ShowAd(Quorvik::AdLocation::KEYWORD_REWARD_COINS, nullptr));
  Seconds(1);
  // Still 0: the item stopped waiting when its own ad was closed, so a completed ad that it did
  // not ask for must not reach it.
  EXPECT_EQ(Quorvik::CoinSystem::instance()->currentCoins, 0);
  // A completed ad of its own pays and hides the rays.
  r->OnPointerUp(e);
  Seconds(1);
  EXPECT_EQ(Quorvik::CoinSystem::instance()->currentCoins, 40);
  EXPECT_FALSE(r->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(RewardItemTest, FilterKeepsTheLevelsBetweenOldAndNewSixAtMost) {
  auto* t = cam->gameObject()->AddComponent<Quorvik::Template51>();
  // Replaces the list by new items in the order given. That order matters, because the limit of
  // six cuts the list from its end.
  auto make = [&](std::initializer_list<int> levels) {
    t->rewards.clear();
    for (int l : levels) {
      auto* r = kiln::GameObject::Create("r" + std::to_string(l))->AddComponent<Quorvik::RewardItem>();
      r->level = l;
      t->rewards.emplace_back(r);
    }
  };
  auto levels = [&] {
    std::vector<int> v;
    for (auto& r : t->rewards) v.push_back(r->level);
    return v;
  };
  make({6, 5, 3, 1});  // sorted highest first, as the scene sorts them
  // Going from level 2 to level 5, level 6 is still ahead and level 1 was passed before, so 5 and
  // 3 remain.
  t->FilterRewards(2, 5);
  EXPECT_EQ(levels(), (std::vector<int>{5, 3}));
  make({9, 8, 7, 6, 5, 4, 3, 2});
  // All eight lie between 0 and 9, so here the limit decides: the six at the front stay, and 3 and
  // 2 drop out.
  t->FilterRewards(0, 9);
  EXPECT_EQ(levels(), (std::vector<int>{9, 8, 7, 6, 5, 4}));
  // With the ad reward on, five stay and the coin reward is the sixth.
  Quorvik::AdServices::state = Quorvik::AdServices::STATE_ENABLED;
  Quorvik::AppConfig::has_data = true;
  Quorvik::AppConfig::settings.rewarded_ads_enabled = true;
  t->showVideoAd = true;
  kiln::GameObject* holder = kiln::GameObject::Create("holder");
  kiln::GameObject* coins = kiln::GameObject::Create("coins_rewards");
  coins->transform()->SetParent(holder->transform(), false);
  coins->AddComponent<Quorvik::RewardItem>();
  // No item is passed in, so the call has to find the coin item in the scene itself. The list
  // still holds six from above, and one of them must give way to it.
  t->AddVideoAdReward();
  ASSERT_EQ(t->rewards.size(), 6u);
  EXPECT_EQ(t->rewards.back()->gameObject(), coins);
  EXPECT_FALSE(holder->activeSelf());
  // has_data is shared by the whole test program and would still be set for the tests that run
  // after this one.
  Quorvik::AppConfig::has_data = false;
}

// The map.

class MapTest : public Test {
 protected:
  // The sprite has 25 pixels to a unit and a centred pivot, so 40.96 units are 1024 pixels
  // reaching 20.48 to either side of x = 0. The camera object is off while the map is added, so
  // that scrollable is set before the map starts.
  Quorvik::Template25* Map(float bgWidthUnits, bool scrollable = true) {
    kiln::GameObject* bg = kiln::GameObject::Create("bg");
    auto* sr = bg->AddComponent<kiln::SpriteRenderer>();
    sr->sprite = kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(static_cast<int>(bgWidthUnits * 25), 192),
                                      {0, 0, bgWidthUnits * 25, 192}, {0.5f, 0.5f}, 25);
    cam->gameObject()->SetActive(false);
    auto* map = cam->gameObject()->AddComponent<Quorvik::Template25>();
    map->scrollable = scrollable;
    cam->gameObject()->SetActive(true);
    Step();
    return map;
  }
};

// The clamp is half of what the background has beyond a view 10.24 units wide: (20.48 - 10.24) / 2
// = 5.12 and (40.96 - 10.24) / 2 = 15.36. A background just as wide as the view leaves 0, so the
// camera cannot move.
TEST_F(MapTest, TheClampKeepsTheViewOnTheBackground) {
  struct Case {
    float width, clamp;
  } cases[] = {{10.24f, 0}, {20.48f, 5.12f}, {40.96f, 15.36f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Quorvik::Template25* map = Map(c.width);
    EXPECT_NEAR(map->clamp, c.clamp, 0.01f);
    map->set_cameraX(100);
    map->ClampCameraPos();
    EXPECT_NEAR(map->cameraX(), c.clamp, 0.01f);
    map->set_cameraX(-100);
    map->ClampCameraPos();
    EXPECT_NEAR(map->cameraX(), -c.clamp, 0.01f);
    // The camera object is used again by the next case, and the old bg must be gone so that a
    // search by name finds the new one.
    kiln::DestroyImmediate(map);
    kiln::DestroyImmediate(kiln::GameObject::Find("bg"));
  }
}

TEST_F(MapTest, AFlingGlidesOnAndASlowReleaseDoesNot) {
  Quorvik::Template25* map = Map(40.96f);
  Seconds(6);  // the opening glide to the centre is over
  EXPECT_NEAR(map->cameraX(), 0, 0.1f);
  struct Case {
    const char* what;
    // One entry per frame, so the distance between entries is the pointer's speed. When the last
    // two are equal, the pointer stood still at the release and nothing is flung.
    std::vector<float> xs;  // pointer screen x per frame: down, moves, up
    // The camera moves against the pointer, 100 pixels to a unit: 800 to 600 gives +2. In a fling,
    // the release at 500 adds the glide of 2.75 but not its own 100 pixels, so the total is 4.75
    // and not 5.75.
    float moved;            // camera x after the glide
  } cases[] = {
      {"a slow release does not glide", {800, 700, 600, 600}, 2.0f},
      // The glide aims 2.75 past the camera of the release, before the release frame's own step.
      {"a fling to the left glides on to the right", {800, 700, 600, 500}, 2.0f + 2.75f},
      {"a fling to the right glides on to the left", {300, 400, 500, 600}, -2.0f - 2.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float start = map->cameraX();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown({c.xs[0], 300}));
    Step();
    // Only the entries between the first and the last are moves; the first is the press and the
    // last the release.
    for (size_t i = 1; i + 1 < c.xs.size(); ++i) {
      kiln::Input::QueueEvent(kiln::RawInputEvent::MouseMove({c.xs[i], 300}));
      Step();
    }
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp({c.xs.back(), 300}));
    Step();
    Seconds(6);
    EXPECT_NEAR(map->cameraX() - start, c.moved, 0.12f);
    // Back to the centre, so the next case starts as far from both clamps as this one.
    map->ScrollToPosition(0);
    Seconds(6);
  }
}

TEST_F(MapTest, ArrowGlidesLeaveTheFollowersFollowing) {
  kiln::GameObject* f = kiln::GameObject::Create("cloud");
  f->AddComponent<kiln::SpriteRenderer>();
  auto* follower = f->AddComponent<Vellum::PlayObj>();
  kiln::GameObject* bg = kiln::GameObject::Create("bg");
  auto* sr = bg->AddComponent<kiln::SpriteRenderer>();
  sr->sprite = kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(1024, 192), {0, 0, 1024, 192}, {0.5f, 0.5f}, 25);
  cam->gameObject()->SetActive(false);
  auto* map = cam->gameObject()->AddComponent<Quorvik::Template25>();
  map->cameraFollowers.emplace_back(follower);
  cam->gameObject()->SetActive(true);
  Seconds(6);
  float offset = follower->transform()->position().x - map->cameraX();
  map->ScrollToPosition(5);  // as an arrow does
  Seconds(1);
  // The second glide starts one second after the first, and the follower must keep its distance to
  // the camera through the change of direction.
  map->ScrollToPosition(-5);
  Seconds(6);
  EXPECT_NEAR(map->cameraX(), -5, 0.15f);
  EXPECT_NEAR(follower->transform()->position().x - map->cameraX(), offset, 0.05f) << "the follower kept up";
}

TEST_F(MapTest, LevelLocksDecideAtStart) {
  Manager({});
  Level();
  struct Case {
    // A lock stays while the level is below lockAt. Reaching it is enough to open: level 3 removes
    // a lock at 3.
    int level, lockAt;
    bool stays;
  } cases[] = {{2, 3, true}, {3, 3, false}, {4, 3, false}, {0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Quorvik::LevelUpSystem::instance()->currentLevel = c.level;
    kiln::GameObject* go = kiln::GameObject::Create("lock");
    go->SetActive(false);
    kiln::GameObject* text = kiln::GameObject::Create("number");
    text->transform()->SetParent(go->transform(), false);
    auto* mesh = text->AddComponent<kiln::TextMesh>();
    go->AddComponent<Quorvik::Template25LevelLock>()->levelToLock = c.lockAt;
    go->SetActive(true);
    // The start may destroy the lock, after which go must not be used. The Ref turns false in that
    // case, so it can be asked afterwards.
    kiln::Ref<kiln::GameObject> ref(go);
    Step(2);
    EXPECT_EQ(static_cast<bool>(ref), c.stays);
    if (c.stays) {
      EXPECT_EQ(mesh->text, std::to_string(c.lockAt));
      kiln::DestroyImmediate(go);
    }
  }
}

// The only entry carries a scene lock, so there is nothing to pick from. The call must then return
// false and log a warning, and the map must start as usual.
TEST_F(MapTest, ARandomBranchWithoutAnOpenEntryStaysAMap) {
  kiln::GameObject* go = kiln::GameObject::Create("entry");
  go->AddComponent<kiln::SpriteRenderer>();
  auto* entry = go->AddComponent<Vellum::PlayObj>();
  entry->sceneLink = "nowhere";
  kiln::GameObject* lock = kiln::GameObject::Create("scene_lock");
  entry->sceneLock.reset(lock);
  cam->gameObject()->SetActive(false);
  auto* map = cam->gameObject()->AddComponent<Quorvik::Template25>();
  map->randomBranch = true;
  cam->gameObject()->SetActive(true);
  Step(2);
  EXPECT_FALSE(map->LoadRandomBranch());
  bool logged = false;
  for (const std::string& w : warnings) logged |= w.find("LoadRandomBranch") != std::string::npos;
  EXPECT_TRUE(logged);
  EXPECT_NE(map->clamp, -1) << "the start went on";
}

// The reward video resumes the music after an ad that was closed early, too.
class RewardVideoTest : public Test {};

TEST_F(RewardVideoTest, TheMusicResumesWhetherOrNotTheAdCompleted) {
  for (bool complete : {true, false}) {
    SCOPED_TRACE(complete);
    Vellum::GameManager* gm = Manager({});
    Coins();
    auto ads = Ads(complete, 0.3f);
    auto* music = gm->gameObject()->AddComponent<kiln::AudioSource>();
    // One second of sound. With about 0.3 of the Seconds(1) below spent paused for the ad, some
    // 0.7 seconds are played, so the clip has not run out when isPlaying is checked again.
    music->set_clip(kiln::AudioClip::Create("music", std::vector<float>(44100, 0.1f), 1, 44100));
    music->Play();
    gm->soundtracks.emplace();
    gm->soundtracks->emplace_back(music);
    auto* video = cam->gameObject()->AddComponent<Quorvik::Template39>();
    video->soundtracks = {music->clip()};  // the scene's music: the manager keeps it playing
    Step(2);
    ASSERT_TRUE(gm->soundtracks && !gm->soundtracks->empty());
    // Taken again from the manager's list after the scene has started, so the checks follow the
    // source that the manager holds now.
    music = gm->soundtracks->front().get();
    ASSERT_NE(music, nullptr);
    int before = Quorvik::CoinSystem::instance()->currentCoins;
    video->ShowVideo();
    EXPECT_EQ(video->state, Quorvik::Template39::STAT_SHOWING_AD);
    EXPECT_FALSE(music->isPlaying()) << "paused for the ad";
    Seconds(1);
    EXPECT_EQ(video->state, Vellum::Template::STAT_ENABLED);
    EXPECT_TRUE(music->isPlaying()) << "playing again";
    EXPECT_EQ(Quorvik::CoinSystem::instance()->currentCoins - before, complete ? 200 : 0);
    kiln::DestroyImmediate(video);
    kiln::DestroyImmediate(Quorvik::CoinSystem::instance()->gameObject());
    kiln::DestroyImmediate(gm->gameObject());
    // The flag is shared by both passes and the first one completes its ad. It is cleared so that
    // the second, closed early, does not start with a result left over.
    Quorvik::AdServices::ad_completed = false;
  }
}

}  // namespace
}  // namespace ProgressionTest

namespace ProgressionTest {
namespace {

// The title and story scenes, and the reward scene's reveal.
class FrameScenesTest : public Test {
 protected:
  Vellum::PlayObj* Button(const char* name) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    go->AddComponent<kiln::SpriteRenderer>();
    go->AddComponent<kiln::BoxCollider2D>();
    return go->AddComponent<Vellum::PlayObj>();
  }
};

TEST_F(FrameScenesTest, AStoryWithoutTimeShowsItsNextButtonOnTheFirstFrame) {
  Vellum::PlayObj* next = Button("btn_next");
  cam->gameObject()->SetActive(false);
  auto* story = cam->gameObject()->AddComponent<Quorvik::Template22>();
  story->sceneTimer = 0;
  cam->gameObject()->SetActive(true);
  Step(2);
  EXPECT_TRUE(next->gameObject()->activeSelf());
  EXPECT_EQ(story->state, Vellum::Template::STAT_WAITING_NEXT);
}

TEST_F(FrameScenesTest, ASecondTapOnStartDoesNothing) {
  Button("btn_start");
  auto* title = cam->gameObject()->AddComponent<Quorvik::Template0>();
  Step(2);
  title->OnButtonStartClick();
  EXPECT_EQ(title->state, Vellum::Template::STAT_TIMEOUT);
  title->state = Vellum::Template::STAT_WAITING_NEXT;  // held so that nothing loads here
  // The state was moved away from STAT_TIMEOUT by hand, so a second tap that ran the start again
  // would show up as a changed state.
  title->OnButtonStartClick();
  EXPECT_EQ(title->state, Vellum::Template::STAT_WAITING_NEXT);
}

TEST_F(FrameScenesTest, TheRewardsAreRevealedOncePerVisit) {
  auto* t = cam->gameObject()->AddComponent<Quorvik::Template51>();
  // Two items of the same level, each under its own hidden parent: a shared level must not keep
  // either from being revealed.
  for (int l : {1, 1}) {
    kiln::GameObject* rays = kiln::GameObject::Create("rays");
    auto* r = kiln::GameObject::Create("r")->AddComponent<Quorvik::RewardItem>();
    r->level = l;
    r->transform()->SetParent(rays->transform(), false);
    rays->SetActive(false);
    t->rewards.emplace_back(r);
  }
  t->GiveReward();
  t->GiveReward();  // the bar's animations end again: no second reveal
  Seconds(3);
  // Two items and two calls of GiveReward: a second reveal would count past 2.
  EXPECT_EQ(t->revealed(), 2);
  for (auto& r : t->rewards) EXPECT_TRUE(r->transform()->parent()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace ProgressionTest
