// The lives of the runners: scene objects tagged "Live" with a PlayObj, ordered by z from
// highest to lowest. A life is lost from the end of that order; a correct object that shows
// the first life's picture gives one back.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "scene/play_obj.h"

namespace Vellum {

class RunnerLives {
 public:
  static constexpr const char* TAG = "Live";

  std::vector<kiln::Ref<PlayObj>> livesList;
  int liveImgID = 0;

  // Every active object tagged "Live" with a PlayObj; the number found.
  int Collect();
  int count() const { return static_cast<int>(livesList.size()); }
  bool GivesLife(int imgID) const { return !livesList.empty() && imgID == liveImgID; }
  // One life back (never above the number of lives): the life at the new count's end is shown
  // again, its END stopped and its START played.
  void GiveBack(int& livesLeft);
  // One life less; true when it was the last. `livesLeft` never goes below 0.
  bool TakeOne(int& livesLeft);

 private:
  static void Hide(PlayObj* life);
  static void Show(PlayObj* life);
};

}  // namespace Vellum
