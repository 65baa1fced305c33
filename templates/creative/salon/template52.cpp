/*
 * Prepares the salon scene and offers lookups and one shared sound source. Start configures the
 * slice cutters, makes sure an audio source exists, and then reopens the tools whose ids were
 * saved as purchased. FindTool and GetHairCenter work on the tools and hair lists, while Start
 * searches the whole scene for the tools to unlock.
 */
#include "templates/creative/salon/template52.h"

#include <algorithm>

#include "core/saved_data.h"
#include "engine/anim/slice_cutter.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/render/mesh_renderer.h"
#include "scene/play_obj.h"
#include "scene/tool_lock.h"
#include "templates/creative/drag/template20.h"
#include "templates/creative/salon/template52_layer.h"
#include "templates/creative/salon/template52_tool.h"
#include "templates/creative/slicing/sliceable_template.h"

namespace Vellum {

void Template52::Start() {
  Template::Start();
  for (kiln::SliceCutter* c : kiln::FindObjectsOfType<kiln::SliceCutter>()) {
    c->addedForce = scissors_force;
    c->options.copyComponent = [](const kiln::Component& x) { return SliceableTemplate::CopiesToPieces(x); };
    // Without the cut trail the scissors cut unseen.
    if (!show_cut_trail)
      if (auto* r = c->trail()->GetComponent<kiln::MeshRenderer>()) r->set_enabled(false);
  }
  kiln::AudioSource* a = GetComponent<kiln::AudioSource>();
  if (!a) {
    a = gameObject()->AddComponent<kiln::AudioSource>();
    a->playOnAwake = false;
  }
  audioSource.reset(a);
  unlockedDraggablesList.clear();
  // The tools start first (their class order), so their locks exist here.
  if (kiln::GameObject::Find("Quorvik") && Quorvik::SavedData::HasKey(PurchasedDraggablesKey())) {
    // Repeated ids are kept once: saved ids 3, 5, 3 leave 3, 5 in the list.
    for (int id : Template20::ParseIds(Quorvik::SavedData::GetString(PurchasedDraggablesKey())))
      if (std::find(unlockedDraggablesList.begin(), unlockedDraggablesList.end(), id) == unlockedDraggablesList.end())
        unlockedDraggablesList.push_back(id);
    for (Template52Tool* t : kiln::FindObjectsOfType<Template52Tool>()) {
      PlayObj* p = t->playObj.get();
      if (!p || !t->draggableLock) continue;
      if (std::find(unlockedDraggablesList.begin(), unlockedDraggablesList.end(), p->imgID) == unlockedDraggablesList.end()) continue;
      t->draggableLock->OpenLock(false);
      // An unlocked tool leaves its parent and becomes a root object.
      t->transform()->SetParent(nullptr, true);
    }
  }
}

Template52Tool* Template52::FindTool(const kiln::Transform* t) const {
  for (const kiln::Ref<Template52Tool>& tool : tools)
    if (tool && tool->transform() == t) return tool.get();
  // A transform that belongs to no listed tool gives null, so callers must check the result.
  return nullptr;
}

std::optional<kiln::Vector2> Template52::GetHairCenter() const {
  kiln::Vector2 sum;
  int n = 0;
  for (const kiln::Ref<Template52Layer>& l : hair)
    if (l && !l->gameObject()->destroyed()) {
      // A reference can still resolve to an object already marked destroyed, so such strands are
      // left out of the average.
      kiln::Vector3 p = l->transform()->position();
      sum = sum + kiln::Vector2{p.x, p.y};
      ++n;
    }
  // No strands means no centre, which also avoids dividing by zero. Strands at (0, 0) and (2, 4)
  // give (1, 2).
  if (n == 0) return std::nullopt;
  return sum * (1.f / float(n));
}

void Template52::PlaySound(const std::shared_ptr<kiln::AudioClip>& clip) {
  kiln::AudioSource* a = audioSource.get();
  // A request made while a clip is playing is dropped, not queued. Repeated calls during a drag
  // therefore do not restart the sound, but a different clip has to wait for the end or for
  // StopSound.
  if (!clip || !a || a->isPlaying()) return;
  a->set_clip(clip);
  a->set_loop(false);
  a->Play();
}

void Template52::StopSound() {
  if (kiln::AudioSource* a = audioSource.get(); a && a->isPlaying()) a->Stop();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template52)
