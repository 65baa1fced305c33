// The parental gate on an overlay canvas, answered through scripted touches: the right, wrong
// and close paths, the numbers on the buttons, the panel's growth, and settings that give too
// few distinct sums for the buttons.
#include <algorithm>
#include <set>

#include "core/parental_gate.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/core/native/native_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::ParentalGate;
using Quorvik::ParentalGateButtonLock;

// Builds the gate's canvas in code and plays it through taps. The lock's three events append to
// `endings`, so a test can compare the exact list and thereby also prove that no other ending ran.
class ParentalGateTest : public NativeTest {
 protected:
  void SetUp() override {
    NativeTest::SetUp();
    // A fixed seed draws the same questions on every run, so a failure can be repeated.
    kiln::Random::InitState(7);
  }
  // Screen pixels of a canvas point (anchors in the middle of the 1024 x 768 screen).
  static kiln::Vector2 At(kiln::Vector2 p) { return {512 + p.x, 384 + p.y}; }
  // Both anchors sit at the parent's centre, so `pos` is the offset from there, the same
  // coordinates At() turns into pixels. A null parent leaves the object at the top level.
  static kiln::GameObject* Rect(const char* name, kiln::GameObject* parent, kiln::Vector2 pos, kiln::Vector2 size) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    auto* rt = go->AddComponent<kiln::RectTransform>();
    if (parent) rt->SetParent(parent->transform(), false);
    rt->set_anchorMin({0.5f, 0.5f});
    rt->set_anchorMax({0.5f, 0.5f});
    rt->set_anchoredPosition(pos);
    rt->set_sizeDelta(size);
    return go;
  }
  static kiln::Button* UiButton(const char* name, kiln::GameObject* parent, kiln::Vector2 pos) {
    kiln::GameObject* go = Rect(name, parent, pos, {100, 80});
    go->AddComponent<kiln::Image>();
    // The label covers the whole button; with raycastTarget off the touch goes to the button's
    // image behind it.
    Rect("label", go, {0, 0}, {100, 80})->AddComponent<kiln::Text>()->raycastTarget = false;
    return go->AddComponent<kiln::Button>();
  }
  // The canvas with the guarded button and the gate; wired by the gate itself when it wakes.
  void Build(int buttons = 4, int min = 1, int max = 9, bool on = true) {
    kiln::GameObject* canvas = Rect("Canvas", nullptr, {0, 0}, {1024, 768});
    canvas->AddComponent<kiln::Canvas>();
    kiln::GameObject* guarded = UiButton("btn_grownups", canvas, kGuarded)->gameObject();
    lock = guarded->AddComponent<ParentalGateButtonLock>();
    lock->onCorrectAnswer.AddListener([this] { endings.push_back("correct"); });
    lock->onWrongAnswer.AddListener([this] { endings.push_back("wrong"); });
    lock->onClose.AddListener([this] { endings.push_back("close"); });
    kiln::GameObject* root = Rect("ParentalGate", canvas, {0, 0}, {1024, 768});
    kiln::GameObject* panel = Rect("panel", root, {0, 0}, {1024, 768});
    kiln::Text* question = Rect("question", panel, {0, 200}, {600, 80})->AddComponent<kiln::Text>();
    UiButton(ParentalGate::CLOSE_BUTTON_NAME, panel, kClose);
    std::vector<kiln::Ref<kiln::Button>> answer_buttons;
    for (int i = 0; i < buttons; ++i) {
      kiln::Ref<kiln::Button> b;
      // The button's name only needs to live through this call, which is why a temporary string is
      // enough here.
      b.reset(UiButton(("answer" + std::to_string(i)).c_str(), panel, Answer(i)));
      answer_buttons.push_back(b);
    }
    root->SetActive(false);  // fields first, as a scene file would set them, then wake
    gate = root->AddComponent<ParentalGate>();
    gate->childrenObj.reset(panel);
    gate->questionObj.reset(question);
    gate->answersObj = answer_buttons;
    gate->min = min;
    gate->max = max;
    gate->parentalGateOn = on;
    lock->gate.reset(gate);
    root->SetActive(true);
    // Positions must be laid out before a touch can be matched to a button.
    kiln::Canvas::UpdateAllLayouts();
    Frames(1);
  }
  // Buttons stand 150 apart from x -300: the fourth is at 150 and a fifth at 300, still within the
  // 1024-wide canvas.
  static kiln::Vector2 Answer(int i) { return {-300.0f + 150.0f * i, -100}; }
  void TapAt(kiln::Vector2 canvas_point) {
    kiln::Vector2 p = At(canvas_point);
    Tap(p.x, p.y);
  }
  // Opens the gate and lets the panel grow to its full size.
  void Open() {
    TapAt(kGuarded);
    // One second of fixed steps. While the panel is still small its buttons lie closer to the
    // middle, and taps at their final positions would miss.
    Frames(60);
  }
  std::string Label(int i) const { return gate->answersObj[i]->GetComponentInChildren<kiln::Text>(true)->text; }
  // Finds the button by its text, which is unambiguous because the sum appears once among the
  // numbers; -1 means no button shows it.
  int RightButton() const {
    for (size_t i = 0; i < gate->answersObj.size(); ++i)
      if (Label(static_cast<int>(i)) == std::to_string(gate->result)) return static_cast<int>(i);
    return -1;
  }

  // Lower left of the canvas: At() maps it to pixel (112, 84). The close button opposite is at
  // (912, 684).
  static constexpr kiln::Vector2 kGuarded{-400, -300};
  static constexpr kiln::Vector2 kClose{400, 300};
  ParentalGate* gate = nullptr;
  ParentalGateButtonLock* lock = nullptr;
  // What the lock reported, in order, across all attempts since the start of the test or the last
  // clear().
  std::vector<std::string> endings;
};

