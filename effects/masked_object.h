// MaskedObject: swaps a sprite's material for the masking material ("Masked/Mask") and feeds
// it the fill value every frame. The fill and masked-slide animations drive that value; the
// mask shader shows the left `_Fill` share of the sprite (0 nothing, 1 all of it).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

namespace Quorvik::ScriptedAnimations {

class MaskedObject : public kiln::Behaviour {
  KILN_COMPONENT(MaskedObject, kiln::Behaviour)

 public:
  std::shared_ptr<kiln::Material> maskedMaterial;
  kiln::Ref<kiln::SpriteRenderer> m_mainRenderer;
  bool m_maskActive = false;
  bool m_transformActive = false;
  float fill = 0;

  void SetMask();
  // Accepted only while the object has a sprite renderer to mask.
  void SetRect(float mask) {
    if (m_transformActive) fill = mask;
  }
  void SetMaskingActive(bool active) { m_maskActive = active; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("maskedMaterial", &MaskedObject::maskedMaterial).add("m_mainRenderer", &MaskedObject::m_mainRenderer);
  }

 private:
  void Push();
};

}  // namespace Quorvik::ScriptedAnimations
