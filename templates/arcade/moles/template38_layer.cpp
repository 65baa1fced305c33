/*
 * Moves one pop-up object between its hidden and its raised place and takes the taps on it. ShowUp
 * starts ShowingUpRoutine, which rises, waits and sinks by way of LerpPosition; a tap stops that
 * and starts a sink of its own. Both moves share mole_time_mark and currentSpeed, so only one may
 * run at a time. The sink ends in Hide, which clears visible and so lets the template raise the
 * object again.
 */
#include "templates/arcade/moles/template38_layer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "scene/play_obj.h"
#include "templates/arcade/moles/template38.h"

namespace Vellum {

void Template38Layer::Start() { Init(); }

// Taken once, before the first raise: the template may raise an object whose own start step
// has not run yet (the template starts first in scene order).
void Template38Layer::Init() {
  if (initialized_) return;
  initialized_ = true;
  if (!playObj) playObj.reset(GetComponent<PlayObj>());
  if (!template38) template38.reset(kiln::FindObjectOfType<Template38>());
  finalPosition = transform()->position();
  // The scene place is the raised one: at y 2 with up (0, 1, 0) and distance 1 the object hides at
  // y 1. A second run would take the hidden place for the raised one, hence initialized_.
  initialPosition = finalPosition - transform()->up() * movementDistance;
  PlaceAt(initialPosition);
  currentSpeed = movementSpeed;
  SetVisible(false);
}

// PlayObj holds a position of its own; both are set so that they agree.
void Template38Layer::PlaceAt(kiln::Vector3 p) {
  if (playObj) playObj->m_position = p;
  transform()->set_position(p);
}

void Template38Layer::ShowUp() {
  Init();
  StopCoroutine(show_);
  StopCoroutine(sink_);
  visible = true;  // on its way: the template does not raise it again
  show_ = StartCoroutine(ShowingUpRoutine());
}

void Template38Layer::SetVisible(bool on) {
  if (mesh) mesh->set_enabled(on);
  if (sprite) sprite->set_enabled(on);
  visible = on;
  if (collider) collider->set_enabled(on);
}

void Template38Layer::PlayStartEndAnimation(bool start) {
  if (playObj) playObj->PlaySlotAnimation(start ? PlayObj::START : PlayObj::END);
  visible = start;
  if (collider) collider->set_enabled(start);
}

void Template38Layer::Hide() {
  if (customShowingUpMethod) SetVisible(false);
  else PlayStartEndAnimation(false);
}

kiln::Routine Template38Layer::ShowingUpRoutine() {
  currentSpeed = movementSpeed;
  PlaceAt(initialPosition);
  co_await kiln::NextFrame{};
  if (customShowingUpMethod) SetVisible(true);
  else PlayStartEndAnimation(true);
  // Opens the object for a new tap; until here a tap from the last round still blocks.
  clicked = false;
  co_await LerpPosition(initialPosition, finalPosition, false);
  co_await kiln::WaitForSeconds{display_time};
  co_await LerpPosition(finalPosition, initialPosition, true);
}

// The mark runs from 0 to 1 whatever the distance, so a move takes about 1 / currentSpeed seconds:
// 1 s at speed 1, 0.2 s at speed 5.
kiln::Routine Template38Layer::LerpPosition(kiln::Vector3 start, kiln::Vector3 end, bool hideAtEnd) {
  while (mole_time_mark < 1) {
    // The clamp keeps a curve that overshoots from carrying the object past either end.
    float f = speedCurve.length() > 0 ? std::clamp(speedCurve.Evaluate(mole_time_mark), 0.f, 1.f) : mole_time_mark;
    PlaceAt(start + (end - start) * f);
    mole_time_mark += kiln::Time::deltaTime() * currentSpeed;
    co_await kiln::NextFrame{};
  }
  mole_time_mark = 0;
  PlaceAt(end);
  if (hideAtEnd) Hide();
}

void Template38Layer::GiveCoins() {
  kiln::Vector3 at = transform()->position();
  if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinsValue, at);
  if (LevelProgress* l = LevelProgress::instance()) l->AddExp(expValue, at);
}

void Template38Layer::OnPointerDown(kiln::PointerEventData&) {
  // One payment per raise: the flag holds until ShowingUpRoutine clears it.
  if (clicked) return;
  if (template38 && template38->frozen) return;  // the game is lost and starts over
  clicked = true;
  GiveCoins();
  currentSpeed = tapped_speed;
  StopCoroutine(show_);
  StopCoroutine(sink_);
  // The stopped move leaves its time mark behind; the tap's sink starts from where the object is.
  mole_time_mark = 0;
  kiln::Vector3 from = playObj ? playObj->m_position : transform()->position();
  sink_ = StartCoroutine(LerpPosition(from, initialPosition, true));
  if (template38) template38->LayerClicked(this);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template38Layer)
