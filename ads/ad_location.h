#pragma once
// Ad placements: the location keywords the game asks for ads by, and one configured placement
// (a keyword offered by one ad of one network).
#include <memory>
#include <string>
#include <vector>

namespace Quorvik {

class AdData;

// One keyword; compared by its exact text.
class AdLocationKeyword {
 public:
  explicit AdLocationKeyword(std::string keyword) : keyword_(std::move(keyword)) {}
  const std::string& keyword() const { return keyword_; }
  const std::string& getKeyword() const { return keyword_; }
  bool operator==(const AdLocationKeyword& o) const { return keyword_ == o.keyword_; }

 private:
  std::string keyword_;
};

class AdLocation {
 public:
  std::shared_ptr<const AdLocationKeyword> keyword;
  int location_id = 0;
  int campaign_id = 0;
  int ad_id = 0;
  double fill_rate = 0;
  int priority = 0;
  std::shared_ptr<AdData> ad;

  static const AdLocationKeyword KEYWORD_START;
  static const AdLocationKeyword KEYWORD_BETWEEN_SCENES;
  static const AdLocationKeyword KEYWORD_MOVIE_THEATER;
  static const AdLocationKeyword KEYWORD_SCENE_BANNER;
  static const AdLocationKeyword KEYWORD_BRANCH_END;
  static const AdLocationKeyword KEYWORD_PURCHASE_BRANCH;
  static const AdLocationKeyword KEYWORD_PURCHASE_UNLOCK_ALL;
  static const AdLocationKeyword KEYWORD_PURCHASE_TIME_LIMIT;
  static const AdLocationKeyword KEYWORD_DRESS_UP_ITEM;
  static const AdLocationKeyword KEYWORD_DECORATE_ITEM;
  static const AdLocationKeyword KEYWORD_DRAWING_COLOR;
  static const AdLocationKeyword KEYWORD_DRAWING_ITEM;
  static const AdLocationKeyword KEYWORD_MAIN_MAP_PANEL;
  static const AdLocationKeyword KEYWORD_MAP_PANEL;
  static const AdLocationKeyword KEYWORD_START_PANEL;
  static const AdLocationKeyword KEYWORD_PURCHASE_LIVE;
  static const AdLocationKeyword KEYWORD_INCREASE_STATUS;
  static const AdLocationKeyword KEYWORD_DRAG_ITEM;
  static const AdLocationKeyword KEYWORD_REWARD_COINS;
  static const AdLocationKeyword KEYWORD_DOUBLE_COINS;
  static const AdLocationKeyword KEYWORD_TOOL_UNLOCK;
  static const AdLocationKeyword KEYWORD_NOT_ENOUGH_COINS;
  static const AdLocationKeyword KEYWORD_TIMED_GIFT;
  static const AdLocationKeyword KEYWORD_CUSTOM_MORE_APPS;
  static const AdLocationKeyword KEYWORD_WATCH_AD_BUTTON;
  static const AdLocationKeyword KEYWORD_BRANCH_START_END;
  static const AdLocationKeyword KEYWORD_DEBUG_CONSOLE;

  // start, between_scenes, forced, branch_start_end: the ads the game imposes.
  static const std::vector<const AdLocationKeyword*>& forced_locations();
  // start_panel, main_map_panel, map_panel, movie_theater: all the ".full" edition shows.
  static const std::vector<const AdLocationKeyword*>& soft_locations();
  // Every keyword but debug_console.
  static const std::vector<const AdLocationKeyword*>& all_locations();

  static bool IsLocationForced(const std::string& keyword);
  static bool IsLocationSoft(const std::string& keyword);

  const std::string& keyword_text() const;
};

}  // namespace Quorvik
