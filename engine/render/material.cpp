#include "engine/render/material.h"

namespace kiln {

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> texture) { textures_[p] = std::move(texture); }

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

bool Material::HasProperty(const std::string& p) const {
  return textures_.count(p) || colors_.count(p) || floats_.count(p);
}

std::shared_ptr<Material> Material::defaultMaterial() {
  static auto m = [] {
    auto mat = std::make_shared<Material>("Sprites/Default");
    mat->name = "Sprites-Default";
    return mat;
  }();
  return m;
}

}  // namespace kiln
