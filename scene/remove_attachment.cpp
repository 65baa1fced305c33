/*
 * Clears one slot's attachment once at start, building the skeleton first if needed, since there
 * is no slot to change before that.
 */
#include "scene/remove_attachment.h"

#include "engine/anim/skeleton.h"
#include "engine/core/game_object.h"
#include "engine/platform/debug.h"

namespace Vellum {

void RemoveAttachment::Start() {
  auto* sk = GetComponent<kiln::SkeletonAnimation>();
  if (sk && !sk->valid()) sk->Initialize(false);
  if (!sk || !sk->skeleton()) return;
  // A failed call only logs a warning.
  if (!sk->skeleton()->SetAttachment(SlotName, "")) kiln::Debug::LogWarning("RemoveAttachment: no slot \"" + SlotName + "\"");
}

}  // namespace Vellum

KILN_REGISTER(Vellum::RemoveAttachment)
