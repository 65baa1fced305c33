/*
 * Turns dragging into cutting: picking the tool up starts the slice cutters bound to it, and
 * letting go stops them. The click sound plays once on pickup, while the hold sound runs from
 * pickup to release.
 */
#include "templates/creative/knife/template42_tool.h"

#include "engine/anim/slice_cutter.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"

namespace Vellum {

void Template42Tool::Start() {
  MovableTool::Start();
  // A trigger: the knife takes the drag without pushing the pieces it cuts.
  auto* box = gameObject()->AddComponent<kiln::BoxCollider2D>();
  box->set_isTrigger(true);
  boxCollider.reset(box);
  // This is an input-wide setting, and nothing here turns it back on.
  kiln::Input::SetMultiTouchEnabled(false);
}

// Cutters are looked up on each call, and those following another transform are left unchanged.
void Template42Tool::BindCutters(bool cutting) {
  for (kiln::SliceCutter* c : kiln::FindObjectsOfType<kiln::SliceCutter>())
    if (c->follow.get() == transform()) c->cutting = cutting;
}

void Template42Tool::OnBeginDrag(kiln::PointerEventData& e) {
  MovableTool::OnBeginDrag(e);
  if (clickSound) {
    kiln::Camera* cam = kiln::Camera::main();
    // Without a main camera the sound plays at the origin.
    kiln::AudioSource::PlayClipAtPoint(clickSound, cam ? cam->transform()->position() : kiln::Vector3{}, clickSoundVolume);
  }
  if (holdSound && audioSource) audioSource->Play();
  BindCutters(true);
}

void Template42Tool::OnEndDrag(kiln::PointerEventData& e) {
  MovableTool::OnEndDrag(e);
  if (holdSound && audioSource) audioSource->Stop();
  BindCutters(false);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template42Tool)
