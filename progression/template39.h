// Template39: the reward-video scene. "btn_play" shows a rewarded ad at "movie_theater" (the
// music pauses meanwhile) and pays `rewardSize` coins when it was watched to its end; the music
// resumes whether or not it was.
#pragma once

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "scene/play_obj.h"
#include "scene/template.h"

namespace Quorvik {

class Template39 : public Vellum::Template {
  KILN_COMPONENT(Template39, Vellum::Template)

 public:
  static constexpr int STAT_SHOWING_AD = 100;
  static constexpr int STAT_SHOWING_CROSS_PROMO = 101;

  kiln::Ref<Vellum::PlayObj> btnPlay;
  int rewardSize = 200;

  bool IsWatchAdScene() const override { return true; }

  void Start() override;
  void Update() override;
  void TryShowVideo() { ShowVideo(); }
  void ShowVideo();
  bool ShowAd();
  void GiveReward();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("rewardSize", &Template39::rewardSize);
  }

 private:
  void PauseSoundtracks(bool pause);
};

}  // namespace Quorvik
