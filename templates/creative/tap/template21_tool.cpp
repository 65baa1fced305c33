/*
 * Collects the scene's objects at Start and compares their positions with the working point on
 * each drag. The list shrinks as objects are hit here or completed elsewhere, so a drag searches
 * only those still open.
 */
#include "templates/creative/tap/template21_tool.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "templates/creative/tap/template21_object.h"

namespace Vellum {

void Template21Tool::Start() {
  MovableTool::Start();
  if (auto* sr = GetComponent<kiln::SpriteRenderer>()) sr->sortingOrder = 1;
  else if (auto* mr = GetComponent<kiln::MeshRenderer>()) mr->sortingOrder = 1;
  for (Template21Object* o : kiln::FindObjectsOfType<Template21Object>()) {
    clickables.emplace_back(o);
    o->DisableMouseInteraction();
  }
}

kiln::Vector3 Template21Tool::WorkingPoint() const {
  return transform()->TransformPoint({areaOffset.x, areaOffset.y, 0});
}

void Template21Tool::OnDrag(kiln::PointerEventData& e) {
  MovableTool::OnDrag(e);
  kiln::Vector3 w = WorkingPoint();
  // Objects already clicked (by a contact, or destroyed) are dropped, never clicked again.
  std::erase_if(clickables, [](const kiln::Ref<Template21Object>& r) { return !r || r->isCompleted(); });
  for (auto it = clickables.begin(); it != clickables.end(); ++it) {
    kiln::Vector3 p = (*it)->transform()->position();
    // Depth is ignored and the limit itself is outside: with toolScale 1, an object 0.9 away is
    // hit and one exactly 1 away is not.
    if (kiln::Vector2::Distance({p.x, p.y}, {w.x, w.y}) < toolScale) {
      // Copied out first because erase invalidates the iterator; the return then ends a loop that
      // could not continue.
      kiln::Ref<Template21Object> hit = *it;
      clickables.erase(it);
      hit->SetClick();
      return;
    }
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template21Tool)
