/*
 * Keeps a strand's root still while tools turn it, switches its look between a sprite and a mesh
 * material, and sorts the two pieces of a cut. Start records the first look, listens for cuts and
 * adds the strand to the template's hair list. Contact with a held tool reaches OnTriggerStay2D,
 * whose actions call back into the turning and material methods. OnDestroy drops the cut handler.
 */
#include "templates/creative/salon/template52_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/slice_cutter.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/routine/time.h"
#include "scene/rotation_extensions.h"
#include "templates/creative/salon/template52.h"
#include "templates/creative/salon/template52_play_obj.h"
#include "templates/creative/salon/template52_tool.h"
#include "templates/creative/salon/template52_tools.h"

namespace Vellum {

kiln::Vector3 Template52Layer::worldPivot() const { return transform()->TransformPoint({pivot.x, pivot.y, 0}); }

// The shaper's material can still be null before a shaper has started; AssignMaterial ignores
// null, so the mesh then keeps its look.
std::shared_ptr<kiln::Material> Template52Layer::currentMaterial() const {
  return isShaped ? Template52HairShaper::overrideMaterial : initialMaterial;
}

void Template52Layer::Start() {
  // A second run would subscribe the cut handler twice and enter the strand twice in the hair
  // list.
  if (started_) return;
  started_ = true;
  spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  meshRenderer.reset(GetComponent<kiln::MeshRenderer>());
  // A strand without a sprite keeps the initialSprite and initialMaterial it already holds.
  if (kiln::SpriteRenderer* r = spriteRenderer.get(); r && r->sprite) {
    initialSprite = r->sprite;
    initialMaterial = std::make_shared<kiln::Material>("Sprites/Default");
    initialMaterial->SetTexture("_MainTex", initialSprite->texture());
  }
  EnsureCuttable();
  kiln::Ref<Template52Layer> self(this);
  sliceHandler_ = Subscribe([self](const std::vector<kiln::GameObject*>* pieces) {
    if (self) self->SliceOffLowerPart(pieces);
  });
  if (Template52* t = template52.get()) t->hair.emplace_back(this);
  AssignMaterial(currentMaterial());
}

void Template52Layer::OnDestroy() {
  if (sliceHandler_ >= 0) Unsubscribe(sliceHandler_);
  sliceHandler_ = -1;
}

void Template52Layer::OnTriggerStay2D(kiln::Collider2D* other) {
  if (!other || !kiln::Input::GetMouseButton(0)) return;
  Template52* t = template52.get();
  Template52Tool* tool = t ? t->FindTool(other->transform()) : nullptr;
  if (!tool || tool->ToolMethods.empty()) return;
  // The list is copied in case an action changes it, and self is tested before each action because
  // an earlier one may destroy the strand.
  std::vector<Template52Tool::Action> actions = tool->ToolMethods;
  kiln::Ref<Template52Layer> self(this);
  for (auto& a : actions)
    if (self && a) a(this);
}

// Moves the position onto the root, turns, then steps back by the newly turned pivot, so the root
// stays put. At scale 1, with position (0,0) and pivot (0,1), the position first becomes (0,1);
// after a quarter turn counterclockwise q is (-1,0), the position ends at (1,1), and the root is
// still at (0,1).
void Template52Layer::RotateAroundPivot(kiln::Vector2 direction) {
  // A NaN written into the position would stay there, since each later turn only adds to it.
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) return;
  kiln::Transform* t = transform();
  kiln::Vector3 p = t->rotation() * kiln::Vector3{pivot.x, pivot.y, 0};
  t->set_position(t->position() + p);
  RotationExtensions::LookAt2D(t, {direction.x, direction.y, 0}, true);
  kiln::Vector3 q = t->rotation() * kiln::Vector3{pivot.x, pivot.y, 0};
  t->set_position(t->position() - q);
}

