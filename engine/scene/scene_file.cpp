/*
 * Turns JSON into live objects and back, and keeps the prefabs loaded from such files. Loading
 * goes in passes: objects and components are created and ids noted, then "parent" keys are
 * resolved, then component fields are read, so a reference may name an object that stands later in
 * the file. Saving walks the tree and makes ids from instance ids. Prefabs::Load runs the same
 * loading inside the prefab scene, and loading calls it in turn for nested prefabs, so the two
 * recurse into each other.
 */
#include "engine/scene/scene_file.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/object_context.h"
#include "engine/core/world.h"
#include "engine/data/parsed_files.h"
#include "engine/data/record.h"
#include "engine/data/registry.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"

namespace kiln {

namespace {

// Translates between references in JSON and object pointers. The loader fills `ids` as it creates
// objects; saving leaves it empty, because Reference makes its names from instance ids alone.
class SceneContext : public ObjectContext {
 public:
  std::unordered_map<std::string, GameObject*> ids;

  Object* Resolve(const Json& ref) override {
    if (ref.is_string()) {
      std::string s = ref.get<std::string>();
      // The prefix has seven characters, so "prefab:a.json" loads "a.json". Any other string is
      // looked up as an id.
      if (s.rfind("prefab:", 0) == 0) return Prefabs::Load(s.substr(7));
      auto it = ids.find(s);
      return it == ids.end() ? nullptr : it->second;
    }
    if (ref.is_object()) {
      if (auto p = ref.find("prefab"); p != ref.end() && p->is_string()) return Prefabs::Load(p->get<std::string>());
      auto idIt = ref.find("id");
      if (idIt == ref.end() || !idIt->is_string()) return nullptr;
      auto it = ids.find(idIt->get<std::string>());
      if (it == ids.end()) return nullptr;
      GameObject* go = it->second;
      auto comp = ref.find("component");
      if (comp == ref.end() || !comp->is_string()) return go;
      int index = ReadKey<int>(ref, "index", 0, *this);
      // The index counts down only at components of the named class. With index 1 the first match
      // lowers it to 0 and the second match is returned; too large an index ends in null.
      for (const auto& c : go->components())
        if (c->className() == comp->get<std::string>() && index-- == 0) return c.get();
      return nullptr;
    }
    return nullptr;
  }

