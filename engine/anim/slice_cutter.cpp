#include "engine/anim/slice_cutter.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"

namespace kiln {

namespace {

// Each piece gets an impulse of `force` away from the cut object's centre.
void PushApart(GameObject* cut, const std::vector<GameObject*>& pieces, float force) {
  Vector3 c = cut->transform()->position();
  for (GameObject* p : pieces) {
    auto* body = p->GetComponent<Rigidbody2D>();
    auto* col = p->GetComponent<Collider2D>();
    if (!body || !col) continue;
    Vector3 b = col->bounds().center;
    Vector2 d{b.x - c.x, b.y - c.y};
    float len = d.magnitude();
    if (len < 1e-5f) continue;
    body->AddForce(d * (force / len), ForceMode2D::Impulse);
  }
}

}  // namespace

int SliceCutter::CutAlong(const std::vector<Vector2>& path) { return Cut(path, nullptr); }

int SliceCutter::Cut(const std::vector<Vector2>& path, std::unordered_map<const GameObject*, size_t>* from) {
  if (path.size() < 2) return 0;
  int cut = 0;
  for (Sliceable* s : FindObjectsOfType<Sliceable>()) {
    if (s->spent) continue;
    GameObject* go = s->gameObject();
    Ref<Component> receiver = s->receiver;
    // A piece made by this path is cut only by the part of the path after its birth (the
    // part before runs along its edge).
    size_t start = 0;
    if (from)
      if (auto it = from->find(go); it != from->end()) start = it->second;
    if (path.size() - start < 2) continue;
    std::vector<GameObject*> pieces =
        start == 0 ? Slicing::SliceObject(go, path, options)
                   : Slicing::SliceObject(go, std::vector<Vector2>(path.begin() + long(start), path.end()), options);
    if (pieces.empty()) continue;
    ++cut;
    if (!options.destroyOriginal) s->spent = true;
    for (GameObject* p : pieces) {
      if (from) (*from)[p] = path.size() - 1;
      if (Sliceable* copy = p->GetComponent<Sliceable>()) {
        copy->receiver = receiver;  // the same layer hears
        copy->spent = false;
      }
    }
    if (addedForce > 0) PushApart(go, pieces, addedForce);
    if (auto* r = dynamic_cast<ISliceReceiver*>(receiver.get())) r->OnPieces(pieces);
  }
  return cut;
}

SliceTrail* SliceCutter::trail() {
  for (Transform* c : transform()->children())
    if (auto* t = c->gameObject()->GetComponent<SliceTrail>()) return t;
  GameObject* go = GameObject::Create("trail");
  go->transform()->SetParent(transform(), false);
  return go->AddComponent<SliceTrail>();
}

void SliceCutter::Update() {
  bool on = false;
  Vector2 at = position_;
  if (Transform* t = follow.get()) {
    on = cutting;
    Vector3 p = t->position();
    at = {p.x + areaOffset.x, p.y + areaOffset.y};
  } else if (Camera* cam = Camera::main()) {
    on = Input::GetMouseButton(0);
    Vector3 w = cam->ScreenToWorldPoint(Input::mousePosition());
    at = {w.x, w.y};
  }
  position_ = at;
  if (SliceTrail* tr = trail()) tr->Follow(at, on);
  if (!on) {
    path_.clear();
    bornAt_.clear();
    return;
  }
  if (!path_.empty()) {
    Vector2 last = path_.back();
    if ((at - last).magnitude() < minStep) return;
  }
  path_.push_back(at);
  // Objects the path went through are cut even when a neighbour they overlap was cut first.
  Cut(path_, &bornAt_);
}

}  // namespace kiln

KILN_REGISTER(kiln::Sliceable)
KILN_REGISTER(kiln::SliceCutter)
