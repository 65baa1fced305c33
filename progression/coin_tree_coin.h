// CoinTreeCoin: a coin that grows back over `waitToComplete` minutes and pays `coinsToAdd` when
// tapped once grown. The harvest time is saved per coin picture ("LastTime" + sprite name, the
// binary UTC date value), so the waiting goes on across runs; the time is measured in UTC, so a
// daylight-saving change does not move it.
#pragma once

#include <chrono>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/play_obj.h"

namespace Quorvik {

class CoinTreeCoin : public kiln::MonoBehaviour, public kiln::IPointerDownHandler {
  KILN_COMPONENT(CoinTreeCoin, kiln::MonoBehaviour)

 public:
  static constexpr const char* KEY_PREFIX = "LastTime";

  float waitToComplete = 0;
  int coinsToAdd = 0;
  std::shared_ptr<kiln::AudioClip> clickSound;
  float clickSoundVolume = 1;
  bool completed = false;
  kiln::Ref<kiln::SpriteRenderer> progressbarSprite;
  kiln::Ref<kiln::GameObject> progressBarObj;
  float startingSpriteSize = 0;  // the fill's full width (its x scale)
  std::chrono::system_clock::time_point timeToWaitFrom{};
  kiln::Vector3 startingScale, startingPosition;
  kiln::Ref<Vellum::PlayObj> playObj;

  void EnableColliders(bool enable);
  void SetProgressBar(kiln::GameObject* bar);
  // Minutes since the last harvest, in UTC.
  double ElapsedMinutes() const;
  // The growth 0..1 after `elapsedMinutes` of a coin needing `wait` minutes (32-bit floats).
  static float Progress(double elapsedMinutes, float wait);
  std::string key() const;

  void Start() override;
  void Update() override;
  void OnPointerDown(kiln::PointerEventData& e) override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("waitToComplete", &CoinTreeCoin::waitToComplete)
        .add("coinsToAdd", &CoinTreeCoin::coinsToAdd)
        .add("clickSound", &CoinTreeCoin::clickSound)
        .add("clickSoundVolume", &CoinTreeCoin::clickSoundVolume)
        .add("progressbarSprite", &CoinTreeCoin::progressbarSprite);
  }
};

}  // namespace Quorvik