  // Writes the forms Resolve reads back: a string for an object, an id with a class name for a
  // component. Null, a component without an object and any other kind of object give a JSON null.
  Json Reference(const Object* o) override {
    if (auto* go = dynamic_cast<const GameObject*>(o)) return "o" + std::to_string(go->GetInstanceID());
    auto* c = dynamic_cast<const Component*>(o);
    if (!c || !c->gameObject()) return Json();
    // Counts the components of the same class that come before this one, so the second of its
    // class gets index 1. Index 0 is not written, as Resolve takes it for the default.
    int index = 0;
    for (const auto& other : c->gameObject()->components()) {
      if (other.get() == c) break;
      if (std::string(other->className()) == c->className()) ++index;
    }
    Json j = {{"id", "o" + std::to_string(c->gameObject()->GetInstanceID())}, {"component", c->className()}};
    if (index) j["index"] = index;
    return j;
  }
};

// A component whose fields wait for the last pass. `data` points into the caller's JSON, which
// must stay alive and unchanged until then.
struct Pending {
  Component* component;
  const Json* data;
  std::string where;
};

// The keys an object entry may hold. A key that CreateObject learns to read must be added here
// too, or its use is logged as unknown.
const char* const kObjectKeys[] = {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children", "parent", "prefab"};

bool IsObjectKey(const std::string& k) {
  for (const char* key : kObjectKeys)
    if (k == key) return true;
  return false;
}

// A part whose key is absent or whose value cannot be read is left as it is, so an object copied
// from a prefab keeps the placement it came with.
void ApplyTransform(const Json& o, Transform* t, FieldContext& ctx) {
  if (auto it = o.find("position"); it != o.end()) {
    FieldScope s(ctx, "position");
    Vector3 v = t->localPosition();
    if (FieldIO<Vector3>::Read(*it, v, ctx)) t->set_localPosition(v);
  }
  if (auto it = o.find("rotation"); it != o.end()) {
    FieldScope s(ctx, "rotation");
    Quaternion q = t->localRotation();
    if (FieldIO<Quaternion>::Read(*it, q, ctx)) t->set_localRotation(q);
  }
  if (auto it = o.find("scale"); it != o.end()) {
    FieldScope s(ctx, "scale");
    Vector3 v = t->localScale();
    // A single number scales all axes alike: 2 gives (2, 2, 2).
    if (it->is_number()) {
      float f = it->get<float>();
      t->set_localScale({f, f, f});
    } else if (FieldIO<Vector3>::Read(*it, v, ctx)) {
      // With a list of two, z becomes 1 whatever the reader left there.
      if (it->is_array() && it->size() == 2) v.z = 1;
      t->set_localScale(v);
    }
  }
}

// The state of one Instantiate call. A nested prefab is loaded by a Loader of its own, so its ids
// do not mix with those of the file that uses it.
class Loader {
 public:
  SceneContext ctx;
  std::vector<Pending> pending;
  std::vector<std::pair<const Json*, GameObject*>> flatParents;
  // Objects that already had a transform entry. Both branches of AddComponent share the set, so a
  // plain "Transform" and a subclass on one object also count as two.
  std::unordered_set<GameObject*> transformListed;
  // Deeper "children" nesting is refused: loading, cloning and saving recurse per level.
  static constexpr int kMaxDepth = 100;

  // Makes the object of one entry and, by recursion, its children. A null return leaves out that
  // entry with its subtree, while its siblings still load. Roots have depth 0, so an object 100
  // levels below a root is still made and one at 101 is refused.
  GameObject* CreateObject(const Json& o, Transform* parent, int depth = 0) {
    if (depth > kMaxDepth) {
      ctx.Warn("\"children\" nested deeper than " + std::to_string(kMaxDepth) + " levels; the rest is left out");
      return nullptr;
    }
    if (!o.is_object()) {
      ctx.Warn("an object entry must be a JSON object");
      return nullptr;
    }
    GameObject* go = nullptr;
    // A prefab entry starts as a copy of the prefab; the keys handled below then change the copy,
    // and listed components and children are added to it.
    if (auto p = o.find("prefab"); p != o.end()) {
      if (!p->is_string()) {
        ctx.Warn("\"prefab\" must be a path");
        return nullptr;
      }
      GameObject* prefab = Prefabs::Load(p->get<std::string>());
      if (!prefab) return nullptr;
      go = kiln::Instantiate(prefab, parent, false);
      if (!go) return nullptr;
      // The default is the prefab's own name, not the name the copy was given.
      go->name = ReadKey<std::string>(o, "name", prefab->name, ctx);
    } else {
      go = World::NewObject(ReadKey<std::string>(o, "name", "GameObject", ctx));
      if (parent) go->transform()->SetParent(parent, false);
    }
    if (auto it = o.find("id"); it != o.end()) {
      // An id that is not a string is kept as its JSON text: the number 7 is stored as "7", and a
      // reference must spell it as that string.
      std::string id = it->is_string() ? it->get<std::string>() : it->dump();
      if (ctx.ids.count(id)) ctx.Warn("duplicate id \"" + id + "\"");
      // With a duplicate id the later object wins, also for references that stand before it,
      // because they are resolved after every object exists.
      ctx.ids[id] = go;
    }
    go->tag = ReadKey<std::string>(o, "tag", go->tag, ctx);
    if (auto it = o.find("layer"); it != o.end()) {
      int layer = go->layer;
      FieldScope s(ctx, "layer");
      if (FieldIO<int>::Read(*it, layer, ctx)) {
        // A layer outside the range is dropped and the object keeps the one it had.
        if (layer < 0 || layer > 31) ctx.Warn("layer must be 0..31");
        else go->layer = layer;
      }
    }
    if (auto it = o.find("active"); it != o.end()) {
      bool active = true;
      FieldScope s(ctx, "active");
      if (FieldIO<bool>::Read(*it, active, ctx)) go->SetActive(active);
    }
    ApplyTransform(o, go->transform(), ctx);
    for (auto it = o.begin(); it != o.end(); ++it)
      if (!IsObjectKey(it.key())) ctx.Warn("unknown object key \"" + it.key() + "\"");

    if (auto comps = o.find("components"); comps != o.end()) {
      if (!comps->is_array()) {
        ctx.Warn("\"components\" must be a list");
      } else {
        for (size_t i = 0; i < comps->size(); ++i) {
          const Json& c = (*comps)[i];
          FieldScope s(ctx, "components");
          FieldScope si(ctx, i);
          AddComponent(go, c);
        }
      }
    }
    if (auto kids = o.find("children"); kids != o.end()) {
      if (!kids->is_array()) {
        ctx.Warn("\"children\" must be a list");
      } else {
        for (size_t i = 0; i < kids->size(); ++i) {
          FieldScope s(ctx, "children");
          FieldScope si(ctx, i);
          CreateObject((*kids)[i], go->transform(), depth + 1);
        }
      }
    }
    // Only noted here, as the parent may not exist yet. The address of the entry is kept, so the
    // JSON must not be changed before ResolveFlatParents has run.
    if (o.contains("parent")) flatParents.push_back({&o, go});
    return go;
  }

  // Finds or creates the component, attaches it and applies "enabled". The other fields are only
  // checked by name here and are read in the last pass, when every object they may refer to has
  // been made.
  void AddComponent(GameObject* go, const Json& c) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      ctx.Warn("a component needs a \"type\" naming its class");
      return;
    }
    std::string type = c["type"].get<std::string>();
    Component* comp = nullptr;
    if (type == "Transform") {
      // A "Transform" entry creates nothing: its fields go to the transform the object already
      // has. The insert fails when the object is in the set already.
      if (!transformListed.insert(go).second) {
        ctx.Warn("a second transform component on one object is ignored");
        return;
      }
      comp = go->transform();
    } else {
      auto made = Registry<Component>::Instance().Create(type);
      if (!made) {
        ctx.Warn("unknown component class \"" + type + "\"");
        return;
      }
      // A transform subclass replaces the object's transform; a second one would free the
      // first while its fields wait to be read.
      if (dynamic_cast<Transform*>(made.get()) && !transformListed.insert(go).second) {
        ctx.Warn("a second transform component on one object is ignored");
        return;
      }
      // The raw pointer is taken before ownership moves to the object; `pending` relies on the
      // component staying alive there until its fields are read.
      comp = made.get();
      go->AttachComponent(std::move(made));
    }
    if (auto e = c.find("enabled"); e != c.end())
      if (auto* b = dynamic_cast<Behaviour*>(comp)) {
        bool enabled = true;
        if (FieldIO<bool>::Read(*e, enabled, ctx)) b->set_enabled(enabled);
      }
    for (auto it = c.begin(); it != c.end(); ++it) {
      const std::string& k = it.key();
      if (k == "type" || k == "enabled") continue;
      if (!comp->HasField(k)) ctx.Warn(type + " has no field \"" + k + "\"");
    }
    // The place is stored with the component, since `ctx.where` will have moved on by the time
    // ReadFields logs anything about it.
    pending.push_back({comp, &c, ctx.where + "." + type});
  }

