/*
 * Looks slots up by event key and hands play, stop and loop on to the effect the slot refers to;
 * with an unknown key or an empty effect reference these do nothing and the slot counts as not
 * playing.
 */
#include "effects/particle_preset_controller.h"

namespace Quorvik::Particles {

ParticleSlot* ParticlePresetController::GetSlot(EventKey key) {
  // The result points into m_particleSlots, so a later AddSlot may leave it dangling.
  for (ParticleSlot& slot : m_particleSlots)
    if (slot.eventKey() == key) return &slot;
  return nullptr;
}

void ParticlePresetController::PlaySlot(EventKey key) {
  if (ParticleSlot* slot = GetSlot(key)) slot->Play();
}

void ParticlePresetController::StopSlot(EventKey key) {
  ParticleSlot* slot = GetSlot(key);
  if (!slot) return;
  slot->Stop();
  if (ParticlesController* c = slot->particlesController()) c->isPlaying = false;
}

void ParticlePresetController::LoopSlot(EventKey key) {
  ParticleSlot* slot = GetSlot(key);
  if (!slot) return;
  slot->Play();
  // For a one-shot type Play only spawns one batch.
  if (ParticlesController* c = slot->particlesController()) c->isPlaying = true;
}

bool ParticlePresetController::IsSlotPlaying(EventKey key) {
  ParticleSlot* slot = GetSlot(key);
  ParticlesController* c = slot ? slot->particlesController() : nullptr;
  return c && c->isPlaying;
}

void ParticlePresetController::AddSlot(const ParticleSlot& slot) {
  if (GetSlot(slot.eventKey())) return;
  m_particleSlots.push_back(slot);
}

}  // namespace Quorvik::Particles

KILN_REGISTER(Quorvik::Particles::ParticlePresetController)
