// Toggles in and out of groups, and the dropdown's list: open, choose, close on the blocker.
#include <gtest/gtest.h>

#include "engine/ui/dropdown.h"
#include "engine/ui/toggle.h"
#include "ui_play_fixture.h"

namespace kiln {
namespace {

// Plays taps on toggles and on a dropdown, and compares the resulting state with the notifications
// that listeners received. Toggles are tried alone and then in a group, where turning one on turns
// another off. The dropdown fixture builds its template by hand, and its tests tap the control,
// pick from the list it opens, and close it without choosing. Taps are given in screen pixels, so
// they depend on the positions chosen when the controls are built.
class ToggleTest : public test::UIPlayTest {
 protected:
  // Builds a 16 x 16 box with a check mark inset by 3 on each side: the mark stretches over its
  // parent and its size of -6 leaves 10 x 10.
  Toggle* MakeToggle(GameObject* parent, const char* name, Vector2 pos, bool on) {
    RectTransform* rt = Child(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {16, 16});
    rt->gameObject()->AddComponent<Image>()->color = Color(0.9f, 0.9f, 0.9f, 1);
    RectTransform* mark = Child(rt->gameObject(), "Checkmark", {0, 0}, {1, 1}, {0, 0}, {-6, -6});
    auto* check = mark->gameObject()->AddComponent<Image>();
    check->color = Color(0.2f, 0.6f, 0.2f, 1);
    check->raycastTarget = false;
    auto* t = rt->gameObject()->AddComponent<Toggle>();
    t->graphic = check;
    // Set after the graphic is assigned, so the mark's visibility can follow the starting state.
    t->SetIsOnWithoutNotify(on);
    return t;
  }
};

TEST_F(ToggleTest, AClickFlipsAToggleAndShowsItsCheckmark) {
  Canvas* c = MakeCanvas();
  Toggle* t = MakeToggle(c->gameObject(), "Sound", {0, 0}, false);
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
  // The mark is hidden through the alpha of its tint; its object stays active.
  EXPECT_EQ(t->graphic->tint.a, 0);
  Play(R"([{"frame": 1, "type": "tap", "x": 64, "y": 48}])", 3);
  EXPECT_TRUE(t->isOn());
  EXPECT_EQ(t->graphic->tint.a, 1);
  // Neither this silent change nor the tap on the disabled toggle may reach the listener, which is
  // why the list below holds one entry.
  t->SetIsOnWithoutNotify(false);
  t->interactable = false;
  Play(R"([{"frame": 1, "type": "tap", "x": 64, "y": 48}])", 3);
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(seen, (std::vector<bool>{true}));
}

TEST_F(ToggleTest, AGroupKeepsOneToggleOn) {
  Canvas* c = MakeCanvas();
  auto* group = c->gameObject()->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle(c->gameObject(), "A", {-30, 0}, true);
  Toggle* b = MakeToggle(c->gameObject(), "B", {0, 0}, false);
  // The variable d holds the toggle named "C", as c is already the canvas.
  Toggle* d = MakeToggle(c->gameObject(), "C", {30, 0}, false);
  for (Toggle* t : {a, b, d}) t->set_group(group);
  std::vector<std::string> log;
  // The toggle pointer is captured by value because the loop variable changes; the log is shared
  // by reference.
  for (Toggle* t : {a, b, d}) t->onValueChanged.AddListener([&log, t](bool v) { log.push_back(t->name() + (v ? "+" : "-")); });
  b->set_isOn(true);
  EXPECT_FALSE(a->isOn());
  // The order matters: the toggle being replaced reports off before the new one reports on.
  EXPECT_EQ(log, (std::vector<std::string>{"A-", "B+"}));
  b->set_isOn(false);  // the last one on stays on
  EXPECT_TRUE(b->isOn());
  EXPECT_EQ(group->GetFirstActiveToggle(), b);
  group->allowSwitchOff = true;
  b->set_isOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
  group->allowSwitchOff = false;
  // With none on and switching off forbidden again, the group has to turn one on, and it picks the
  // first that joined.
  group->EnsureValidState();
  EXPECT_TRUE(a->isOn());
  // Clears the group even though allowSwitchOff is false, unlike switching off a single toggle.
  group->SetAllTogglesOff(false);
  EXPECT_TRUE(group->ActiveToggles().empty());
}

// Holds a dropdown with three options and records the values it reports.
class DropdownTest : public test::UIPlayTest {
 protected:
  // A 60 x 16 dropdown at the canvas centre; its template is a 60 x 40 list below it with a
  // content holding one 16 high item (a toggle with a label).
  void SetUp() override {
    UIPlayTest::SetUp();
    Canvas* c = MakeCanvas();
    // Centred 20 above the middle of the screen, at (64, 68), so it covers y 60 to 76. The tests
    // tap it there.
    RectTransform* rt = Child(c->gameObject(), "Dropdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {60, 16});
    rt->gameObject()->AddComponent<Image>()->color = Color::white();
    dd = rt->gameObject()->AddComponent<Dropdown>();
    RectTransform* caption = Child(rt->gameObject(), "Label", {0, 0}, {1, 1}, {0, 0}, {-4, 0});
    dd->captionText = caption->gameObject()->AddComponent<Text>();
    dd->captionText->raycastTarget = false;
    RectTransform* tmpl = Child(rt->gameObject(), "Template", {0, 0}, {1, 0}, {0, 0}, {0, 40});
    // With the pivot on its top edge, the template hangs down from the dropdown's lower edge at y
    // 60.
    tmpl->set_pivot({0.5f, 1});
    tmpl->gameObject()->AddComponent<Image>()->color = Color(0.9f, 0.9f, 0.95f, 1);
    RectTransform* content = Child(tmpl->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 16});
    content->set_pivot({0.5f, 1});
    RectTransform* item = Child(content->gameObject(), "Item", {0, 1}, {1, 1}, {0, -8}, {0, 16});
    item->gameObject()->AddComponent<Image>()->color = Color(0.8f, 0.85f, 1, 1);
    item->gameObject()->AddComponent<Toggle>();
    RectTransform* label = Child(item->gameObject(), "Item Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    dd->itemText = label->gameObject()->AddComponent<Text>();
    dd->itemText->raycastTarget = false;
    dd->templateRect = tmpl;
    dd->AddOptions(std::vector<std::string>{"Red", "Green", "Blue"});
    // Called by hand once the parts and options are in place. The tests rely on its result, a
    // filled caption and a hidden template, before any frame is played.
    dd->Awake();
    // Added last, so nothing done during setup is recorded.
    dd->onValueChanged.AddListener([this](int v) { values.push_back(v); });
  }
  Dropdown* dd = nullptr;
  std::vector<int> values;
};

TEST_F(DropdownTest, ShowsTheChosenOptionAndChoosesFromItsList) {
  EXPECT_EQ(dd->captionText->text, "Red");
  EXPECT_FALSE(dd->templateRect->gameObject()->activeSelf());
  Play(R"([{"frame": 1, "type": "tap", "x": 64, "y": 68}])", 3);
  // Must hold before going on, because the list is dereferenced below.
  ASSERT_TRUE(dd->IsExpanded());
  // One item per option, the chosen one on.
  Transform* content = dd->list()->transform()->Find("Content");
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->childCount(), 3);
  EXPECT_TRUE(content->GetChild(0)->gameObject()->GetComponent<Toggle>()->isOn());
  EXPECT_EQ(content->GetChild(2)->gameObject()->GetComponentInChildren<Text>()->text, "Blue");
  // The list opens under the dropdown: items at y 52, 36, 20 (their centres). Take "Blue".
  Play(R"([{"frame": 1, "type": "tap", "x": 64, "y": 20}])", 3);
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(dd->captionText->text, "Blue");
  EXPECT_EQ(values, (std::vector<int>{2}));
  // Opened again, a press beside the list only closes it.
  Play(R"([{"frame": 1, "type": "tap", "x": 64, "y": 68}, {"frame": 4, "type": "tap", "x": 5, "y": 5}])", 6);
  // The second tap comes three frames after the first, which gives the list time to open.
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(values.size(), 1u);
}

// With three options the valid values are 0 to 2: 9 becomes 2 and is reported as 2, while -3
// becomes 0 silently.
TEST_F(DropdownTest, ValuesAreKeptInsideTheOptions) {
  dd->set_value(9);
  EXPECT_EQ(dd->value(), 2);
  dd->SetValueWithoutNotify(-3);
  EXPECT_EQ(dd->value(), 0);
  EXPECT_EQ(values, (std::vector<int>{2}));
  dd->ClearOptions();
  EXPECT_EQ(dd->captionText->text, "");
  dd->Show();  // nothing to list, but opens without harm
  dd->Hide();
}

}  // namespace
}  // namespace kiln
