// Template52Layer: a strand of hair of the salon, turned about its root (`pivot`) by the comb
// and the dryer, restyled by the shaper and the resetter, and cut by the slicing kit along the
// scissors' path. After a cut the piece farther from the root falls and is destroyed; the
// pieces carry copies of the strand component, so they join the hair and can be styled.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/physics_callbacks.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "templates/creative/slicing/sliceable_template.h"

namespace Vellum {

class Template52;

class Template52Layer : public SliceableTemplate, public kiln::IPhysicsCallbacks {
  KILN_COMPONENT(Template52Layer, SliceableTemplate)

 public:
  static constexpr float time_to_destroy_trimmed_hair = 5;

  kiln::Ref<Template52> template52;
  kiln::Vector2 pivot;  // the root, local
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  kiln::Ref<kiln::MeshRenderer> meshRenderer;
  std::shared_ptr<kiln::Sprite> initialSprite;
  std::shared_ptr<kiln::Material> initialMaterial;
  bool isShaped = false;
  float sliced_off_hair_mass = 0.1f;
  float sliced_off_hair_drag = 10;
  float seconds_to_destroy_sliced_hair_min = 0.3f;
  float seconds_to_destroy_sliced_hair_max = 1;
  float trimmed_hair_drag = 3;

  kiln::Vector3 worldPivot() const;
  std::shared_ptr<kiln::Material> currentMaterial() const;

  void Start() override;
  void OnDestroy() override;
  void OnTriggerStay2D(kiln::Collider2D* other) override;

  void RotateAroundPivot(kiln::Vector2 direction);
  void AssignMaterial(const std::shared_ptr<kiln::Material>& material);
  void ResetTexture();
  void SliceOffLowerPart(const std::vector<kiln::GameObject*>* pieces);
  static float SqrDistance(kiln::Vector3 a, kiln::Vector3 b);
  void RemoveTouchedStrands();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("template52", &Template52Layer::template52)
        .add("pivot", &Template52Layer::pivot)
        .add("initialSprite", &Template52Layer::initialSprite)
        .add("initialMaterial", &Template52Layer::initialMaterial)
        .add("isShaped", &Template52Layer::isShaped)
        .add("sliced_off_hair_mass", &Template52Layer::sliced_off_hair_mass)
        .add("sliced_off_hair_drag", &Template52Layer::sliced_off_hair_drag)
        .add("seconds_to_destroy_sliced_hair_min", &Template52Layer::seconds_to_destroy_sliced_hair_min)
        .add("seconds_to_destroy_sliced_hair_max", &Template52Layer::seconds_to_destroy_sliced_hair_max)
        .add("trimmed_hair_drag", &Template52Layer::trimmed_hair_drag);
  }

 private:
  int sliceHandler_ = -1;
  bool started_ = false;
  // The material whose look the mesh shows (assigning it again changes nothing).
  std::shared_ptr<kiln::Material> shown_;
};

}  // namespace Vellum
