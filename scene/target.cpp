/*
 * Keeps the state of snap spots and moves parallax layers. A Target hides itself at wake and then
 * only records whether it is taken. A Foreground remembers its target's last x and, each
 * LateUpdate, adds the movement since then, scaled by rate, to its PlayObj's position.
 */
#include "scene/target.h"

#include <cmath>

#include "engine/core/developer_settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "scene/play_obj.h"

namespace Vellum {

void Target::Awake() {
  // Alpha 0 hides the sprite while its renderer stays enabled; the mesh is looked for only when
  // there is no sprite renderer.
  if (auto* sr = GetComponent<kiln::SpriteRenderer>()) sr->color = {1, 1, 1, 0};
  else if (auto* mr = GetComponent<kiln::MeshRenderer>()) mr->set_enabled(false);
}

void Target::TakeSpot() {
  if (targetAcceptsMultipleObjects) return;
  // FreeSpot leaves this flag set, so a spot that is freed and taken again still counts as
  // rewarded.
  _rewardGiven = true;
  spotTaken = true;
  if (targetLines) targetLines->SetActive(false);
}

void Target::FreeSpot() {
  _finishedSnapping = false;
  spotTaken = false;
  if (targetLines) targetLines->SetActive(true);
}

void Foreground::Awake() {
  m_playObj.reset(GetComponent<PlayObj>());
  if (target) m_targetLastX = target->position().x;
}

void Foreground::LateUpdate() {
  PlayObj* p = m_playObj.get();
  kiln::Transform* t = target.get();
  if (!p || !t) return;
  // At rate 50 a target step of 2 moves the layer by 2 / 0.5 = 4; at rate 0 it moves by the same
  // 2.
  float tx = t->position().x;
  // At rate 100 the division has no finite result and x is held at 0.
  float x = p->m_position.x + (tx - m_targetLastX) / (1 - rate / 100);
  if (!std::isfinite(x)) x = 0;
  p->m_position.x = x;
  m_targetLastX = tx;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Target)
KILN_REGISTER(Vellum::Foreground)
