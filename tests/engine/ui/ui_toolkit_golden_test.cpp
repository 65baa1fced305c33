// The UI toolkit's pictures on a 128 x 96 screen compared with the committed goldens: the
// scroll rect at rest and scrolled, masks, layout groups and the form widgets.
#include <gtest/gtest.h>

#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/mask.h"
#include "engine/ui/toggle.h"
#include "tests/engine/render/golden.h"
#include "ui_play_fixture.h"

namespace kiln {
namespace {

// Adds the two pieces the golden scenes share, a full-canvas backdrop and a text label, to the
// play fixture. A test builds its scene, renders it once per picture and compares the screen with
// a named golden, so changing a colour, size or position in these helpers changes several
// pictures.
class UIToolkitGolden : public test::UIPlayTest {
 protected:
  RectTransform* Background(Canvas* c) {
    RectTransform* bg = Child(c->gameObject(), "background", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    bg->gameObject()->AddComponent<Image>()->color = Color(0.93f, 0.9f, 0.82f, 1);
    return bg;
  }
  // The label stretches over its parent and is 6 pixels narrower, which leaves 3 on each side. It
  // takes no raycasts, so a pointer over the text reaches the widget beneath it.
  static Text* Label(GameObject* parent, const char* text, int size, TextAnchor align = TextAnchor::MiddleLeft) {
    RectTransform* rt = Child(parent, "Label", {0, 0}, {1, 1}, {0, 0}, {-6, 0});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
  }
};

TEST_F(UIToolkitGolden, ScrollRectAtRestAndScrolled) {
  Canvas* c = MakeCanvas();
  Background(c);
  auto v = MakeList(c->gameObject(), {0, 0}, {60, 80}, 12, 14);
  for (size_t i = 0; i < v.items.size(); ++i) {
    Text* t = Label(v.items[i]->gameObject(), ("Item " + std::to_string(i + 1)).c_str(), 10);
    t->color = Color::white();
  }
  PlayerLoop::Frames(1);
  RenderSystem::RenderFrame(screen);
  test::ExpectMatchesGolden(*screen, "ui_scroll_rest");
  // Dragged up by 50 pixels: items cut at both edges of the viewport, the bar's handle lower.
  Play(R"([{"frame": 1, "type": "move", "x": 60, "y": 20}, {"frame": 2, "type": "down", "x": 60, "y": 20},
           {"frame": 3, "type": "move", "x": 60, "y": 35}, {"frame": 4, "type": "move", "x": 60, "y": 50},
           {"frame": 5, "type": "move", "x": 60, "y": 70}, {"frame": 6, "type": "up", "x": 60, "y": 70}])", 6);
  // The drag can leave the content moving, so it is stopped before the position is set; otherwise
  // the next frame could carry it on. The picture then depends on the explicit 0.4 and not on
  // where the drag ended.
  v.scroll->StopMovement();
  v.scroll->set_verticalNormalizedPosition(0.4f);
  PlayerLoop::Frames(1);
  RenderSystem::RenderFrame(screen);
  test::ExpectMatchesGolden(*screen, "ui_scroll_scrolled");
}

TEST_F(UIToolkitGolden, GraphicShapedMaskOverAGridAndARectMaskedRow) {
  Canvas* c = MakeCanvas();
  Background(c);
  // A disc-shaped mask (its graphic hidden) over a grid of 4 fixed columns.
  RectTransform* disc = Child(c->gameObject(), "disc", {0, 0.5f}, {0, 0.5f}, {36, 0}, {60, 60});
  auto* di = disc->gameObject()->AddComponent<Image>();
  di->sprite = test::SceneTest::Disc(Color32{255, 255, 255, 255}, 32, 16);
  disc->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  RectTransform* grid = Child(disc->gameObject(), "grid", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  // Four cells and three gaps take 4 * 14 + 3 * 1 = 59 pixels, which just fits the 60-pixel disc.
  // Sixteen cells make four rows of the same extent.
  g->cellSize = {14, 14};
  g->spacing = {1, 1};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 4;
  // The index skips one at each new row, so cell 3 uses colour 3 and cell 4 uses colour 5, which
  // shifts the colours from row to row. The cells are created 5 by 5, unlike cellSize, so the
  // picture also shows which size they end up with.
  for (int i = 0; i < 16; ++i)
    Child(grid->gameObject(), "cell", {0, 0}, {0, 0}, {0, 0}, {5, 5})->gameObject()->AddComponent<Image>()->color = ItemColor(i + i / 4);
  // A row of six tiles in a rect-masked window, the last ones cut off; the mask graphic shown.
  RectTransform* window = Child(c->gameObject(), "window", {1, 0.5f}, {1, 0.5f}, {-30, 10}, {50, 24});
  window->gameObject()->AddComponent<Image>()->color = Color(0.25f, 0.25f, 0.3f, 1);
  auto* rm = window->gameObject()->AddComponent<RectMask2D>();
  // The padding moves the clip in by 2 on each side, from 50 by 24 to 46 by 20, so a rim of the
  // window's own image stays visible around the tiles.
  rm->padding = {2, 2, 2, 2};
  RectTransform* row = Child(window->gameObject(), "row", {0, 0}, {0, 1}, {0, 0}, {120, 0});
  // A left pivot puts the row's left edge on the window's left edge. With a centred pivot the
  // 120-pixel row would start 60 pixels further left.
  row->set_pivot({0, 0.5f});
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 3;
  h->padding = {3, 3, 3, 3};
  // The tiles, gaps and padding need 84 + 15 + 6 = 105 of the row's 120 pixels; without expansion
  // the spare 15 stay empty at the end. The tiles then start at 3, 20, 37 and so on, so the clip,
  // which ends at 48, cuts the third and hides the rest.
  h->childForceExpandWidth = false;
  for (int i = 0; i < 6; ++i) {
    RectTransform* tile = Child(row->gameObject(), "tile", {0, 0}, {0, 0}, {0, 0}, {14, 14});
    tile->gameObject()->AddComponent<Image>()->color = ItemColor(i);
    // Gives the layout group a width to allot to the tile.
    tile->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 14;
  }
  RenderSystem::RenderFrame(screen);
  test::ExpectMatchesGolden(*screen, "ui_mask_grid");
}

TEST_F(UIToolkitGolden, FormWidgets) {
  Canvas* c = MakeCanvas();
  Background(c);
  GameObject* cg = c->gameObject();
  // Two toggles in a group (the second on) with labels.
  auto* group = cg->AddComponent<ToggleGroup>();
  for (int i = 0; i < 2; ++i) {
    RectTransform* rt = Child(cg, "toggle", {0, 1}, {0, 1}, {12, -12 - 16.0f * i}, {12, 12});
    rt->gameObject()->AddComponent<Image>()->color = Color::white();
    RectTransform* mark = Child(rt->gameObject(), "check", {0, 0}, {1, 1}, {0, 0}, {-4, -4});
    auto* check = mark->gameObject()->AddComponent<Image>();
    check->color = Color(0.2f, 0.6f, 0.2f, 1);
    auto* t = rt->gameObject()->AddComponent<Toggle>();
    t->graphic = check;
    // Each toggle is switched off before it joins the group, so the group never meets two toggles
    // that are on; the second is turned on below, once it is a member.
    t->SetIsOnWithoutNotify(false);
    t->set_group(group);
    // Anchored to the right edge of the 12-pixel box: a centre at 24 and a width of 40 start the
    // text 4 pixels beyond it.
    RectTransform* lr = Child(rt->gameObject(), "label", {1, 0}, {1, 1}, {24, 0}, {40, 4});
    auto* lt = lr->gameObject()->AddComponent<Text>();
    lt->text = i == 0 ? "Music" : "Sound";
    lt->fontSize = 10;
    lt->alignment = TextAnchor::MiddleLeft;
    if (i == 1) t->set_isOn(true);
  }
  // A dropdown showing its option.
  RectTransform* drt = Child(cg, "dropdown", {1, 1}, {1, 1}, {-34, -12}, {60, 16});
  drt->gameObject()->AddComponent<Image>()->color = Color(0.85f, 0.9f, 1, 1);
  auto* dd = drt->gameObject()->AddComponent<Dropdown>();
  // The caption starts empty and is wired before the options are added, so the text in the
  // picture, "Hard" for value 1, comes from the dropdown itself.
  dd->captionText = Label(drt->gameObject(), "", 10);
  dd->AddOptions(std::vector<std::string>{"Easy", "Hard"});
  dd->set_value(1);
  RectTransform* arrow = Child(drt->gameObject(), "arrow", {1, 0.5f}, {1, 0.5f}, {-7, 0}, {8, 6});
  arrow->gameObject()->AddComponent<Image>()->color = Color(0.3f, 0.3f, 0.4f, 1);
  // Three input fields: with a caret after "Ann", a password, a selection.
  auto field = [&](const char* name, float y, const char* text, bool password) {
    RectTransform* rt = Child(cg, name, {0.5f, 0}, {0.5f, 0}, {0, y}, {116, 16});
    rt->gameObject()->AddComponent<Image>()->color = Color::white();
    auto* f = rt->gameObject()->AddComponent<InputField>();
    Text* t = Label(rt->gameObject(), "", 10);
    t->color = Color(0.1f, 0.1f, 0.1f, 1);
    f->textComponent = t;
    // A rate of 0 keeps the caret from blinking, so the picture does not depend on when it is
    // rendered.
    f->caretBlinkRate = 0;
    f->caretWidth = 1;
    // Focusing must not select the whole text, or the first field would show a selection in place
    // of its caret.
    f->onFocusSelectAll = false;
    if (password) f->contentType = InputField::ContentType::Password;
    // Awake is called by hand once the text component and content type are set, and before the
    // text goes in.
    f->Awake();
    f->SetTextWithoutNotify(text);
    return f;
  };
  InputField* name = field("name", 46, "Ann", false);
  field("password", 28, "secret", true);
  InputField* sel = field("selection", 10, "select this", false);
  // Both fields are activated by direct calls because the picture shows the caret of one and the
  // selection of the other together.
  name->ActivateInputField();
  sel->ActivateInputField();
  // Characters 7 up to 11 of "select this" are the word "this".
  sel->set_selectionAnchorPosition(7);
  sel->set_selectionFocusPosition(11);
  RenderSystem::RenderFrame(screen);
  test::ExpectMatchesGolden(*screen, "ui_widgets");
}

TEST_F(UIToolkitGolden, DropdownOpen) {
  Canvas* c = MakeCanvas();
  Background(c);
  RectTransform* rt = Child(c->gameObject(), "Dropdown", {0.5f, 1}, {0.5f, 1}, {0, -14}, {70, 16});
  rt->gameObject()->AddComponent<Image>()->color = Color(0.85f, 0.9f, 1, 1);
  auto* dd = rt->gameObject()->AddComponent<Dropdown>();
  dd->captionText = Label(rt->gameObject(), "", 10);
  RectTransform* tmpl = Child(rt->gameObject(), "Template", {0, 0}, {1, 0}, {0, 0}, {0, 70});
  // A top pivot on the button's bottom edge makes the list hang down. That edge is 22 pixels below
  // the top of the screen, so 70 more end at 92 and fit the height of 96.
  tmpl->set_pivot({0.5f, 1});
  tmpl->gameObject()->AddComponent<Image>()->color = Color(0.35f, 0.35f, 0.45f, 1);
  RectTransform* content = Child(tmpl->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 16});
  content->set_pivot({0.5f, 1});
  RectTransform* item = Child(content->gameObject(), "Item", {0, 1}, {1, 1}, {0, -8}, {-4, 15});
  item->gameObject()->AddComponent<Image>()->color = Color(0.95f, 0.95f, 1, 1);
  auto* toggle = item->gameObject()->AddComponent<Toggle>();
  RectTransform* mark = Child(item->gameObject(), "Check", {0, 0.5f}, {0, 0.5f}, {7, 0}, {6, 6});
  auto* check = mark->gameObject()->AddComponent<Image>();
  check->color = Color(0.2f, 0.5f, 0.9f, 1);
  toggle->graphic = check;
  // Shifted by 6 and narrowed by 14, the label starts 13 pixels from the left and stops 1 short of
  // the right, which clears the check mark at 4..10.
  RectTransform* label = Child(item->gameObject(), "Item Label", {0, 0}, {1, 1}, {6, 0}, {-14, 0});
  dd->itemText = label->gameObject()->AddComponent<Text>();
  dd->itemText->fontSize = 10;
  dd->itemText->alignment = TextAnchor::MiddleLeft;
  // The template is handed over only after its item, toggle and label exist, and Awake follows
  // once all references are set.
  dd->templateRect = tmpl;
  dd->AddOptions(std::vector<std::string>{"Owl", "Fox", "Bear"});
  dd->Awake();
  // "Fox" is chosen before the list opens, so the picture shows it as the checked row.
  dd->set_value(1);
  dd->Show();
  RenderSystem::RenderFrame(screen);
  test::ExpectMatchesGolden(*screen, "ui_dropdown_open");
}

}  // namespace
}  // namespace kiln
