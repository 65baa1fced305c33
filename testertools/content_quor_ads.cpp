/*
 * Builds the console page that edits the ad filters, the target campaign and the capping switches,
 * and connects it to QuorAds. A template with the layout alone is registered at start-up; Awake
 * attaches the handlers on a working copy and loads the current values. The handlers write to
 * QuorAds and then, for filters and target, read the value back, so the page shows what QuorAds
 * reports rather than what was typed. Answers come through Pending, and the callbacks hold a Ref,
 * because the page can be destroyed before they arrive.
 */
#include "testertools/content_quor_ads.h"

#include "ads/quor_ads.h"
#include "core/app_config.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/platform/debug.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"

namespace Quorvik {

using Ads::QuorAds;

namespace {

// When the anchors span the parent, size is added to the parent's size, so Label's -4 makes it 4
// units narrower. Position and size are set after the parent and anchors they are measured
// against.
kiln::RectTransform* Rect(kiln::Transform* parent, const char* name, kiln::Vector2 amin, kiln::Vector2 amax,
                          kiln::Vector2 pos, kiln::Vector2 size) {
  kiln::GameObject* go = kiln::GameObject::Create(name);
  auto* rt = go->AddComponent<kiln::RectTransform>();
  if (parent) rt->SetParent(parent, false);
  rt->set_anchorMin(amin);
  rt->set_anchorMax(amax);
  rt->set_anchoredPosition(pos);
  rt->set_sizeDelta(size);
  return rt;
}

kiln::Text* Label(kiln::Transform* parent, const char* name, const std::string& text, kiln::Color color) {
  auto* rt = Rect(parent, name, {0, 0}, {1, 1}, {0, 0}, {-4, 0});
  auto* t = rt->gameObject()->AddComponent<kiln::Text>();
  t->fontSize = 11;
  t->color = color;
  t->raycastTarget = false;
  t->alignment = kiln::TextAnchor::MiddleLeft;
  t->text = text;
  return t;
}

// A row of the page, `row` rows from the top (rows are 34 units apart).
kiln::RectTransform* Row(kiln::Transform* page, const char* name, int row, float x, float width) {
  // x is the left edge, while the position is the centre: for x = 10 and width 200 the centre is
  // 110. Row 3 lies at -24 - 102 = -126 and, being 28 high, reaches from -112 to -140.
  return Rect(page, name, {0, 1}, {0, 1}, {x + width / 2, -24.0f - 34.0f * row}, {width, 28});
}

kiln::Toggle* Switch(kiln::Transform* page, const char* name, const char* label, int row) {
  auto* rt = Row(page, name, row, 10, 220);
  auto* box = Rect(rt, "Background", {0, 0.5f}, {0, 0.5f}, {12, 0}, {20, 20});
  box->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.85f, 0.85f, 0.85f, 1);
  auto* check = Rect(box, "Checkmark", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {12, 12});
  auto* mark = check->gameObject()->AddComponent<kiln::Image>();
  mark->color = kiln::Color(0.1f, 0.6f, 0.2f, 1);
  auto* text = Label(rt, "Label", label, kiln::Color::white());
  // Starts the text to the right of the box, which spans 2 to 22.
  text->rectTransform()->set_offsetMin({28, 0});
  auto* toggle = rt->gameObject()->AddComponent<kiln::Toggle>();
  toggle->targetGraphic = box->gameObject()->GetComponent<kiln::Image>();
  toggle->graphic = mark;
  return toggle;
}

kiln::InputField* Field(kiln::Transform* page, const char* name, int row) {
  auto* rt = Row(page, name, row, 10, 200);
  rt->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color::white();
  auto* field = rt->gameObject()->AddComponent<kiln::InputField>();
  field->textComponent = Label(rt, "Text", "", kiln::Color(0.1f, 0.1f, 0.1f, 1));
  // textComponent is assigned first, so that it is already there when Awake runs.
  field->Awake();
  return field;
}

kiln::Button* PageButton(kiln::Transform* page, const char* name, const char* label, int row, float x) {
  auto* rt = Row(page, name, row, x, 110);
  rt->gameObject()->AddComponent<kiln::Image>()->color = kiln::Color(0.35f, 0.35f, 0.45f, 1);
  auto* b = rt->gameObject()->AddComponent<kiln::Button>();
  Label(rt, "Text", label, kiln::Color::white())->alignment = kiln::TextAnchor::MiddleCenter;
  return b;
}

kiln::Text* ListText(kiln::Transform* page, const char* name, int row, float height) {
  // The top edge matches that of a Row with the same number: for row 4 both start at -146. A
  // height of 60 then reaches -206, which takes up rows 4 and 5 and ends before row 6 at -214.
  auto* rt = Rect(page, name, {0, 1}, {0, 1}, {10 + 230.0f / 2, -10.0f - 34.0f * row - height / 2}, {230, height});
  auto* t = rt->gameObject()->AddComponent<kiln::Text>();
  t->fontSize = 11;
  t->color = kiln::Color(0.9f, 0.9f, 0.9f, 1);
  t->raycastTarget = false;
  t->alignment = kiln::TextAnchor::UpperLeft;
  return t;
}

// Static initialisation registers the builder under TEMPLATE_PATH; the constant exists for this
// side effect and its value is not read.
[[maybe_unused]] const bool registered = [] {
  kiln::Resources::RegisterTemplate(ContentQuorAds::TEMPLATE_PATH, &ContentQuorAds::BuildTemplate);
  return true;
}();

}  // namespace