  // Runs after all entries are created, so the order of objects in the list does not matter. An
  // object whose parent cannot be found stays where it was created.
  void ResolveFlatParents() {
    for (auto& [o, go] : flatParents) {
      const Json& p = (*o)["parent"];
      Object* target = ctx.Resolve(p);
      GameObject* pg = GameObjectOf(target);
      if (!pg) {
        ctx.Warn("object \"" + go->name + "\": broken parent reference " + p.dump());
        continue;
      }
      go->transform()->SetParent(pg->transform(), false);
    }
  }

  void ReadFields() {
    ctx.warnUnknownKeys = true;
    for (auto& p : pending) {
      // The old place is put back after the catch, so a reader that throws does not leave its name
      // on later warnings.
      std::string saved = ctx.where;
      ctx.where = p.where;
      // A field reader of some component may still take a value of the wrong kind badly: the
      // component keeps what it read so far, and the rest of the scene loads.
      try {
        p.component->ReadFields(*p.data, ctx);
      } catch (const std::exception& e) {
        ctx.Warn(std::string("fields not read: ") + e.what());
      }
      ctx.where = saved;
    }
  }
};

}  // namespace

// Takes three shapes: an object with an "objects" list, a bare list, or one object entry by
// itself. Other JSON gives a warning and no roots. A refused entry adds nothing to the result, so
// positions there may differ from those in the file.
std::vector<GameObject*> SceneFile::Instantiate(const Json& data, const std::string& where) {
  Loader loader;
  loader.ctx.where = where;
  std::vector<GameObject*> roots;
  const Json* list = &data;
  if (data.is_object()) {
    auto it = data.find("objects");
    if (it == data.end()) {
      // A single object (prefab files may be written so).
      if (GameObject* go = loader.CreateObject(data, nullptr)) roots.push_back(go);
      loader.ResolveFlatParents();
      loader.ReadFields();
      return roots;
    }
    list = &*it;
  }
  if (!list->is_array()) {
    loader.ctx.Warn("\"objects\" must be a list");
    return roots;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    FieldScope s(loader.ctx, "objects");
    FieldScope si(loader.ctx, i);
    if (GameObject* go = loader.CreateObject((*list)[i], nullptr)) roots.push_back(go);
  }
  loader.ResolveFlatParents();
  loader.ReadFields();
  return roots;
}

