// Template32: the daily bonus. Seven cards "rw1" .. "rw7" stand for the days of a streak; once
// per UTC calendar day the player collects the coins written on today's card ("reward_text").
// Consecutive days advance the streak up to day 7; a missed day starts it again at day 1. On a
// day already collected the scene skips itself. The streak is saved only when collected
// ("DaysInARow", "NextDay" = the collection's day number + 1).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "scene/play_obj.h"
#include "scene/template.h"

namespace Quorvik {

class Template32 : public Vellum::Template {
  KILN_COMPONENT(Template32, Vellum::Template)

 public:
  static constexpr const char* KEY_DAYS_IN_A_ROW = "DaysInARow";
  static constexpr const char* KEY_NEXT_DAY = "NextDay";

  std::shared_ptr<kiln::AudioClip> collectSound;
  kiln::Ref<Vellum::PlayObj> btnCollect, rewardCard;
  kiln::Ref<kiln::AudioSource> audioSource;
  int daysInRow = 0;
  int nextDay = 0;
  bool dailyBonusCollected = false;

  // The streak step of a visit on day `today`: from the saved (daysInRow, nextDay) to the day
  // offered now and the next due day; false when today was already collected.
  static bool NextStreak(int today, int& daysInRow, int& nextDay);

  void Awake() override;
  void CheckSkip() override;
  void Start() override;
  void Update() override;
  void CheckIfRewardsIsCollected();
  void AddIdleAnimation(Vellum::PlayObj* playObj);
  void CollectMoney();
  void OnCollectReward();
};

}  // namespace Quorvik
