/*
 * Defines the placement keywords and sorts them into groups that the hub consults before showing
 * an ad. The groups hold pointers to the constants, while lookups compare text, so a keyword built
 * from configuration matches without being the same object. A placement reaches its own text
 * through keyword_text, which also covers a placement without a keyword.
 */
#include "ads/ad_location.h"

namespace Quorvik {

// These texts are compared exactly, case included, with the keywords of the configured placements,
// so changing one here detaches the placements that use it. They are built during static
// initialization; a static initializer in another source file must not count on their text.
const AdLocationKeyword AdLocation::KEYWORD_START{"start"};
const AdLocationKeyword AdLocation::KEYWORD_BETWEEN_SCENES{"between_scenes"};
const AdLocationKeyword AdLocation::KEYWORD_MOVIE_THEATER{"movie_theater"};
const AdLocationKeyword AdLocation::KEYWORD_SCENE_BANNER{"scene_banner"};
// The text differs from the constant's name: a placement configured as "forced" is this one, and
// it has a second timer of its own in the hub.
const AdLocationKeyword AdLocation::KEYWORD_BRANCH_END{"forced"};
const AdLocationKeyword AdLocation::KEYWORD_PURCHASE_BRANCH{"purchase_branch"};
const AdLocationKeyword AdLocation::KEYWORD_PURCHASE_UNLOCK_ALL{"purchase_unlock_all"};
const AdLocationKeyword AdLocation::KEYWORD_PURCHASE_TIME_LIMIT{"purchase_time_limit"};
const AdLocationKeyword AdLocation::KEYWORD_DRESS_UP_ITEM{"dressup_item"};
const AdLocationKeyword AdLocation::KEYWORD_DECORATE_ITEM{"decorate_item"};
const AdLocationKeyword AdLocation::KEYWORD_DRAWING_COLOR{"drawing_color"};
const AdLocationKeyword AdLocation::KEYWORD_DRAWING_ITEM{"drawing_item"};
const AdLocationKeyword AdLocation::KEYWORD_MAIN_MAP_PANEL{"main_map_panel"};
const AdLocationKeyword AdLocation::KEYWORD_MAP_PANEL{"map_panel"};
const AdLocationKeyword AdLocation::KEYWORD_START_PANEL{"start_panel"};
const AdLocationKeyword AdLocation::KEYWORD_PURCHASE_LIVE{"purchase_live"};
const AdLocationKeyword AdLocation::KEYWORD_INCREASE_STATUS{"increase_status"};
const AdLocationKeyword AdLocation::KEYWORD_DRAG_ITEM{"drag_and_drop_item"};
const AdLocationKeyword AdLocation::KEYWORD_REWARD_COINS{"reward_coins"};
const AdLocationKeyword AdLocation::KEYWORD_DOUBLE_COINS{"double_coins"};
const AdLocationKeyword AdLocation::KEYWORD_TOOL_UNLOCK{"tool_unlock"};
const AdLocationKeyword AdLocation::KEYWORD_NOT_ENOUGH_COINS{"not_enough_coins"};
const AdLocationKeyword AdLocation::KEYWORD_TIMED_GIFT{"timed_gift"};
const AdLocationKeyword AdLocation::KEYWORD_CUSTOM_MORE_APPS{"custom_more_apps"};
const AdLocationKeyword AdLocation::KEYWORD_WATCH_AD_BUTTON{"watch_ad_button"};
const AdLocationKeyword AdLocation::KEYWORD_BRANCH_START_END{"branch_start_end"};
const AdLocationKeyword AdLocation::KEYWORD_DEBUG_CONSOLE{"debug_console"};

// Built on first call and kept for the whole run, so the returned reference stays valid.
// Membership puts a keyword under the hub's forced-ad timers.
const std::vector<const AdLocationKeyword*>& AdLocation::forced_locations() {
  static const std::vector<const AdLocationKeyword*> list{&KEYWORD_START, &KEYWORD_BETWEEN_SCENES, &KEYWORD_BRANCH_END,
                                                          &KEYWORD_BRANCH_START_END};
  return list;
}

// Shares no keyword with the forced list, so a forced placement is never also a soft one.
const std::vector<const AdLocationKeyword*>& AdLocation::soft_locations() {
  static const std::vector<const AdLocationKeyword*> list{&KEYWORD_START_PANEL, &KEYWORD_MAIN_MAP_PANEL,
                                                          &KEYWORD_MAP_PANEL, &KEYWORD_MOVIE_THEATER};
  return list;
}

// Kept by hand: a new keyword constant does not appear here until it is added.
const std::vector<const AdLocationKeyword*>& AdLocation::all_locations() {
  static const std::vector<const AdLocationKeyword*> list{
      &KEYWORD_START, &KEYWORD_BETWEEN_SCENES, &KEYWORD_MOVIE_THEATER, &KEYWORD_SCENE_BANNER, &KEYWORD_BRANCH_END,
      &KEYWORD_PURCHASE_BRANCH, &KEYWORD_PURCHASE_UNLOCK_ALL, &KEYWORD_PURCHASE_TIME_LIMIT, &KEYWORD_DRESS_UP_ITEM,
      &KEYWORD_DECORATE_ITEM, &KEYWORD_DRAWING_COLOR, &KEYWORD_DRAWING_ITEM, &KEYWORD_MAIN_MAP_PANEL,
      &KEYWORD_MAP_PANEL, &KEYWORD_START_PANEL, &KEYWORD_PURCHASE_LIVE, &KEYWORD_INCREASE_STATUS, &KEYWORD_DRAG_ITEM,
      &KEYWORD_REWARD_COINS, &KEYWORD_DOUBLE_COINS, &KEYWORD_TOOL_UNLOCK, &KEYWORD_NOT_ENOUGH_COINS,
      &KEYWORD_TIMED_GIFT, &KEYWORD_CUSTOM_MORE_APPS, &KEYWORD_WATCH_AD_BUTTON, &KEYWORD_BRANCH_START_END};
  return list;
}

// Compares text, not addresses, because callers pass plain strings. An unknown keyword gives
// false.
static bool InList(const std::vector<const AdLocationKeyword*>& list, const std::string& keyword) {
  for (const AdLocationKeyword* k : list)
    if (k->keyword() == keyword) return true;
  return false;
}

bool AdLocation::IsLocationForced(const std::string& keyword) { return InList(forced_locations(), keyword); }
bool AdLocation::IsLocationSoft(const std::string& keyword) { return InList(soft_locations(), keyword); }

// Returns a reference, so the fallback for a null keyword has to be a static; a temporary would
// dangle.
const std::string& AdLocation::keyword_text() const {
  static const std::string none;
  return keyword ? keyword->keyword() : none;
}

}  // namespace Quorvik