bool SceneFile::Read(const std::string& path, Json& out) {
  // A path that starts with a slash is used as it stands; others are taken under the data folder.
  // The held files are looked up by this full path.
  std::string full = path.empty() || path[0] == '/' ? path : JoinPath(Application::dataPath(), path);
  // A file a held scene load parsed on its worker is not read again.
  if (auto held = ParsedFiles::Find(full)) {
    out = *held;
    return true;
  }
  std::string text;
  if (!ReadFile(full, text)) {
    Debug::LogError("Scene file \"" + path + "\" not found");
    return false;
  }
  std::string position;
  if (!ParseJsonText(text, out, position)) {
    Debug::LogError("Scene file \"" + path + "\" is not valid JSON (" + position + ")");
    return false;
  }
  return true;
}

// Writes one object and, by recursion, its children. The tag "Untagged", layer 0 and the active
// state are left out, so a missing key stands for them.
static Json SaveTree(GameObject* go, SceneContext& ctx) {
  Json o = Json::object();
  o["id"] = "o" + std::to_string(go->GetInstanceID());
  o["name"] = go->name;
  if (go->tag != "Untagged") o["tag"] = go->tag;
  if (go->layer) o["layer"] = go->layer;
  if (!go->activeSelf()) o["active"] = false;
  Transform* t = go->transform();
  o["position"] = FieldIO<Vector3>::Write(t->localPosition(), ctx);
  o["rotation"] = FieldIO<Quaternion>::Write(t->localRotation(), ctx);
  o["scale"] = FieldIO<Vector3>::Write(t->localScale(), ctx);
  Json comps = Json::array();
  for (const auto& c : go->components()) {
    // The exact type is compared because position, rotation and scale say all there is to save of
    // a plain Transform. A subclass still needs an entry, or its class and its own fields would be
    // lost.
    if (c.get() == t && typeid(*t) == typeid(Transform)) continue;
    Json cj = Json::object();
    cj["type"] = c->className();
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
    Json fields = c->WriteFields(ctx);
    if (c.get() == t) {
      // These three are already written on the object itself.
      fields.erase("localPosition");
      fields.erase("localRotation");
      fields.erase("localScale");
    }
    // Fields lie flat beside "type" and "enabled", the layout AddComponent reads, so a component
    // field cannot use either of those names.
    for (auto it = fields.begin(); it != fields.end(); ++it) cj[it.key()] = it.value();
    comps.push_back(cj);
  }
  if (!comps.empty()) o["components"] = comps;
  Json kids = Json::array();
  for (Transform* k : t->children())
    if (k->gameObject()) kids.push_back(SaveTree(k->gameObject(), ctx));
  if (!kids.empty()) o["children"] = kids;
  return o;
}

