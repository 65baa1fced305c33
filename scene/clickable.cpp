/*
 * Handles taps on scene objects in two ways. Clickable pays out its rewards through the coin and
 * level systems where they exist, passes the click to its PlayObj and then closes itself by flag
 * and collider. ToggleObjectsOnClick hooks into its own PlayObj's click and also polls the mouse
 * each frame, sending matching events to its targets wherever the pointer is.
 */
#include "scene/clickable.h"

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "scene/audio_player.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "scene/play_obj.h"

namespace Vellum {

void Clickable::Start() {
  if (!GetComponent<kiln::BoxCollider2D>()) gameObject()->AddComponent<kiln::BoxCollider2D>();
  if (!correctSound)
    if (ScriptableDefaultSounds* s = AudioPlayer::defaultSounds()) correctSound = s->vellumCorrect;
  if (!isClickable)
    if (PlayObj* p = GetComponent<PlayObj>()) p->inputAllowed = false;
}

void Clickable::Clicked() {
  if (clicked) return;
  // Without a main camera the sound is skipped, but the rewards below are still given.
  if (correctSound)
    if (kiln::Camera* cam = kiln::Camera::main())
      kiln::AudioSource::PlayClipAtPoint(correctSound, cam->transform()->position(), 1);
  kiln::Vector3 at = transform()->position();
  if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinsValue, at);
  if (LevelProgress* l = LevelProgress::instance()) l->AddExp(expValue, at);
  PlayObj* p = GetComponent<PlayObj>();
  if (p) p->StopParticle(PlayObj::IDLE);
  if (p) p->TriggerEvent(PlayObj::CLICK);
  clicked = true;
  if (auto* box = GetComponent<kiln::BoxCollider2D>()) box->set_enabled(false);
}

void ToggleObjectsOnClick::Start() {
  m_playObj.reset(GetComponent<PlayObj>());
  if (!targets.empty() && m_playObj) {
    // The listener is not removed when this component goes, so it holds a Ref and checks it before
    // the call.
    kiln::Ref<ToggleObjectsOnClick> self(this);
    m_playObj->onClick.AddListener([self] {
      if (self) self->ToggleObjects();
    });
  } else {
    // Disabling also stops the polling in Update. Targets added after this point do not switch the
    // component on again, so AddTarget has to come before Start.
    set_enabled(false);
  }
}

void ToggleObjectsOnClick::AddTarget(PlayObj* target) { targets.emplace_back(target); }

void ToggleObjectsOnClick::ToggleObjects() {
  // Iterates over a copy because an event may lead to AddTarget, which can reallocate the list;
  // each Ref is tested on its turn, as an earlier event may have destroyed that target.
  for (const auto& t : std::vector<kiln::Ref<PlayObj>>(targets))
    if (PlayObj* p = t.get()) p->TriggerEvent(PlayObj::CLICK);
}

void ToggleObjectsOnClick::Update() {
  auto all = [&](PlayObj::Event e) {
    for (const auto& t : std::vector<kiln::Ref<PlayObj>>(targets))
      if (PlayObj* p = t.get()) p->TriggerEvent(e);
  };
  // On the frame of the press both this and the next test hold, so targets get TOUCH_START and
  // then HOLD.
  if (kiln::Input::GetMouseButtonDown(0)) all(PlayObj::TOUCH_START);
  if (kiln::Input::GetMouseButton(0)) all(PlayObj::HOLD);
  if (kiln::Input::GetMouseButtonUp(0)) {
    all(PlayObj::TOUCH_END);
    all(PlayObj::IDLE);
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Clickable)
KILN_REGISTER(Vellum::ToggleObjectsOnClick)
