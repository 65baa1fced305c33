#pragma once
// ContentQuorAds: the console tab "QuorAds" of the maker's ad client. Three switches turn the
// client's campaign, creative and game capping on and off; two fields add and remove campaign
// filters and set or clear the campaign the client must serve; the lists show what the client
// reports. The client wrapper adds the tab from the packed template
// "Prefabs/DebugConsole_ContentQuorAds", which BuildTemplate makes.
//
// The page's flows wait for the client (its operations wait for its start-up) and resume on
// the main thread; a flow whose page is gone by then is dropped.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Quorvik {

class ContentQuorAds : public kiln::MonoBehaviour {
  KILN_COMPONENT(ContentQuorAds, kiln::MonoBehaviour)

 public:
  static inline const kiln::Color successful_message_color{0, 1, 0, 1};
  static inline const kiln::Color error_message_color{1, 0, 0, 1};
  static inline const std::string TEMPLATE_PATH = "Prefabs/DebugConsole_ContentQuorAds";

  kiln::Ref<kiln::Toggle> campaign_capping_toggle;
  kiln::Ref<kiln::Toggle> creative_capping_toggle;
  kiln::Ref<kiln::Toggle> game_capping_toggle;
  kiln::Ref<kiln::InputField> input_ad_filter;
  kiln::Ref<kiln::Text> ad_filters_list_text;
  kiln::Ref<kiln::InputField> input_target_campaign;
  kiln::Ref<kiln::Text> target_campaign_text;
  kiln::Ref<kiln::Text> action_message;
  kiln::Ref<kiln::Button> add_filter_button;
  kiln::Ref<kiln::Button> remove_filter_button;
  kiln::Ref<kiln::Button> set_target_button;
  kiln::Ref<kiln::Button> clear_target_button;

  void OnToggleCampaignCapping(bool enabled);
  void OnToggleCreativeCapping(bool enabled);
  void OnToggleGameCapping(bool enabled);
  void OnAddFilter();
  void OnRemoveFilter();
  void OnSetTargetCampaign();
  void OnClearTargetCampaign();

  // Every line followed by a line break; no lines: the empty text.
  static void UpdateText(kiln::Text* text, const std::vector<std::string>& lines);
  void InitCappingToggleState();
  bool ValidateInput(kiln::InputField* input, const std::string& success_message, const std::string& failed_message);

  void Awake() override;

  // The page's template: the switches, fields, buttons and texts on a plain look.
  static kiln::GameObject* BuildTemplate();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("campaign_capping_toggle", &T::campaign_capping_toggle)
        .add("creative_capping_toggle", &T::creative_capping_toggle)
        .add("game_capping_toggle", &T::game_capping_toggle)
        .add("input_ad_filter", &T::input_ad_filter)
        .add("ad_filters_list_text", &T::ad_filters_list_text)
        .add("input_target_campaign", &T::input_target_campaign)
        .add("target_campaign_text", &T::target_campaign_text)
        .add("action_message", &T::action_message)
        .add("add_filter_button", &T::add_filter_button)
        .add("remove_filter_button", &T::remove_filter_button)
        .add("set_target_button", &T::set_target_button)
        .add("clear_target_button", &T::clear_target_button);
  }

 private:
  void ShowMessage(const std::string& message, kiln::Color color);
  void RefreshFilters();
  void RefreshTarget();
  bool wired_ = false;
};

}  // namespace Quorvik
