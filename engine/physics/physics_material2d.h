// PhysicsMaterial2D: friction and bounciness shared by colliders (a collider's own material,
// else its body's, else the collider's friction and bounciness values). In scene files it is
// written in place: {"name": "...", "friction": 0.4, "bounciness": 0}.
#pragma once

#include <memory>
#include <string>

#include "engine/data/field_context.h"
#include "engine/data/json.h"

namespace kiln {

struct PhysicsMaterial2D {
  std::string name;
  float friction = 0.4f;
  float bounciness = 0;

  static std::shared_ptr<PhysicsMaterial2D> Create(float friction, float bounciness, const std::string& name = "") {
    auto m = std::make_shared<PhysicsMaterial2D>();
    m->name = name;
    m->friction = friction;
    m->bounciness = bounciness;
    return m;
  }
  static std::shared_ptr<PhysicsMaterial2D> FromAssetJson(const Json& j, FieldContext& ctx) {
    if (!j.is_object()) {
      ctx.Warn("a physics material is an object with friction and bounciness");
      return nullptr;
    }
    auto m = std::make_shared<PhysicsMaterial2D>();
    m->name = ReadKey<std::string>(j, "name", "", ctx);
    m->friction = ReadKey<float>(j, "friction", m->friction, ctx);
    m->bounciness = ReadKey<float>(j, "bounciness", m->bounciness, ctx);
    return m;
  }
  Json ToAssetJson() const { return Json{{"name", name}, {"friction", friction}, {"bounciness", bounciness}}; }
};

}  // namespace kiln
