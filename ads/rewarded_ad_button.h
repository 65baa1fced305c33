#pragma once
// RewardedAdButton: a scene button that asks the ad hub for a rewarded ad at its location and
// logs whether the player earned the reward (watched to the end or long enough).
#include <string>

#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

class RewardedAdButton : public kiln::MonoBehaviour, public kiln::IPointerClickHandler {
  KILN_COMPONENT(RewardedAdButton, kiln::MonoBehaviour)

 public:
  std::string location = "reward_coins";
  int rewards = 0;  // rewards earned by this button
  bool waiting = false;  // an ad it asked for is on screen

  void OnPointerClick(kiln::PointerEventData& e) override { Press(); }
  void Press();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("location", &RewardedAdButton::location);
  }
};

}  // namespace Quorvik
