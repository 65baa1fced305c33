/*
 * Turns a tap or a tool contact into a reaction, a sound, a payment and a completed mark. Awake
 * decides the input route: without a tool it listens for taps, otherwise SetClick is reached
 * through Touched or from the tool's drag check. The completed mark is what makes the tool drop
 * the object from its list.
 */
#include "templates/creative/tap/template21_object.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collision2d.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "scene/object_sub_type.h"
#include "scene/play_obj.h"
#include "scene/template.h"
#include "templates/creative/tap/template21_tool.h"

namespace Vellum {

void Template21Object::Awake() {
  m_playObj.reset(GetComponent<PlayObj>());
  if (!m_playObj) return;
  // With a tool in the scene the tool clicks the objects; taps do not.
  if (!kiln::FindObjectOfType<Template21Tool>()) {
    kiln::Ref<Template21Object> self(this);
    m_playObj->onClick.AddListener([self] {
      if (self) self->SetClick();
    });
  }
  // A collider of another kind is kept; the box is only the fallback, so that contacts have
  // something to hit.
  kiln::Collider2D* c = GetComponent<kiln::Collider2D>();
  if (!c) c = gameObject()->AddComponent<kiln::BoxCollider2D>();
  _collider.reset(c);
}

void Template21Object::SetClick() {
  PlayObj* p = m_playObj.get();
  if (!p) return;
  p->TriggerEvent(PlayObj::CLICK);
  // Stays NONE for other subtypes. Coins and experience below are paid whatever the subtype, the
  // wrong one included.
  PlayObj::Event reaction = PlayObj::NONE;
  if (p->subtype == ObjectSubType::TYPE_WRONG_OBJECT) {
    reaction = PlayObj::WRONG;
  } else if (p->subtype == ObjectSubType::TYPE_CORRECT_OBJECT) {
    if (Template* t = Template::activeInstance()) t->IncreaseStatusBarOnCorrectAction();
    reaction = PlayObj::CORRECT;
  }
  p->PlaySound(clickSound, false, false);
  p->TriggerEvent(reaction);
  kiln::Vector3 at = transform()->position();
  if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinsValue, at);
  if (LevelProgress* l = LevelProgress::instance()) l->AddExp(expValue, at);
  if (p->particleController()) p->StopParticle(PlayObj::IDLE);
  // With the collider off, further contacts no longer reach Touched.
  if (kiln::Collider2D* c = _collider.get()) c->set_enabled(false);
  m_completed = true;
}

void Template21Object::DisableMouseInteraction() {
  if (m_playObj) m_playObj->inputAllowed = false;
  interactable = false;
}

void Template21Object::Touched(kiln::GameObject* other) {
  if (!other || !other->GetComponent<Template21Tool>()) return;
  SetClick();
  // Repeated here because SetClick is virtual and an override may not set the mark.
  m_completed = true;
}

void Template21Object::OnCollisionEnter2D(kiln::Collision2D& collision) { Touched(collision.gameObject()); }

void Template21Object::OnTriggerEnter2D(kiln::Collider2D* other) {
  Touched(other ? other->gameObject() : nullptr);
}

bool Template21Object::isCorrect() const {
  return m_playObj && m_playObj->subtype == ObjectSubType::TYPE_CORRECT_OBJECT;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template21Object)