TEST_F(ParentalGateTest, StartsHiddenAndOpensOnTheGuardedButton) {
  Build();
  EXPECT_FALSE(gate->isShowing());
  TapAt(kGuarded);
  ASSERT_TRUE(gate->isShowing());
  // The text is compared with the gate's own operands, so the check holds for whatever numbers
  // were drawn.
  EXPECT_EQ(gate->questionObj->text,
            "What is " + std::to_string(gate->val1) + " + " + std::to_string(gate->val2) + " = ?");
  EXPECT_TRUE(endings.empty());
}

TEST_F(ParentalGateTest, TheRightAnswerRunsTheCorrectActions) {
  Build();
  Open();
  int right = RightButton();
  ASSERT_GE(right, 0);
  TapAt(Answer(right));
  EXPECT_EQ(endings, (std::vector<std::string>{"correct"}));
  EXPECT_FALSE(gate->isShowing());
}

TEST_F(ParentalGateTest, AWrongAnswerEndsTheAttempt) {
  Build();
  Open();
  // The numbers are distinct, so every button but the right one is wrong; index 0 serves unless it
  // holds the sum.
  int wrong = RightButton() == 0 ? 1 : 0;
  TapAt(Answer(wrong));
  EXPECT_EQ(endings, (std::vector<std::string>{"wrong"}));
  EXPECT_FALSE(gate->isShowing());
  TapAt(kGuarded);  // every opening asks anew
  EXPECT_TRUE(gate->isShowing());
}

TEST_F(ParentalGateTest, TheCloseButtonRunsTheCloseActions) {
  Build();
  Open();
  TapAt(kClose);
  EXPECT_EQ(endings, (std::vector<std::string>{"close"}));
  EXPECT_FALSE(gate->isShowing());
}

TEST_F(ParentalGateTest, SwitchedOffTheGatePassesAtOnce) {
  // With the gate off, the tap on the guarded button reports "correct" straight away and the panel
  // never opens, so Open() and its wait are not needed.
  Build(4, 1, 9, false);
  TapAt(kGuarded);
  EXPECT_EQ(endings, (std::vector<std::string>{"correct"}));
  EXPECT_FALSE(gate->isShowing());
}

