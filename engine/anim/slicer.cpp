/*
 * Cuts a game object into new objects along a world-space path. SliceSource finds the outline and
 * sprite, the path is brought into the target's local space, and every resulting polygon becomes
 * an object with its own mesh, collider and SlicedPiece record. That record holds the polygon and
 * sprite, which lets a piece be cut again without a SpriteRenderer. The target is hidden or
 * destroyed last, since the pieces copy from it.
 */
#include "engine/anim/slicer.h"

#include "engine/core/copy_fields.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace kiln::Slicing {

namespace {

// Names the components SliceObject builds, replaces or copies by itself; the general copy loop
// would otherwise duplicate them on a piece.
bool KitOwned(const Component& c) {
  return dynamic_cast<const Transform*>(&c) || dynamic_cast<const Collider2D*>(&c) ||
         dynamic_cast<const SpriteRenderer*>(&c) || dynamic_cast<const MeshRenderer*>(&c) ||
         dynamic_cast<const MeshFilter*>(&c) || dynamic_cast<const Rigidbody2D*>(&c) ||
         dynamic_cast<const SlicedPiece*>(&c);
}

// Vertices stay in the source object's local space, so the UV of each can be looked up in the
// sprite directly and the picture runs on across the cut.
std::shared_ptr<Mesh> PieceMesh(const Polygon& piece, const Sprite& sprite) {
  auto mesh = std::make_shared<Mesh>();
  for (Vector2 v : piece) {
    mesh->vertices.push_back({v.x, v.y, 0});
    mesh->uv.push_back(SpriteUV(sprite, v));
  }
  mesh->triangles = Triangulate(piece);
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

// A piece's stored polygon wins over its collider. Otherwise the first collider path is used if it
// has at least 3 points, and the sprite's outline if not. False means there is nothing to cut.
bool SliceSource(const GameObject* go, Polygon& polygon, std::shared_ptr<Sprite>& sprite) {
  if (!go) return false;
  if (auto* piece = go->GetComponent<SlicedPiece>(); piece && piece->sprite) {
    polygon = piece->polygon;
    sprite = piece->sprite;
    return !polygon.empty();
  }
  auto* r = go->GetComponent<SpriteRenderer>();
  if (!r || !r->sprite) return false;
  sprite = r->sprite;
  if (auto* c = go->GetComponent<PolygonCollider2D>(); c && c->pathCount() > 0 && c->GetPath(0).size() >= 3)
    polygon = c->GetPath(0);
  else
    polygon = SpriteOutline(*sprite);
  return true;
}

std::vector<GameObject*> SliceObject(GameObject* target, const std::vector<Vector2>& worldPath, const SliceOptions& options) {
  Polygon whole;
  std::shared_ptr<Sprite> sprite;
  if (!target || target->destroyed() || !SliceSource(target, whole, sprite)) return {};
  Transform* t = target->transform();
  std::vector<Vector2> local;
  local.reserve(worldPath.size());
  for (Vector2 w : worldPath) {
    // The target's own z puts the path in the object's plane before the inverse transform.
    Vector3 l = t->InverseTransformPoint({w.x, w.y, t->position().z});
    local.push_back({l.x, l.y});
  }
  std::vector<Polygon> pieces = Cut(whole, local);
  // Nothing has been created or changed yet, so a path that yields no pieces leaves the target as
  // it was.
  if (pieces.empty()) return {};

  Renderer* look = target->GetComponent<SpriteRenderer>();
  if (!look) look = target->GetComponent<MeshRenderer>();
  auto* body = target->GetComponent<Rigidbody2D>();
  GameObject* layer = target;
  // Keeps the first object through repeated cuts: if A gives P and P gives Q, Q has slicedFrom P
  // but originalLayer A.
  if (auto* piece = target->GetComponent<SlicedPiece>(); piece && piece->originalLayer) layer = piece->originalLayer.get();

  std::vector<GameObject*> out;
  for (size_t i = 0; i < pieces.size(); ++i) {
    GameObject* go = GameObject::Create(target->name + " piece " + std::to_string(i));
    // Stays inactive until all pieces are complete, so none goes live half built.
    go->SetActive(false);
    go->tag = target->tag;
    go->layer = target->layer;
    Transform* pt = go->transform();
    // Same parent and local transform as the target, so polygons in its local space land exactly
    // where they were.
    pt->SetParent(t->parent(), false);
    pt->set_localPosition(t->localPosition());
    pt->set_localRotation(t->localRotation());
    pt->set_localScale(t->localScale());
    auto* filter = go->AddComponent<MeshFilter>();
    filter->mesh = PieceMesh(pieces[i], *sprite);
    auto* renderer = go->AddComponent<MeshRenderer>();
    // Each piece gets its own material copy, so setting the texture here leaves the target's
    // material alone.
    auto material = std::make_shared<Material>(look ? look->drawMaterial() : *Material::defaultMaterial());
    material->SetTexture("_MainTex", sprite->texture());
    renderer->set_material(material);
    if (look) {
      renderer->sortingLayerName = look->sortingLayerName;
      renderer->sortingOrder = look->sortingOrder;
    }
    auto* collider = go->AddComponent<PolygonCollider2D>();
    collider->SetPath(0, pieces[i]);
    if (body) AddComponentCopy(go, body);
    auto* piece = go->AddComponent<SlicedPiece>();
    piece->sprite = sprite;
    piece->polygon = pieces[i];
    piece->slicedFrom.reset(target);
    piece->originalLayer.reset(layer);
    for (const auto& c : target->components()) {
      if (!c || c->destroyed() || KitOwned(*c)) continue;
      // An unset filter copies every remaining component; a set one can refuse each in turn.
      if (options.copyComponent && !options.copyComponent(*c)) continue;
      AddComponentCopy(go, c.get());
    }
    out.push_back(go);
  }
  for (GameObject* go : out) go->SetActive(true);
  if (options.destroyOriginal) {
    Destroy(target);
  } else {
    // The kept target stops drawing and colliding but stays alive. This must follow the copying,
    // or pieces would inherit a body that is not simulated.
    for (Renderer* r : target->GetComponents<Renderer>()) r->set_enabled(false);
    for (Collider2D* c : target->GetComponents<Collider2D>()) c->set_enabled(false);
    if (body) body->set_simulated(false);
  }
  return out;
}

}  // namespace kiln::Slicing

KILN_REGISTER(kiln::SlicedPiece)
