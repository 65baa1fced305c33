// Shaders are C++ routines registered by name. The rasterizer calls a shader once per run of
// pixels (a span) of one row, never per pixel, with everything the run needs: where it writes,
// how the main texture coordinates and the tint move along the run, the material.
// "Sprites/Default" (alpha-blended, tinted, bilinear or point sampled) is always registered;
// "UI/Default", "Unlit/Transparent" and "Sprites/Diffuse" are the same routine under other names.
// Other modules add theirs with Shader::Register (or the KILN_REGISTER_SHADER macro).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace kiln {

class Material;

struct ShaderSpan {
  Color32* dst = nullptr;     // first pixel of the run in the target row
  int count = 0;              // pixels in the run
  int x = 0, y = 0;           // target coordinates of the first pixel
  const Texture* mainTex = nullptr;  // never null: a white texture stands in when there is none
  float u = 0, v = 0;         // main texture coordinates (0..1) at the first pixel's centre
  float du = 0, dv = 0;       // their change per pixel to the right
  Color color;                // tint at the first pixel (renderer colour x vertex colour)
  Color dcolor;               // tint change per pixel (zero for sprites)
  bool colorVaries = false;
  // `color` in 0..256 fixed point, two channels per word (r | b << 16, g | a << 16), worked out
  // once per quad by the rasterizer (PrepareTint). A shader that changes `color` of a span with
  // one tint before handing it on calls PrepareTint again or clears tintReady.
  uint32_t tintRB = 0, tintGA = 0;
  bool tintReady = false;
  int texX0 = 0, texY0 = 0, texX1 = 0, texY1 = 0;  // texel rectangle sampling stays inside
  const Material* material = nullptr;  // may be null

  // This span's quad settings (texture, tint, material) for one run of a row.
  ShaderSpan Run(Color32* runDst, int runCount, int runX, int runY, float runU, float runV, float runDu, float runDv) const {
    ShaderSpan run = *this;
    run.dst = runDst;
    run.count = runCount;
    run.x = runX;
    run.y = runY;
    run.u = runU;
    run.v = runV;
    run.du = runDu;
    run.dv = runDv;
    return run;
  }
};

using ShaderRoutine = void (*)(const ShaderSpan& span);

class Shader {
 public:
  // Finds a shader by name. An unknown name gives "Sprites/Default" and logs one line per name.
  static const Shader* Find(const std::string& name);
  static const Shader* Default();
  // Adds or replaces a shader. Returns true so it can initialise a static.
  static bool Register(const std::string& name, ShaderRoutine routine);
  static bool Exists(const std::string& name);
  static std::vector<std::string> Names();

  const std::string& name() const { return name_; }
  ShaderRoutine routine() const { return routine_; }

  Shader(std::string name, ShaderRoutine routine) : name_(std::move(name)), routine_(routine) {}

 private:
  std::string name_;
  ShaderRoutine routine_;
};

// Helpers for shader routines.
// Filtered sample of any texture at (u, v), clamped to the texel rectangle of the span.
Color32 SampleTexture(const Texture& tex, float u, float v, int x0, int y0, int x1, int y1);
inline Color32 SampleTexture(const Texture& tex, float u, float v) {
  return SampleTexture(tex, u, v, 0, 0, tex.width(), tex.height());
}
// Sets the span's fixed-point tint from its colour.
void PrepareTint(ShaderSpan& span);
// The default routine itself, for shaders that draw like it and then do more.
void SpritesDefaultSpan(const ShaderSpan& span);

}  // namespace kiln

#define KILN_REGISTER_SHADER(name, routine)                                                         \
  namespace {                                                                                       \
  [[maybe_unused]] const bool KILN_SHADER_CONCAT(kiln_shader_, __COUNTER__) =                       \
      ::kiln::Shader::Register(name, routine);                                                      \
  }
#define KILN_SHADER_CONCAT_INNER(a, b) a##b
#define KILN_SHADER_CONCAT(a, b) KILN_SHADER_CONCAT_INNER(a, b)
