/*
 * Draws a sprite only up to a horizontal share of its width, and holds the component that supplies
 * that share. Awake finds the renderer, Start gives it the material, and LateUpdate then pushes
 * the stored fill into the material as "_Fill", which the span shader reads.
 */
#include "effects/masked_object.h"

#include <algorithm>

#include "engine/render/shader.h"

namespace Quorvik::ScriptedAnimations {
namespace {

// "Masked/Mask": draws like "Sprites/Default" where the pixel's place across the sprite's
// texel rectangle (left to right) is within the material's "_Fill" share.
void MaskedSpan(const kiln::ShaderSpan& span) {
  float fill = span.material ? span.material->GetFloat("_Fill") : 1.0f;
  if (fill >= 1) {
    kiln::SpritesDefaultSpan(span);
    return;
  }
  if (fill <= 0) return;
  float texW = static_cast<float>(span.mainTex->width());
  float x0 = static_cast<float>(span.texX0), x1 = static_cast<float>(span.texX1 > span.texX0 ? span.texX1 : span.mainTex->width());
  // At least one texel, so the share below never divides by zero.
  float w = std::max(x1 - x0, 1.0f);
  int i = 0;
  while (i < span.count) {
    // With a texture 256 wide and a rectangle from 64 to 128, u 0.375 is texel 96, a share of 0.5,
    // and shows at fill 0.5; u 0.4 gives 0.6 and is skipped.
    auto visible = [&](int k) { return ((span.u + span.du * k) * texW - x0) / w <= fill; };
    if (!visible(i)) {
      ++i;
      continue;
    }
    int start = i;
    while (i < span.count && visible(i)) ++i;
    // Each visible run becomes its own span, its start values advanced to the run's first pixel so
    // the image does not shift.
    kiln::ShaderSpan part = span;
    part.dst = span.dst + start;
    part.count = i - start;
    part.x = span.x + start;
    part.u = span.u + span.du * start;
    part.v = span.v + span.dv * start;
    if (span.colorVaries) {
      part.color = kiln::Color(span.color.r + span.dcolor.r * start, span.color.g + span.dcolor.g * start,
                               span.color.b + span.dcolor.b * start, span.color.a + span.dcolor.a * start);
    }
    kiln::SpritesDefaultSpan(part);
  }
}

KILN_REGISTER_SHADER("Masked/Mask", MaskedSpan)

}  // namespace

void MaskedObject::Awake() {
  if (!m_mainRenderer) m_mainRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  if (!m_mainRenderer) {
    set_enabled(false);
    return;
  }
  // SetRect ignores values until this is set.
  m_transformActive = true;
}

void MaskedObject::Start() {
  if (!maskedMaterial) {
    maskedMaterial = std::make_shared<kiln::Material>("Masked/Mask");
    maskedMaterial->renderQueue = 3000;
    maskedMaterial->set_color(kiln::Color(1, 1, 1, 1));
  }
  if (kiln::SpriteRenderer* r = m_mainRenderer.get()) r->set_material(maskedMaterial);
  SetMask();
  Push();
}

void MaskedObject::SetMask() {
  if (!m_mainRenderer) m_mainRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  m_maskActive = true;
}

void MaskedObject::LateUpdate() { Push(); }

void MaskedObject::Push() {
  // With masking off, the last fill pushed is left in place.
  if (!m_maskActive) return;
  if (kiln::SpriteRenderer* r = m_mainRenderer.get())
    r->material()->SetFloat("_Fill", fill);
}

}  // namespace Quorvik::ScriptedAnimations

KILN_REGISTER(Quorvik::ScriptedAnimations::MaskedObject)
