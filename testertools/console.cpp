/*
 * Builds and arranges the tabs of the tester console and passes log rows on to its text pages.
 * AddTab makes a page and a menu button together and appends each to its own list; RemoveTab finds
 * them again by their prefixed object names. Hiding and sizing walk those lists, so an object has
 * to leave its list before it is destroyed. UpdateSizes derives the menu grid from the number of
 * buttons and then fits the pages below it.
 */
#include "core/sdk_debug.h"
#include "testertools/console.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "testertools/content_text.h"

namespace Quorvik {

namespace {

// The label has raycastTarget off so that it does not catch clicks meant for the button. The
// button is returned without a parent; AddTab attaches it to the menu.
kiln::GameObject* PlainButton() {
  kiln::GameObject* go = kiln::GameObject::Create("Button");
  go->AddComponent<kiln::RectTransform>();
  go->AddComponent<kiln::Image>()->color = kiln::Color(0.3f, 0.3f, 0.35f, 1);
  go->AddComponent<kiln::Button>();
  kiln::GameObject* label = kiln::GameObject::Create("Text");
  auto* rt = label->AddComponent<kiln::RectTransform>();
  rt->SetParent(go->transform(), false);
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  rt->set_sizeDelta({0, 0});
  auto* t = label->AddComponent<kiln::Text>();
  t->fontSize = 10;
  t->raycastTarget = false;
  t->color = kiln::Color::white();
  return go;
}

std::string NowText() { return SDKLog::FormatDate(std::chrono::system_clock::now()); }

}  // namespace

void Console::Awake() {
  UpdateSizes(false);
  HideAllTabs();
}

kiln::GameObject* Console::AddTab(const std::string& name, kiln::GameObject* page_template) {
  // Pages are placed beside the menu, under its parent, so that the menu's child count, which
  // UpdateSizes reads, holds no pages. When the menu or its parent is missing, they go under the
  // console itself.
  kiln::Transform* pages_parent = navigation_menu && navigation_menu->parent() ? navigation_menu->parent() : transform();
  kiln::GameObject* page = nullptr;
  if (page_template) {
    page = kiln::Instantiate(page_template, pages_parent);
  } else {
    page = kiln::GameObject::Create("Tab");
    auto* rt = page->AddComponent<kiln::RectTransform>();
    rt->SetParent(pages_parent, false);
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
  }
  page->name = "Tab-" + name;

  kiln::Transform* menu = navigation_menu ? static_cast<kiln::Transform*>(navigation_menu) : transform();
  kiln::GameObject* button = button_template ? kiln::Instantiate(button_template, menu) : PlainButton();
  if (!button_template) button->transform()->SetParent(menu, false);
  if (auto* t = button->GetComponentInChildren<kiln::Text>(true)) t->text = name;
  button->name = "Button-" + name;
  // The listener keeps the raw page pointer, so page and button have to be removed together, as
  // RemoveTab does.
  if (auto* b = button->GetComponent<kiln::Button>()) b->onClick.AddListener([this, page] { ShowCustomTab(page); });

  custom_tabs.push_back(page);
  custom_tabs_buttons.push_back(button);
  page->SetActive(false);
  button->SetActive(buttons_enabled);
  UpdateSizes(false);
  return page;
}

void Console::RemoveTab(const std::string& name) {
  // With two tabs of the same name the first match in each list goes, which is the older page with
  // its own button, as AddTab appends to both lists together.
  auto page = std::find_if(custom_tabs.begin(), custom_tabs.end(),
                           [&](kiln::GameObject* g) { return g->name == "Tab-" + name; });
  if (page != custom_tabs.end()) {
    kiln::GameObject* g = *page;
    custom_tabs.erase(page);
    kiln::Destroy(g);
  }
  auto button = std::find_if(custom_tabs_buttons.begin(), custom_tabs_buttons.end(),
                             [&](kiln::GameObject* g) { return g->name == "Button-" + name; });
  if (button != custom_tabs_buttons.end()) {
    kiln::GameObject* g = *button;
    custom_tabs_buttons.erase(button);
    kiln::Destroy(g);
    UpdateSizes(true);
  }
}

void Console::ShowCustomTab(kiln::GameObject* page) {
  HideAllTabs();
  if (page) page->SetActive(true);
}

void Console::HideAllTabs() {
  for (kiln::GameObject* page : custom_tabs) page->SetActive(false);
}

void Console::ShowHideButtons() {
  buttons_enabled = !buttons_enabled;
  for (kiln::GameObject* b : custom_tabs_buttons) b->SetActive(buttons_enabled);
  if (!buttons_enabled) HideAllTabs();
}

void Console::UpdateSizes(bool after_destroying) {
  if (!navigation_menu) return;
  float W = parent_canvas ? parent_canvas->rect().width : navigation_menu->rect().width;
  // A button just passed to Destroy is still counted among the children, so RemoveTab asks for one
  // less.
  int n = navigation_menu->childCount() - (after_destroying ? 1 : 0);
  bool portrait = kiln::Screen::height() > kiln::Screen::width();
  // Portrait uses four columns and rounds the rows up: 5 buttons give (5 + 3) / 4 = 2 rows.
  // Landscape keeps everything in one row. The minimums of one keep the divisions below away from
  // zero when the menu is empty.
  int rows = portrait ? (n + 3) / 4 : 1;
  int columns = portrait ? 4 : std::max(n, 1);
  if (rows < 1) rows = 1;
  if (navigation_menu_layout) {
    navigation_menu_layout->constraint = kiln::GridLayoutGroup::Constraint::FixedRowCount;
    navigation_menu_layout->constraintCount = rows;
    // With a width of 400, no menu offsets, 5 buttons and 2 rows in portrait, 5 * 8.6 / 2 = 21.5
    // comes off and each of the 4 columns is 94.625 wide.
    float width = (W - std::fabs(navigation_menu->offsetMin().x) - std::fabs(navigation_menu->offsetMax().x) -
                   n * 8.6f / rows) /
                  columns;
    navigation_menu_layout->cellSize = {std::max(width, 0.0f), 40};
  }
  for (kiln::GameObject* page : custom_tabs) {
    auto* rt = page->GetComponent<kiln::RectTransform>();
    if (!rt) continue;
    rt->set_offsetMin({0, 50});
    // The top edge moves down with the menu: 96 below the parent's top for one row, 144.6 for two.
    // The right-hand offset is kept.
    rt->set_offsetMax({rt->offsetMax().x, -(96 + 48.6f * (rows - 1))});
    if (auto* sr = page->GetComponentInChildren<kiln::ScrollRect>(true)) sr->horizontal = portrait;
  }
}

void Console::HandleLog(const std::string& message, const std::string& stack_trace, kiln::LogType type) {
  if (!logsActive || !content_logs) return;
  kiln::Scene* scene = kiln::SceneManager::GetActiveScene();
  std::string text = message + "\n" + stack_trace + (scene ? scene->name : "") + "\n" + NowText() + "\n";
  // Colour index by kind: error 0, assert 1, warning 2, log 3, exception 4.
  int color = 3;
  switch (type) {
    case kiln::LogType::Error: color = 0; break;
    case kiln::LogType::Assert: color = 1; break;
    case kiln::LogType::Warning: color = 2; break;
    case kiln::LogType::Log: color = 3; break;
    case kiln::LogType::Exception: color = 4; break;
  }
  content_logs->AddLog(text, color, -1);
}

void Console::LogVersion(const std::string& text) {
  if (content_versions) content_versions->AddLog(text, 0, -1);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Console)
