// Material: a shader name plus named textures, colours and floats that the shader reads.
// "_MainTex" and "_Color" are the main texture and colour (mainTexture, color).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/data/field_context.h"
#include "engine/data/json.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace kiln {

class Material : public std::enable_shared_from_this<Material> {
 public:
  explicit Material(std::string shaderName = "Sprites/Default");
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  // Scene-file forms: a shader name ("Sprites/Default"), or an object {"shader": name,
  // "colors": {"_Color": [r, g, b, a]}, "floats": {"_Fill": 1}, "textures": {"_MainTex": path},
  // "renderQueue": 3000}. Every material read from a file is a new instance. A live material is
  // written with its run-time id as well, so a cloned renderer shares its material.
  static std::shared_ptr<Material> FromAssetJson(const Json& j, FieldContext& ctx);
  Json ToAssetJson() const;

  std::string name;
  int renderQueue = 3000;

  const std::string& shaderName() const { return shaderName_; }
  void SetShader(const std::string& shaderName) { shaderName_ = shaderName; }
  // The registered shader; an unknown name gives "Sprites/Default" (logged once per name).
  const Shader* shader() const { return Shader::Find(shaderName_); }

  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  const Texture* FindTexture(const std::string& property) const;  // null when unset, no copy
  void SetColor(const std::string& property, Color color);
  Color GetColor(const std::string& property) const;  // white when unset
  void SetFloat(const std::string& property, float value);
  float GetFloat(const std::string& property) const;  // 0 when unset
  void SetInt(const std::string& property, int value) { SetFloat(property, static_cast<float>(value)); }
  int GetInt(const std::string& property) const { return static_cast<int>(GetFloat(property)); }
  bool HasProperty(const std::string& property) const;

  Color color() const { return GetColor("_Color"); }
  void set_color(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }

  // The shared default material of sprites ("Sprites/Default").
  static std::shared_ptr<Material> defaultMaterial();

 private:
  std::string shaderName_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

}  // namespace kiln
