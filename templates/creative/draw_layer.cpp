/*
 * Both calls do nothing when playObj is empty, and a repeated play call leaves a running
 * INTERACTIVE loop undisturbed.
 */
#include "templates/creative/draw_layer.h"

namespace Vellum {

void DrawLayer::PlayDrawEffect() {
  PlayObj* p = playObj.get();
  if (p && !p->ParticleIsPlaying(PlayObj::INTERACTIVE)) p->LoopParticle(PlayObj::INTERACTIVE);
}

void DrawLayer::StopDrawEffect() {
  if (PlayObj* p = playObj.get()) p->StopParticle(PlayObj::INTERACTIVE);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::DrawLayer)