void Template52Layer::AssignMaterial(const std::shared_ptr<kiln::Material>& material) {
  meshRenderer.reset(GetComponent<kiln::MeshRenderer>());
  kiln::MeshRenderer* r = meshRenderer.get();
  // Tested before shown_ is set, so a strand without a mesh does not record a look it never
  // showed.
  if (!r || !material) return;
  // Only a change of look makes a new copy; the physics step asks on every contact.
  if (shown_ == material) return;
  shown_ = material;
  // The override material is shared by strands, so each mesh gets its own copy. shown_ keeps the
  // source, because the test above compares pointers.
  auto copy = std::make_shared<kiln::Material>(*material);
  // A piece keeps its texture mapping: the look's texture replaces the piece's own.
  r->set_material(copy);
}

void Template52Layer::ResetTexture() {
  if (kiln::SpriteRenderer* r = spriteRenderer.get()) r->sprite = initialSprite;
  if (GetComponent<kiln::MeshRenderer>()) {
    isShaped = false;
    AssignMaterial(initialMaterial);
  }
}

float Template52Layer::SqrDistance(kiln::Vector3 a, kiln::Vector3 b) {
  kiln::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

void Template52Layer::SliceOffLowerPart(const std::vector<kiln::GameObject*>* pieces) {
  // A degenerate cut can give fewer than two pieces: nothing falls.
  if (!pieces || pieces->size() < 2 || !(*pieces)[0] || !(*pieces)[1]) return;
  const kiln::Vector3 root = worldPivot();
  float d[2];
  for (int i = 0; i < 2; ++i) {
    kiln::Vector3 c;
    if (auto* col = (*pieces)[i]->GetComponent<kiln::Collider2D>()) c = col->bounds().center;
    // The centre as seen from the strand (its own local units), placed by the strand.
    kiln::Vector3 local = (*pieces)[i]->transform()->InverseTransformPoint(c);
    // This point and the root are both taken at local z 0, so the pieces' depth does not sway the
    // comparison.
    kiln::Vector3 q = transform()->TransformPoint({local.x, local.y, 0});
    d[i] = SqrDistance(q, root);
  }
  // Squared distances are enough for comparing: 1 and 9 drop the second piece. A tie also drops
  // the second, as the test is strict.
  kiln::GameObject* falling = d[0] > d[1] ? (*pieces)[0] : (*pieces)[1];
  if (auto* body = falling->GetComponent<kiln::Rigidbody2D>()) {
    body->set_bodyType(kiln::RigidbodyType2D::Dynamic);
    body->set_mass(sliced_off_hair_mass);
    body->set_drag(sliced_off_hair_drag);
  }
  if (auto* p = falling->GetComponent<Template52PlayObj>()) p->shouldDrawIntoSmart = false;
  float after = kiln::Random::Range(seconds_to_destroy_sliced_hair_min, seconds_to_destroy_sliced_hair_max);
  kiln::Ref<kiln::GameObject> ref(falling);
  // The piece's own strand component runs the timer, so it lives as long as the piece.
  kiln::MonoBehaviour* timer = falling->GetComponent<Template52Layer>();
  if (!timer) timer = this;
  timer->Invoke([ref] {
    if (ref) kiln::Destroy(ref.get());
  }, after);
}

// Drops the whole strand without a cut, with its own drag and a fixed delay. Each call sets
// another timer; the first to fire destroys the object, and the later ones find the reference
// empty.
void Template52Layer::RemoveTouchedStrands() {
  if (auto* body = GetComponent<kiln::Rigidbody2D>()) {
    body->set_bodyType(kiln::RigidbodyType2D::Dynamic);
    body->set_mass(sliced_off_hair_mass);
    body->set_drag(trimmed_hair_drag);
  }
  kiln::Ref<kiln::GameObject> ref(gameObject());
  Invoke([ref] {
    if (ref) kiln::Destroy(ref.get());
  }, time_to_destroy_trimmed_hair);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template52Layer)