Json SceneFile::Save(const Scene* scene) {
  SceneContext ctx;
  Json list = Json::array();
  for (GameObject* go : scene->GetRootGameObjects()) list.push_back(SaveTree(go, ctx));
  return Json{{"objects", list}};
}

// Gives a bare entry without an "objects" list, which Instantiate accepts as a single object.
Json SceneFile::SaveObject(GameObject* root) {
  SceneContext ctx;
  return SaveTree(root, ctx);
}

namespace {

// Templates are kept by the path as the caller wrote it, so two spellings of one file are loaded
// as two prefabs.
struct PrefabStore {
  std::map<std::string, Ref<GameObject>> loaded;
  Ref<GameObject> holder;
  std::vector<std::string> loading;  // prefabs being read, innermost last
};

// Made at first use and never freed, so its refs are not torn down with the other statics at exit.
PrefabStore& Store() {
  static PrefabStore* s = new PrefabStore();
  return *s;
}

}  // namespace

GameObject* Prefabs::Load(const std::string& path) {
  PrefabStore& st = Store();
  if (auto it = st.loaded.find(path); it != st.loaded.end() && it->second) return it->second.get();
  // A prefab enters `loaded` only when complete, so a cycle has to be caught here. If a.json uses
  // b.json and that uses a.json, `loading` holds both when a.json is asked for again, and the
  // inner request gets null.
  if (std::find(st.loading.begin(), st.loading.end(), path) != st.loading.end()) {
    Debug::LogError("Prefab \"" + path + "\" contains itself; that reference is left empty");
    return nullptr;
  }
  Json data;
  if (!SceneFile::Read(path, data)) return nullptr;
  // New objects go to the prefab scene until the matching EndCreation, so no return may come
  // between the two. A nested prefab opens and closes its own pair inside this one.
  World::BeginCreation(World::PrefabScene());
  if (!st.holder) {
    GameObject* h = World::NewObject("Prefabs");
    h->SetActive(false);
    st.holder.reset(h);
  }
  st.loading.push_back(path);
  std::vector<GameObject*> roots = SceneFile::Instantiate(data, path);
  st.loading.pop_back();
  for (GameObject* r : roots) r->transform()->SetParent(st.holder->transform(), false);
  World::EndCreation();
  if (roots.empty()) {
    Debug::LogError("Prefab \"" + path + "\" holds no object");
    return nullptr;
  }
  if (roots.size() > 1) Debug::LogWarning("Prefab \"" + path + "\" holds several objects; the first is the prefab");
  st.loaded[path].reset(roots[0]);
  return roots[0];
}

// The holder is dropped too, and the next Load makes a new one. Pointers returned by earlier calls
// must not be used after this.
void Prefabs::Clear() {
  PrefabStore& st = Store();
  st.loaded.clear();
  if (st.holder) World::DestroyImmediate(st.holder.get());
  st.holder.reset();
}

}  // namespace kiln
