/*
 * Builds, clears and serialises triangle meshes, keeping a cached bounding box beside the public
 * vertex list. Editing vertices directly does not update that box, so RecalculateBounds or
 * SetBounds has to follow; Quad and FromAssetJson do this themselves.
 */
#include "engine/render/mesh.h"

#include "engine/data/field_io.h"
#include "engine/render/runtime_assets.h"

namespace kiln {

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from the first vertex, not from zero, keeps the origin out of the box: x values 2 and
  // 5 give 2 to 5, not 0 to 5.
  VertexBounds box(vertices[0]);
  for (const Vector3& v : vertices) box.Add(v);
  bounds_ = box.bounds();
}

void Mesh::Clear() {
  vertices.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
  bounds_ = Bounds();
}

std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  m->vertices = {{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way,
  // anticlockwise with x right and y up.
  m->triangles = {0, 1, 2, 0, 2, 3};
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::FromAssetJson(const Json& j, FieldContext& ctx) {
  if (j.is_string()) {
    if (j.get<std::string>() != "quad") ctx.Warn("unknown mesh '" + j.get<std::string>() + "'; using a quad");
    return Quad();
  }
  if (j.is_object() && j.contains("runtime") && j["runtime"].is_number_integer())
    if (auto live = RuntimeAssets<Mesh>::Find(j["runtime"].get<int64_t>())) return live;
  auto m = std::make_shared<Mesh>();
  if (!j.is_object()) {
    ctx.Warn("a mesh is \"quad\" or an object");
    return m;
  }
  auto read = [&](const char* key, auto& field) {
    if (!j.contains(key)) return;
    FieldScope s(ctx, key);
    // The decay strips the reference from the field's type, so FieldIO is chosen for the plain
    // vector type.
    FieldIO<std::decay_t<decltype(field)>>::Read(j[key], field, ctx);
  };
  read("vertices", m->vertices);
  read("uv", m->uv);
  read("colors", m->colors);
  read("triangles", m->triangles);
  if (j.contains("name") && j["name"].is_string()) m->name = j["name"].get<std::string>();
  // Has to come after the vertices are read, since the JSON carries no bounds.
  m->RecalculateBounds();
  return m;
}

Json Mesh::ToAssetJson() const {
  FieldContext ctx;
  Json j = Json::object();
  if (int64_t id = RuntimeAssets<Mesh>::IdOf(this)) j["runtime"] = id;
  j["vertices"] = FieldIO<std::vector<Vector3>>::Write(vertices, ctx);
  j["uv"] = FieldIO<std::vector<Vector2>>::Write(uv, ctx);
  j["colors"] = FieldIO<std::vector<Color>>::Write(colors, ctx);
  j["triangles"] = FieldIO<std::vector<int>>::Write(triangles, ctx);
  return j;
}

}  // namespace kiln
