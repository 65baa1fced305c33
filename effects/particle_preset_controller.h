// Particle slots of a scene object: each ParticleSlot binds one event key to one mesh particle
// effect (ParticlesController). The scene object plays, stops and loops the slot of an event
// and asks whether it plays; a slot plays while its effect emits continuously.
#pragma once

#include <vector>

#include "effects/event_key.h"
#include "effects/particles_controller.h"
#include "engine/core/component.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "scene/animation_slots.h"

namespace Quorvik::Particles {

class ParticleSlot {
 public:
  EventKey m_eventKey = EventKey::NONE;
  kiln::Ref<ParticlesController> m_particleWrapper;

  EventKey eventKey() const { return m_eventKey; }
  void set_eventKey(EventKey k) { m_eventKey = k; }
  ParticlesController* particlesController() const { return m_particleWrapper.get(); }
  void set_particlesController(ParticlesController* c) { m_particleWrapper.reset(c); }

  void Play() {
    if (ParticlesController* c = m_particleWrapper.get()) c->Play();
  }
  void Stop() {
    if (ParticlesController* c = m_particleWrapper.get()) c->Stop();
  }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("m_eventKey", &ParticleSlot::m_eventKey).add("m_particleWrapper", &ParticleSlot::m_particleWrapper);
  }
};

class ParticlePresetController : public kiln::Behaviour, public Vellum::ParticleSlots {
  KILN_COMPONENT(ParticlePresetController, kiln::Behaviour)

 public:
  // In list order; a list set on the scene object may repeat a key, and then only the first
  // slot of that key is used.
  std::vector<ParticleSlot> m_particleSlots;

  ParticleSlot* GetSlot(EventKey key);
  void PlaySlot(EventKey key) override;
  // Stops the effect and clears its continuous emission (one-shot types included).
  void StopSlot(EventKey key) override;
  // Plays and then emits continuously until stopped.
  void LoopSlot(EventKey key) override;
  bool IsSlotPlaying(EventKey key) override;
  // Nothing when a slot with the same key exists.
  void AddSlot(const ParticleSlot& slot);
  std::vector<ParticleSlot>& GetSlotsList() { return m_particleSlots; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("m_particleSlots", &ParticlePresetController::m_particleSlots);
  }
};

}  // namespace Quorvik::Particles
