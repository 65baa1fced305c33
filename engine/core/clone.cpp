// Instantiate: deep copy of a subtree through the components' field tables. References into
// the copied subtree point to the copies; references to anything else are kept.
#include <unordered_map>

#include "engine/core/object_context.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"

namespace kiln {

GameObject* GameObjectOf(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  return nullptr;
}

namespace {

class CloneContext : public ObjectContext {
 public:
  std::unordered_map<int64_t, Object*> copies;

  // Called with an id that Reference wrote. An id in the map gives the copy; another is looked up
  // in the world, so a reference out of the subtree keeps its target.
  Object* Resolve(const Json& ref) override {
    if (!ref.is_number_integer()) return nullptr;
    int64_t id = ref.get<int64_t>();
    auto it = copies.find(id);
    if (it != copies.end()) return it->second;
    return World::FindByInstanceId(id);
  }
  Json Reference(const Object* o) override { return o->GetInstanceID(); }
};

// Lists the subtree with parents before children, each with its parent's index: A with children B
// and D, and C under B, gives (A,-1), (B,0), (C,1), (D,0). A destroyed child is left out with all
// below it.
void Collect(GameObject* go, int parent, std::vector<std::pair<GameObject*, int>>& out) {
  int index = static_cast<int>(out.size());
  out.push_back({go, parent});
  for (Transform* k : go->transform()->children())
    if (k->gameObject() && !k->gameObject()->destroyed()) Collect(k->gameObject(), index, out);
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original || original->destroyed()) {
    Debug::LogError("Instantiate: the object to copy is missing or destroyed");
    return nullptr;
  }
  std::vector<std::pair<GameObject*, int>> nodes;
  // The list is complete before any copy exists, so copying an object under itself does not copy
  // the copies.
  Collect(original, -1, nodes);

  CloneContext ctx;
  ctx.where = "Instantiate(" + original->name + ")";
  std::vector<GameObject*> copies(nodes.size());
  // Copies go to the parent's scene, else to the scene being loaded, else to the active scene.
  Scene* target = parent && parent->gameObject() ? parent->gameObject()->scene()
                  : World::creating()            ? World::CreationScene()
                                                 : World::ActiveScene();

  World::BeginCreation(target);
  for (size_t i = 0; i < nodes.size(); ++i) {
    GameObject* src = nodes[i].first;
    GameObject* dst = World::NewObject(i == 0 ? src->name + "(Clone)" : src->name);
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->SetActive(src->activeSelf());
    copies[i] = dst;
    ctx.copies[src->GetInstanceID()] = dst;
    // The parent's copy exists already because Collect lists it first.
    if (nodes[i].second >= 0) dst->transform()->SetParent(copies[nodes[i].second]->transform(), false);
    for (const auto& c : src->components()) {
      if (c->destroyed()) continue;
      if (c.get() == src->transform()) {
        // A new object already has a plain Transform, so only a derived class needs attaching. The
        // map entry is made afterwards and records the transform dst then has.
        if (typeid(*c) != typeid(Transform)) dst->AttachComponent(c->CreateSame());
        ctx.copies[c->GetInstanceID()] = dst->transform();
        continue;
      }
      std::shared_ptr<Component> copy = c->CreateSame();
      if (!copy) {
        Debug::LogWarning("Instantiate: component " + std::string(c->className()) + " on \"" + src->name + "\" cannot be copied");
        // With no map entry the field pass skips this component, and references to it still
        // resolve to the original.
        continue;
      }
      // Set before attaching, so the copy joins its object with the right enabled state.
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) static_cast<Behaviour*>(copy.get())->set_enabled(b->enabled());
      ctx.copies[c->GetInstanceID()] = copy.get();
      dst->AttachComponent(copy);
    }
  }
  // Fields, now that every copy exists.
  for (size_t i = 0; i < nodes.size(); ++i) {
    GameObject* src = nodes[i].first;
    for (const auto& c : src->components()) {
      if (c->destroyed()) continue;
      auto it = ctx.copies.find(c->GetInstanceID());
      if (it == ctx.copies.end()) continue;
      auto* dst = static_cast<Component*>(it->second);
      FieldScope scope(ctx, std::string(src->name) + "." + c->className());
      // Writing turns references into ids and reading resolves them through ctx. This needs the
      // full map: a field on the root may point to a component on the last child.
      dst->ReadFields(c->WriteFields(ctx), ctx);
    }
  }
  GameObject* root = copies[0];
  // Placement follows the field pass, which would otherwise overwrite it with the source
  // transform's own fields. Without a parent, the copy takes the original's position and rotation,
  // since the original may itself sit under a parent.
  if (parent) {
    root->transform()->SetParent(parent, worldPositionStays);
  } else {
    root->transform()->set_position(original->transform()->position());
    root->transform()->set_rotation(original->transform()->rotation());
  }
  World::EndCreation();
  return root;
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  // Keeping the world position would be wasted work, as the pose is replaced just below.
  GameObject* go = Instantiate(original, parent, false);
  if (go) {
    go->transform()->set_position(position);
    go->transform()->set_rotation(rotation);
  }
  return go;
}

}  // namespace kiln
