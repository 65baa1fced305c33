// The bars container's row and the countdown.
#include "scene/bars_container.h"
#include "scene/timer.h"
#include "tests/progression/progression_fixture.h"

namespace ProgressionTest {
namespace {

using Vellum::BarsContainer;
using Vellum::Timer;

class HudTest : public Test {};

// The text object is parented to the timer, so destroying the timer's object takes the text with
// it, and it is linked by hand because the tests read what is shown through t->text.
Timer* Countdown() {
  kiln::GameObject* go = kiln::GameObject::Create("timer");
  auto* t = go->AddComponent<Timer>();
  kiln::GameObject* text = kiln::GameObject::Create(Timer::CURRENT_TIME_OBJECT);
  text->transform()->SetParent(go->transform(), false);
  t->text.reset(text->AddComponent<kiln::TextMesh>());
  return t;
}

// The state is a bit set of the enabled bars: coins 1, level 2, timer 4. It ignores whether a bar
// exists in the scene, so coins and level enabled with the coin bar missing still give 3, while
// the level bar alone is centred at 0.
TEST_F(HudTest, BarLayout) {
  struct Case {
    bool coins, level, timer;      // enabled
    bool hasCoins, hasLevel, hasTimer;  // present in the scene
    std::vector<float> xs;         // coins, level, timer as present and enabled
    int32_t state;
  };
  const Case cases[] = {
      {true, false, false, true, true, true, {0}, 1},
      {true, true, false, true, true, true, {-0.8f, 0.8f}, 3},
      {true, true, true, true, true, true, {-1.2f, 0.4f, 2.0f}, 7},
      {true, true, false, false, true, true, {0}, 3},       // coins enabled but missing
      {true, true, true, false, true, false, {0}, 7},       // only the level bar stands
      {false, false, false, true, true, true, {}, 0},
  };
  for (const Case& c : cases) {
    kiln::Component* coins = c.hasCoins ? static_cast<kiln::Component*>(Coins()) : nullptr;
    kiln::Component* level = c.hasLevel ? static_cast<kiln::Component*>(Level()) : nullptr;
    kiln::Component* timer = c.hasTimer ? static_cast<kiln::Component*>(Countdown()) : nullptr;
    Settings s;
    s.coins = c.coins;
    s.level = c.level;
    s.timer = c.timer;
    // The bars must exist before the manager is activated: the container is looked up right after
    // this call with no frame in between, so the row has to be laid out during the activation.
    Manager(s);
    BarsContainer* bars = kiln::FindObjectOfType<BarsContainer>();
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->gameObject()->name, "Systems Container");
    EXPECT_EQ(bars->state, c.state);
    EXPECT_EQ(bars->transform()->position(), kiln::Vector3(0, 3.5f, -9.01f));
    std::vector<float> xs;
    // A bar that exists but is disabled must not be a child of the container, so it adds no
    // position here.
    for (kiln::Component* bar : {coins, level, timer})
      if (bar && bar->transform()->parent() == bars->transform()) xs.push_back(bar->transform()->localPosition().x);
    ASSERT_EQ(xs.size(), c.xs.size()) << c.state;
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-5f);
    kiln::PlayerLoop::ResetAll();
    Vellum::GameManager::ResetStatics();
    cam = MainCamera();
  }
}

TEST_F(HudTest, CountdownTextFollowsRealTime) {
  EXPECT_EQ(Timer::Format(30), "30");
  EXPECT_EQ(Timer::Format(2.5f), "2.5");
  EXPECT_EQ(Timer::Format(0.5f), "0.5");
  struct Case {
    float seconds;
    std::vector<std::string> shown;
    float end;
  };
  // One unit is taken off per second, so 2.5 runs 1.5, 0.5, -0.5 and ends below zero rather than
  // being clamped.
  const Case cases[] = {{3, {"3", "2", "1"}, 0}, {2.5f, {"2.5", "1.5", "0.5"}, -0.5f}};
  for (const Case& c : cases) {
    Timer* t = Countdown();
    t->restartSceneOnTimerEnd = true;
    int timeOuts = 0;
    t->onTimeOut.AddListener([&] { ++timeOuts; });
    kiln::Time::SetTimeScale(0);  // real time runs on
    t->AddTime(c.seconds);
    std::vector<std::string> shown;
    // The text is read before each step and the loop stops at the time-out, so the final value
    // never enters the list. The limit of 240 frames is four seconds, one more than either case
    // needs.
    for (int i = 0; i < 60 * 4 && timeOuts == 0; ++i) {
      if (shown.empty() || shown.back() != t->text->text) shown.push_back(t->text->text);
      Step();
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_FLOAT_EQ(t->currentTime, c.end);
    kiln::Time::SetTimeScale(1);
    kiln::DestroyImmediate(t->gameObject());
  }
}

TEST_F(HudTest, TwoCountdownsCountTwiceAsFastButTimeOutOnce) {
  Timer* t = Countdown();
  t->restartSceneOnTimerEnd = true;
  int timeOuts = 0;
  t->onTimeOut.AddListener([&] { ++timeOuts; });
  t->AddTime(6);
  // The second call does not make the time 12: it stays 6 and a second countdown runs beside the
  // first. Together they take 2 per second, so 6 becomes 4 after the first second.
  t->AddTime(6);
  Seconds(1.05f);
  EXPECT_FLOAT_EQ(t->currentTime, 4);
  // Zero is reached after three seconds; running on to about four gives the other countdown time
  // to show a wrong second time-out.
  Seconds(3);
  EXPECT_EQ(timeOuts, 1);
}

}  // namespace
}  // namespace ProgressionTest
