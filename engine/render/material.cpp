/*
 * Keeps shader properties in three separate maps by name and converts materials to and from JSON.
 * Getters fall back to a default for an absent name, so only HasProperty tells an unset property
 * from one set to that default. On reading, a live run-time id takes precedence over the written
 * fields, which serve when the id finds nothing.
 */
#include "engine/render/material.h"

#include "engine/data/field_io.h"
#include "engine/render/runtime_assets.h"
#include "engine/render/texture_assets.h"

namespace kiln {

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> texture) { textures_[p] = std::move(texture); }

// Returns a shared owner, whereas the pointer from FindTexture lasts only while something still
// holds the texture.
std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
  auto it = textures_.find(p);
  return it == textures_.end() ? nullptr : it->second;
}

const Texture* Material::FindTexture(const std::string& p) const {
  auto it = textures_.find(p);
  return it == textures_.end() ? nullptr : it->second.get();
}

void Material::SetColor(const std::string& p, Color color) { colors_[p] = color; }

Color Material::GetColor(const std::string& p) const {
  auto it = colors_.find(p);
  return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetFloat(const std::string& p, float value) { floats_[p] = value; }

float Material::GetFloat(const std::string& p) const {
  auto it = floats_.find(p);
  return it == floats_.end() ? 0.0f : it->second;
}

// Looks for the key in any of the maps, so a texture set to null still counts as present.
bool Material::HasProperty(const std::string& p) const {
  return textures_.count(p) || colors_.count(p) || floats_.count(p);
}

std::shared_ptr<Material> Material::FromAssetJson(const Json& j, FieldContext& ctx) {
  if (j.is_string()) return std::make_shared<Material>(j.get<std::string>());
  // A live match is returned as it is: the other keys are ignored, and later changes show for
  // everyone who shares it. A stale id falls through to building a new material from the fields.
  if (j.is_object() && j.contains("runtime") && j["runtime"].is_number_integer())
    if (auto live = RuntimeAssets<Material>::Find(j["runtime"].get<int64_t>())) return live;
  if (!j.is_object()) {
    ctx.Warn("a material is a shader name or an object");
    return std::make_shared<Material>();
  }
  auto m = std::make_shared<Material>(ReadKey<std::string>(j, "shader", "Sprites/Default", ctx));
  m->name = ReadKey<std::string>(j, "name", m->name, ctx);
  if (j.contains("renderQueue")) FieldIO<int>::Read(j["renderQueue"], m->renderQueue, ctx);
  if (j.contains("colors") && j["colors"].is_object())
    for (auto it = j["colors"].begin(); it != j["colors"].end(); ++it) {
      FieldScope s(ctx, it.key());
      Color c = Color::white();
      // An entry that fails to read stays unset, so HasProperty is false for it and GetColor gives
      // white.
      if (FieldIO<Color>::Read(it.value(), c, ctx)) m->SetColor(it.key(), c);
    }
  if (j.contains("floats") && j["floats"].is_object())
    for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it) {
      FieldScope s(ctx, it.key());
      float f = 0;
      if (FieldIO<float>::Read(it.value(), f, ctx)) m->SetFloat(it.key(), f);
    }
  if (j.contains("textures") && j["textures"].is_object())
    for (auto it = j["textures"].begin(); it != j["textures"].end(); ++it)
      if (it.value().is_string()) m->SetTexture(it.key(), TextureAssets::Load(it.value().get<std::string>()));
  return m;
}

Json Material::ToAssetJson() const {
  Json j = Json::object();
  // An id of 0 means the material is not registered. Only then can the bare shader name be enough,
  // and only if nothing differs from a fresh Material; the 3000 here must match the default of
  // renderQueue in the header.
  if (int64_t id = RuntimeAssets<Material>::IdOf(this)) j["runtime"] = id;
  else if (colors_.empty() && floats_.empty() && textures_.empty() && renderQueue == 3000 && name.empty()) return shaderName_;
  j["shader"] = shaderName_;
  if (!name.empty()) j["name"] = name;
  j["renderQueue"] = renderQueue;
  Json c = Json::object(), f = Json::object();
  for (auto& [k, v] : colors_) c[k] = Json::array({v.r, v.g, v.b, v.a});
  for (auto& [k, v] : floats_) f[k] = v;
  j["colors"] = c;
  j["floats"] = f;
  return j;
}

// Built on the first call and then shared by every caller, so a change to it reaches all of them.
// Its name is not empty, so ToAssetJson writes it as an object, not as a bare shader name.
std::shared_ptr<Material> Material::defaultMaterial() {
  static auto m = [] {
    auto mat = std::make_shared<Material>("Sprites/Default");
    mat->name = "Sprites-Default";
    return mat;
  }();
  return m;
}

}  // namespace kiln