kiln::GameObject* ContentQuorAds::BuildTemplate() {
  kiln::RectTransform* page = Rect(nullptr, "ContentQuorAds", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* c = page->gameObject()->AddComponent<ContentQuorAds>();
  c->campaign_capping_toggle = Switch(page, "CampaignCapping", "Campaign capping", 0);
  c->creative_capping_toggle = Switch(page, "CreativeCapping", "Creative capping", 1);
  c->game_capping_toggle = Switch(page, "GameCapping", "Game capping", 2);
  c->input_ad_filter = Field(page, "InputAdFilter", 3);
  // The filter field ends at 210, so the buttons, each 110 wide, start at 220 and 340 on the same
  // row.
  c->add_filter_button = PageButton(page, "AddFilter", "Add filter", 3, 220);
  c->remove_filter_button = PageButton(page, "RemoveFilter", "Remove filter", 3, 340);
  c->ad_filters_list_text = ListText(page, "AdFilters", 4, 60);
  c->input_target_campaign = Field(page, "InputTargetCampaign", 6);
  c->set_target_button = PageButton(page, "SetTarget", "Set target", 6, 220);
  c->clear_target_button = PageButton(page, "ClearTarget", "Clear target", 6, 340);
  c->target_campaign_text = ListText(page, "TargetCampaign", 7, 24);
  c->action_message = ListText(page, "ActionMessage", 8, 24);
  return page->gameObject();
}

void ContentQuorAds::Awake() {
  // The template in the hidden template scene only holds the layout; its copies run.
  if (gameObject()->scene() == kiln::World::PrefabScene() || wired_) return;
  // The flag keeps a second Awake from attaching the listeners again, which would run each handler
  // twice.
  wired_ = true;
  kiln::Ref<ContentQuorAds> self(this);
  // A missing control is skipped. The listener looks the page up through the Ref at each event, so
  // a control that outlives the page does nothing.
  auto bind_toggle = [&](kiln::Toggle* t, void (ContentQuorAds::*fn)(bool)) {
    if (t) t->onValueChanged.AddListener([self, fn](bool on) {
        if (ContentQuorAds* p = self.get()) (p->*fn)(on);
      });
  };
  auto bind_button = [&](kiln::Button* b, void (ContentQuorAds::*fn)()) {
    if (b) b->onClick.AddListener([self, fn] {
        if (ContentQuorAds* p = self.get()) (p->*fn)();
      });
  };
  bind_toggle(campaign_capping_toggle, &ContentQuorAds::OnToggleCampaignCapping);
  bind_toggle(creative_capping_toggle, &ContentQuorAds::OnToggleCreativeCapping);
  bind_toggle(game_capping_toggle, &ContentQuorAds::OnToggleGameCapping);
  bind_button(add_filter_button, &ContentQuorAds::OnAddFilter);
  bind_button(remove_filter_button, &ContentQuorAds::OnRemoveFilter);
  bind_button(set_target_button, &ContentQuorAds::OnSetTargetCampaign);
  bind_button(clear_target_button, &ContentQuorAds::OnClearTargetCampaign);

  // Target campaign, then filters, then the switches, each after the previous one.
  QuorAds::GetTargetAdCampaign()->Then(this, [self](const kiln::Pending<std::string>& target) {
    ContentQuorAds* p = self.get();
    // A failed target request ends the chain: the filters are not requested and the switches are
    // not set from the configuration.
    if (!p || target.IsFaulted()) return;
    UpdateText(p->target_campaign_text, {target.Result()});
    QuorAds::GetFilters()->Then(p, [self](const kiln::Pending<std::vector<std::string>>& filters) {
      ContentQuorAds* q = self.get();
      if (!q || filters.IsFaulted()) return;
      UpdateText(q->ad_filters_list_text, filters.Result());
      q->InitCappingToggleState();
    });
  });
}

// Each line ends with a line break, and an empty list clears the text.
void ContentQuorAds::UpdateText(kiln::Text* text, const std::vector<std::string>& lines) {
  if (!text) return;
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  text->text = out;
}

void ContentQuorAds::InitCappingToggleState() {
  const AppConfigSettings& s = AppConfig::settings;
  if (campaign_capping_toggle) campaign_capping_toggle->set_isOn(s.quor_ads_capping_campaign_capping_enabled);
  if (creative_capping_toggle) creative_capping_toggle->set_isOn(s.quor_ads_capping_creative_capping_enabled);
  if (game_capping_toggle) game_capping_toggle->set_isOn(s.quor_ads_capping_game_capping_enabled);
}

// The switches write through at once and show no message.
void ContentQuorAds::OnToggleCampaignCapping(bool enabled) { QuorAds::SetCampaignCappingState(enabled); }
void ContentQuorAds::OnToggleCreativeCapping(bool enabled) { QuorAds::SetCreativeCappingState(enabled); }
void ContentQuorAds::OnToggleGameCapping(bool enabled) { QuorAds::SetGameCappingState(enabled); }

void ContentQuorAds::ShowMessage(const std::string& message, kiln::Color color) {
  if (!action_message) return;
  action_message->color = color;
  action_message->text = message;
}

bool ContentQuorAds::ValidateInput(kiln::InputField* input, const std::string& success_message,
                                   const std::string& failed_message) {
  // A missing field counts as empty input and fails, so callers may use input->text() without a
  // check of their own once this returns true. Text of spaces or tabs alone fails too, but
  // accepted text is passed on by the callers untrimmed.
  const std::string text = input ? input->text() : "";
  if (text.find_first_not_of(" \t\r\n\f\v") == std::string::npos) {
    ShowMessage(failed_message, error_message_color);
    return false;
  }
  ShowMessage(success_message, successful_message_color);
  return true;
}

void ContentQuorAds::RefreshFilters() {
  kiln::Ref<ContentQuorAds> self(this);
  QuorAds::GetFilters()->Then(this, [self](const kiln::Pending<std::vector<std::string>>& filters) {
    // A failed answer leaves the old list on the page.
    if (ContentQuorAds* p = self.get(); p && !filters.IsFaulted()) UpdateText(p->ad_filters_list_text, filters.Result());
  });
}

void ContentQuorAds::RefreshTarget() {
  kiln::Ref<ContentQuorAds> self(this);
  QuorAds::GetTargetAdCampaign()->Then(this, [self](const kiln::Pending<std::string>& target) {
    if (ContentQuorAds* p = self.get(); p && !target.IsFaulted()) UpdateText(p->target_campaign_text, {target.Result()});
  });
}

void ContentQuorAds::OnAddFilter() {
  if (ValidateInput(input_ad_filter, "Successfully added filter.", "Ad Filter cannot be empty."))
    QuorAds::AddFilter(input_ad_filter->text());
  // Runs after a rejected input too, so the list is read again on each click.
  RefreshFilters();
}

void ContentQuorAds::OnRemoveFilter() {
  if (ValidateInput(input_ad_filter, "Successfully removed filter.", "Ad Filter cannot be empty."))
    QuorAds::RemoveFilter(input_ad_filter->text());
  RefreshFilters();
}

void ContentQuorAds::OnSetTargetCampaign() {
  if (ValidateInput(input_target_campaign, "Successfully set the target campaign.", "Ad Campaign cannot be empty."))
    QuorAds::SetTargetAdCampaign(input_target_campaign->text());
  RefreshTarget();
}

void ContentQuorAds::OnClearTargetCampaign() {
  // Clearing bypasses ValidateInput, which would reject an empty text.
  QuorAds::SetTargetAdCampaign("");
  ShowMessage("Cleared target ad campaign.", successful_message_color);
  RefreshTarget();
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ContentQuorAds)