TEST_F(ParentalGateTest, NumbersAreDistinctAscendingAndHoldTheSumOnce) {
  Build();
  for (int round = 0; round < 200; ++round) {
    // Calls Show directly, without taps, to draw many questions quickly; showing again while the
    // gate is open simply asks anew.
    gate->Show(lock);
    EXPECT_GE(gate->val1, 1);
    // The maximum is exclusive: with min 1 and max 9 each operand is 1 to 8, which puts the sums,
    // and the numbers offered beside them, between 2 and 16.
    EXPECT_LE(gate->val1, 8);
    EXPECT_GE(gate->val2, 1);
    EXPECT_LE(gate->val2, 8);
    ASSERT_EQ(gate->answers.size(), 4u);
    EXPECT_TRUE(std::is_sorted(gate->answers.begin(), gate->answers.end()));
    EXPECT_EQ(std::set<int>(gate->answers.begin(), gate->answers.end()).size(), 4u);
    EXPECT_EQ(std::count(gate->answers.begin(), gate->answers.end(), gate->result), 1);
    for (int a : gate->answers) {
      EXPECT_GE(a, 2);
      EXPECT_LE(a, 16);
    }
    // The labels follow the sorted list, so the button index and the answer index are the same.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Label(i), std::to_string(gate->answers[i]));
  }
}

TEST_F(ParentalGateTest, TooFewDistinctSumsStillGiveDistinctNumbers) {
  struct Case {
    int buttons, min, max;
    std::vector<int> expected;  // empty: only the general checks
  };
  // With max exclusive, min 1 and max 2 allow only 1 + 1 = 2, and the other buttons are filled
  // with the next numbers, 3, 4 and 5. Min 1 and max 3 give operands 1 and 2, so the sums 2, 3 and
  // 4; max 4 gives the five sums 2 to 6.
  std::vector<Case> cases = {
      {4, 1, 2, {2, 3, 4, 5}},     // one sum only
      {3, 5, 5, {10, 11, 12}},     // max <= min reads as min + 1
      {3, 5, 1, {10, 11, 12}},
      {4, 1, 3, {}},               // three sums for four buttons
      {5, 2, 4, {}},
      {4, 1, 4, {}},               // five sums: enough, drawn as usual
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.buttons) + " buttons, min " + std::to_string(c.min) + ", max " + std::to_string(c.max));
    // Each case builds a whole canvas at the same positions, so the services and the loop start
    // over first. `endings` is emptied as well, because the exact list is compared at the end.
    Quorvik::KitServices::ResetAllForTests();
    kiln::PlayerLoop::ResetAll();
    endings.clear();
    Build(c.buttons, c.min, c.max);
    for (int round = 0; round < 20; ++round) {
      gate->Show(lock);
      ASSERT_EQ(gate->answers.size(), static_cast<size_t>(c.buttons));
      EXPECT_EQ(std::set<int>(gate->answers.begin(), gate->answers.end()).size(), gate->answers.size());
      EXPECT_EQ(std::count(gate->answers.begin(), gate->answers.end(), gate->result), 1);
      EXPECT_TRUE(std::is_sorted(gate->answers.begin(), gate->answers.end()));
      // Only settings with a single possible sum have a fixed list; the others are drawn at random
      // and get just the general checks.
      if (!c.expected.empty()) EXPECT_EQ(gate->answers, c.expected);
    }
    Open();
    // Plays the last question through to show that filled-up numbers still leave one button that
    // passes the gate.
    TapAt(Answer(RightButton()));
    EXPECT_EQ(endings, (std::vector<std::string>{"correct"}));
  }
}

TEST_F(ParentalGateTest, ThePanelGrowsFromNothingAlsoWhenTheGameIsPaused) {
  Build();
  Frames(60);
  // Full size before the first opening is the baseline: the smaller scale after the tap then
  // proves that the growth started over.
  EXPECT_NEAR(gate->transform()->localScale().x, 1.0f, 1e-3f);
  // Stops scaled time, so the growth seen below can only come from a clock that ignores the time
  // scale.
  kiln::Time::SetTimeScale(0);
  TapAt(kGuarded);
  // Tap() itself runs three frames, so the scale has already left 0; the check therefore asks only
  // for clearly less than full size.
  float first = gate->transform()->localScale().x;
  EXPECT_LT(first, 0.9f) << "it starts again from 0";
  Frames(5);
  float later = gate->transform()->localScale().x;
  EXPECT_GT(later, first);
  Frames(60);
  EXPECT_NEAR(gate->transform()->localScale().x, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(gate->transform()->localScale().y, gate->transform()->localScale().x);
  // The time scale is global and is put back for whatever runs next.
  kiln::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace QuorvikTest
