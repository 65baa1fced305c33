/*
 * Tests once per frame, after the base step, whether the scene is finished, and then starts its
 * closing animations and sounds.
 */
#include "templates/creative/tap/template21.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/routine/time.h"
#include "scene/clickable.h"

namespace Vellum {

void Template21::Update() {
  Template::Update();
  if (state != STAT_ENABLED) return;
  if (autoEnd) currentTimer -= kiln::Time::deltaTime();
  // Leaving STAT_ENABLED makes this happen once.
  if (currentTimer <= 0 || CheckIfTapObjLeft()) PlayEndAnimationsAndSounds();
}

void Template21::AddAutoEndTimer(float timer) {
  autoEnd = true;
  // Only an exact 0 selects the default: 2.5 stays 2.5, while a negative value ends the scene at
  // the next enabled Update.
  currentTimer = timer == 0 ? DEFAULT_TIMER : timer;
}

bool Template21::CheckIfTapObjLeft() {
  for (Clickable* c : kiln::FindObjectsOfType<Clickable>())
    if (!c->clicked) return false;
  return true;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template21)
