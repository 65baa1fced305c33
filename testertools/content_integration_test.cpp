/*
 * Shows integration test results as blocks of coloured text and keeps one block per test up to
 * date. UpdateTestResult recognises a block by its first line, rewrites it when found and
 * otherwise lets MakeEntry add one. GetTextWithColor adds the colour tags and StripColorTags takes
 * them off again, so that the comparison works on plain text. SetUp builds a page in code, with
 * the status line that UpdateTimer writes and the column that receives the blocks.
 */
#include "testertools/content_integration_test.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"

namespace Quorvik {

using R = IntegrationTestResult::Result;

const std::map<R, kiln::Color>& ContentIntegrationTest::log_colors() {
  static const std::map<R, kiln::Color> colors = {
      {R::Failed, kiln::Color(1, 0, 0, 1)}, {R::Succeeded, kiln::Color(0, 1, 0, 1)}, {R::Warning, kiln::Color(1, 0.92f, 0.016f, 1)}};
  return colors;
}

void ContentIntegrationTest::UpdateTimer(float seconds) {
  if (!status) return;
  // A value of -1 or less stands for all tests passed rather than for a time.
  if (seconds <= -1) {
    status->text = "All integration tests passed";
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "Time till next attempt: %.2f", seconds);
  status->text = buf;
}

std::string ContentIntegrationTest::GetTextWithColor(const std::string& text, R result) {
  const kiln::Color c = log_colors().at(result);
  auto hex = [](float v) {
    char b[3];
    // Gives two hex digits for a component from 0 to 1: 0.92 * 255 = 234.6 rounds to 235, written
    // EB, and so a warning is tagged #FFEB04FF.
    std::snprintf(b, sizeof b, "%02X", static_cast<int>(std::lround(v * 255)));
    return std::string(b);
  };
  return "<color=#" + hex(c.r) + hex(c.g) + hex(c.b) + hex(c.a) + ">" + text + "</color>";
}

std::string ContentIntegrationTest::GetFullText(const std::vector<IntegrationTestResult>& lines) {
  std::string out;
  for (const IntegrationTestResult& l : lines) out += GetTextWithColor(l.text, l.result) + "\n";
  return out;
}

std::string ContentIntegrationTest::StripColorTags(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 8, "<color=#") == 0) {
      size_t end = text.find('>', i);
      // An opening tag without its closing bracket is not treated as a tag and is copied as text,
      // character by character.
      if (end != std::string::npos) {
        i = end + 1;
        continue;
      }
    }
    if (text.compare(i, 8, "</color>") == 0) {
      i += 8;
      continue;
    }
    out += text[i++];
  }
  return out;
}

IntegrationTestEntry* ContentIntegrationTest::MakeEntry() {
  kiln::Transform* parent = transform_content_list ? static_cast<kiln::Transform*>(transform_content_list.get()) : transform();
  kiln::GameObject* go = nullptr;
  // A cloned block is switched on, so the template itself may stay inactive. It has to carry an
  // IntegrationTestEntry, which is looked up below.
  if (entry_template) {
    go = kiln::Instantiate(entry_template.get(), parent);
    go->SetActive(true);
  } else {
    go = kiln::GameObject::Create("IntegrationTestEntry");
    auto* r = go->AddComponent<kiln::RectTransform>();
    r->SetParent(parent, false);
    r->set_sizeDelta({400, 24});
    go->AddComponent<kiln::Image>()->color = kiln::Color(0.15f, 0.15f, 0.2f, 1);
    go->AddComponent<kiln::Button>();
    kiln::GameObject* label = kiln::GameObject::Create("Text");
    auto* lr = label->AddComponent<kiln::RectTransform>();
    lr->SetParent(r, false);
    lr->set_anchorMin({0, 0});
    lr->set_anchorMax({1, 1});
    lr->set_sizeDelta({-8, 0});
    auto* t = label->AddComponent<kiln::Text>();
    t->fontSize = 11;
    t->raycastTarget = false;
    t->alignment = kiln::TextAnchor::UpperLeft;
    auto* e = go->AddComponent<IntegrationTestEntry>();
    e->button.reset(go->GetComponent<kiln::Button>());
    e->text.reset(t);
    e->rt.reset(r);
  }
  auto* entry = go->GetComponent<IntegrationTestEntry>();
  integration_test_entries.emplace_back(entry);
  return entry;
}

void ContentIntegrationTest::UpdateTestResult(const std::vector<IntegrationTestResult>& lines) {
  if (lines.empty()) return;
  // The block of a test is the one whose first line, without its colour, is this first line; a
  // test named inside another block's lines must not take that block over.
  IntegrationTestEntry* entry = nullptr;
  for (const auto& ref : integration_test_entries) {
    IntegrationTestEntry* e = ref.get();
    if (!e) continue;
    // The visible text stands in while full_text is empty. Just the part before the first line
    // break is compared; without a line break, find gives npos and substr takes the whole text.
    std::string first = e->full_text.empty() && e->text ? e->text->text : e->full_text;
    first = StripColorTags(first.substr(0, first.find('\n')));
    if (first == lines[0].text) {
      entry = e;
      break;
    }
  }
  if (!entry) entry = MakeEntry();
  if (!entry) return;
  if (entry->text) entry->text->text = GetFullText(lines);
  entry->Init();
  // The list follows new lines if it already stood within 40 units of the zero end: at a height of
  // 400 that is a position of 0.1 or less. The layouts are brought up to date first, since the new
  // text can change the content's height.
  if (scrollRect && rt && rt->rect().height > 0 && scrollRect->verticalNormalizedPosition() <= 40 / rt->rect().height) {
    kiln::Canvas::UpdateAllLayouts();
    scrollRect->set_verticalNormalizedPosition(0);
  }
}

void ContentIntegrationTest::OnEnable() {
  if (!scrollRect) return;
  kiln::Canvas::UpdateAllLayouts();
  scrollRect->set_verticalNormalizedPosition(0);
  scrollRect->set_horizontalNormalizedPosition(0);
}

ContentIntegrationTest* ContentIntegrationTest::SetUp(kiln::GameObject* page) {
  auto* c = page->AddComponent<ContentIntegrationTest>();
  kiln::GameObject* status = kiln::GameObject::Create("Status");
  auto* sr = status->AddComponent<kiln::RectTransform>();
  sr->SetParent(page->transform(), false);
  sr->set_anchorMin({0, 0});
  sr->set_anchorMax({1, 0});
  sr->set_pivot({0.5f, 0});
  sr->set_sizeDelta({-8, 20});
  auto* st = status->AddComponent<kiln::Text>();
  st->fontSize = 11;
  st->color = kiln::Color::white();
  st->raycastTarget = false;
  c->status.reset(st);
  kiln::GameObject* list = kiln::GameObject::Create("Content");
  auto* lr = list->AddComponent<kiln::RectTransform>();
  lr->SetParent(page->transform(), false);
  lr->set_anchorMin({0, 0});
  lr->set_anchorMax({1, 1});
  // The status line takes the lowest 20 units, so the list starts at 24 and leaves a gap of 4.
  lr->set_offsetMin({4, 24});
  lr->set_offsetMax({-4, -4});
  auto* layout = list->AddComponent<kiln::VerticalLayoutGroup>();
  layout->childControlHeight = false;
  layout->childForceExpandHeight = false;
  c->transform_content_list.reset(lr);
  c->rt.reset(lr);
  // entry_template and scrollRect stay unset here, so MakeEntry builds plain blocks and the scroll
  // steps are skipped.
  return c;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ContentIntegrationTest)
