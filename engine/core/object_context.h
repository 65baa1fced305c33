// Reading and writing references to objects and components inside field tables. Scene files
// name objects by their file ids; clones name them by instance id and map them to the copies.
#pragma once

#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/field_io.h"

namespace kiln {

class ObjectContext : public FieldContext {
 public:
  // The object or component a reference value names, or nullptr.
  virtual Object* Resolve(const Json& ref) = 0;
  // The reference value naming o.
  virtual Json Reference(const Object* o) = 0;
};

// The game object of o, whether o is an object or a component.
GameObject* GameObjectOf(Object* o);

template <class T>
struct FieldIO<Ref<T>> {
  static bool Read(const Json& j, Ref<T>& v, FieldContext& ctx) {
    v.reset();
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty()) || (j.is_number() && j.get<double>() == 0)) return true;
    auto* oc = dynamic_cast<ObjectContext*>(&ctx);
    if (!oc) {
      ctx.Warn("object references cannot be read here");
      return false;
    }
    Object* o = oc->Resolve(j);
    if (!o) {
      ctx.Warn("broken reference " + j.dump());
      return false;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      v.reset(GameObjectOf(o));
    } else if constexpr (std::is_same_v<T, Object>) {
      v.reset(o);
    } else {
      T* t = dynamic_cast<T*>(o);
      if (!t)
        if (GameObject* go = GameObjectOf(o)) t = go->GetComponent<T>();
      if (!t) {
        ctx.Warn("reference " + j.dump() + " has no component of the wanted type");
        return false;
      }
      v.reset(t);
    }
    return true;
  }
  static Json Write(const Ref<T>& v, FieldContext& ctx) {
    T* t = v.get();
    if (!t) return Json();
    auto* oc = dynamic_cast<ObjectContext*>(&ctx);
    return oc ? oc->Reference(t) : Json();
  }
};

}  // namespace kiln
