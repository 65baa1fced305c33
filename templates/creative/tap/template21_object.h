// Template21Object: a tappable object of the tap-all scene. A click (a tap on its PlayObj, or the
// scene's Template21Tool passing over it) plays the correct or wrong reaction by the object's
// subtype, pays its coins and experience and switches its collider off. Also the base of moving
// tappable objects, which replace the start step and SetClick.
#pragma once

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/zelk_sound.h"

namespace Vellum {

class PlayObj;

class Template21Object : public kiln::MonoBehaviour, public kiln::IPhysicsCallbacks {
  KILN_COMPONENT(Template21Object, kiln::MonoBehaviour)

 public:
  int coinsValue = 0;
  int expValue = 0;
  ZelkSound clickSound;
  bool interactable = true;  // cleared when the tool takes over the input
  kiln::Ref<PlayObj> m_playObj;
  bool m_completed = false;
  kiln::Ref<kiln::Collider2D> _collider;

  void Awake() override;
  void Start() override {}
  virtual void SetClick();
  void DisableMouseInteraction();
  void OnCollisionEnter2D(kiln::Collision2D& collision) override;
  void OnTriggerEnter2D(kiln::Collider2D* other) override;

  bool isCorrect() const;
  bool isCompleted() const { return m_completed; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("coinsValue", &Template21Object::coinsValue)
        .add("expValue", &Template21Object::expValue)
        .add("clickSound", &Template21Object::clickSound)
        .add("interactable", &Template21Object::interactable);
  }

 private:
  void Touched(kiln::GameObject* other);
};

}  // namespace Vellum
