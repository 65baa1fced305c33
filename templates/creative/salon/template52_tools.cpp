/*
 * Gives each salon tool its effect on strands. Comb, shaper, resetter and scissors append an
 * action after the base Start, and the touched strand calls it with itself as argument. The dryer
 * instead works from Update on the whole hair list, without contact. The comb's stroke comes from
 * a coroutine, and the scissors only switch the cutters that follow them.
 */
#include "templates/creative/salon/template52_tools.h"

#include <cmath>

#include "effects/particles_controller.h"
#include "engine/anim/slice_cutter.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "scene/play_obj.h"
#include "scene/rotation_extensions.h"
#include "templates/creative/salon/template52.h"
#include "templates/creative/salon/template52_layer.h"

namespace Vellum {

namespace {

// Gives length 1, or a zero vector when the input is too short to have a direction, which callers
// test by magnitude. For example (3,4) has length 5 and becomes (0.6,0.8).
kiln::Vector2 Normalized(kiln::Vector2 v) {
  float len = v.magnitude();
  return len > 1e-6f ? v * (1 / len) : kiln::Vector2{};
}

// Without a main camera the result is in screen pixels; the comb still gets a usable direction, as
// it normalizes the difference of two such points.
kiln::Vector2 PointerWorld2D() {
  kiln::Camera* cam = kiln::Camera::main();
  kiln::Vector3 m = kiln::Input::mousePosition();
  if (!cam) return {m.x, m.y};
  kiln::Vector3 w = cam->ScreenToWorldPoint(m);
  return {w.x, w.y};
}

}  // namespace

// Comb.

void Template52Comb::Start() {
  Template52Tool::Start();
  kiln::Ref<Template52Comb> self(this);
  ToolMethods.push_back([self](Template52Layer* l) {
    if (self) self->Comb(l);
  });
  // Set before sampling starts, so the first stroke is measured from the pointer and not from the
  // origin.
  oldPos = PointerWorld2D();
  StartCoroutine(Sample());
}

kiln::Routine Template52Comb::Sample() {
  for (;;) {
    co_await kiln::WaitForSeconds(0.2f);
    kiln::Vector2 now = PointerWorld2D();
    // Points back along the stroke: moving from (0,0) to (2,0) gives (-1,0). A pointer that rests
    // for a whole interval gives zero, and Comb then leaves strands alone.
    direction = Normalized(oldPos - now);
    oldPos = now;
  }
}

void Template52Comb::Comb(Template52Layer* layer) {
  if (active && layer && direction.magnitude() > 0) layer->RotateAroundPivot(direction);
}

// Dryer.

void Template52Dryer::Update() {
  // The base step finishes an unlock, so a locked dryer would never be freed without this call.
  Template52Tool::Update();
  auto* fx = particles.get();
  if (!active) {
    if (PlayObj* p = playObj.get()) p->set_rotation2D(0);
    if (fx && fx->isPlaying) fx->Stop();
    return;
  }
  Template52* t = template52.get();
  std::optional<kiln::Vector2> center = t ? t->GetHairCenter() : std::nullopt;
  // With no strand left the dryer keeps its last direction and blows nothing.
  if (!center) return;
  kiln::Vector3 at = transform()->position();
  kiln::Vector2 me{at.x, at.y};
  // Runs from the hair's centre to the dryer: a dryer at (3,4) over a centre at (0,0) gives
  // (0.6,0.8). Exactly on the centre there is no direction, so the last one stays.
  if (kiln::Vector2 d = Normalized(me - *center); d.magnitude() > 0) direction = d;
  // Works on a copy, so the loop holds if the hair list changes meanwhile; entries can be empty
  // references and are skipped.
  std::vector<kiln::Ref<Template52Layer>> strands = t->hair;
  for (const kiln::Ref<Template52Layer>& l : strands) {
    if (!l) continue;
    kiln::Vector3 sp = l->transform()->position();
    kiln::Vector2 d = Normalized(me - kiln::Vector2{sp.x, sp.y});
    kiln::Vector3 r = kiln::Random::insideUnitSphere();
    // The random part is drawn anew for each strand and frame, at most 0.2 long, so strands
    // flutter around their direction to the dryer. On a strand's own position d is zero and the
    // random part alone steers.
    l->RotateAroundPivot(d + kiln::Vector2{r.x, r.y} * HAIRDRYER_INTENSITY);
  }
  if (PlayObj* p = playObj.get()) RotationExtensions::LookAt2D(p, {direction.x, direction.y, 0}, HAIRDRYER_OFFSET_ANGLE, false);
  if (fx) {
    if (rotateDryer) fx->direction = direction;
    if (!fx->isPlaying) fx->Play();
  }
}

// Shaper.

void Template52HairShaper::Start() {
  Template52Tool::Start();
  // Strands compare materials by pointer, so this new object counts as a new look even with the
  // same texture.
  overrideMaterial = std::make_shared<kiln::Material>("Sprites/Default");
  if (overrideSprite) overrideMaterial->SetTexture("_MainTex", overrideSprite->texture());
  kiln::Ref<Template52HairShaper> self(this);
  ToolMethods.push_back([self](Template52Layer* l) {
    if (self) self->ShapeHair(l);
  });
}

void Template52HairShaper::ShapeHair(Template52Layer* layer) {
  if (!active || !layer) return;
  layer->isShaped = true;
  // A strand with a sprite renderer changes its sprite; one without, such as a mesh piece, takes
  // the material.
  if (kiln::SpriteRenderer* r = layer->spriteRenderer.get()) r->sprite = overrideSprite;
  else layer->AssignMaterial(overrideMaterial);
}

// Resetter.

void Template52HairResetter::Start() {
  Template52Tool::Start();
  kiln::Ref<Template52HairResetter> self(this);
  ToolMethods.push_back([self](Template52Layer* l) {
    if (self) self->ResetHair(l);
  });
}

void Template52HairResetter::ResetHair(Template52Layer* layer) {
  if (active && layer) layer->ResetTexture();
}

// Scissors.

void Template52Scissors::Start() {
  Template52Tool::Start();
  kiln::Ref<Template52Scissors> self(this);
  ToolMethods.push_back([self](Template52Layer* l) {
    if (self) self->Slice(l);
  });
}

void Template52Scissors::BindCutters(bool cutting) {
  // Cutters are looked up at each call and matched by the transform they follow, so those
  // following another object are left alone.
  for (kiln::SliceCutter* c : kiln::FindObjectsOfType<kiln::SliceCutter>())
    if (c->follow.get() == transform()) c->cutting = cutting;
}

void Template52Scissors::OnBeginDrag(kiln::PointerEventData& e) {
  Template52Tool::OnBeginDrag(e);
  // Tested after the base call, which does not pick up a locked tool, so such a tool cuts nothing.
  if (active) BindCutters(true);
}

void Template52Scissors::OnEndDrag(kiln::PointerEventData& e) {
  Template52Tool::OnEndDrag(e);
  // Not tied to active, so the cutters are switched off whatever state the base call leaves.
  BindCutters(false);
}

// The strand is unused: contact gives only the sound, while the cutting is left to the cutters.
void Template52Scissors::Slice(Template52Layer*) {
  if (Template52* t = template52.get()) t->PlaySound(sound_action);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template52Comb)
KILN_REGISTER(Vellum::Template52Dryer)
KILN_REGISTER(Vellum::Template52HairShaper)
KILN_REGISTER(Vellum::Template52HairResetter)
KILN_REGISTER(Vellum::Template52Scissors)
