// SmartObjectGeneratorTemplate45: the creation renderer the templates use. It gathers the
// objects to draw under a temporary parent "smartGenerator", measures them with a composite
// collider of their boxes, renders them twice with a camera of its own (on black and on white),
// recovers the transparency from the two captures and writes "smart/smartObj_<imgID>.png" with
// the centre's offset under "resource_<imgID>_offset_x/_y" (carrying forward the offset of the
// creation the smart object itself shows). File errors are logged; the scene goes on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "scene/play_obj.h"
#include "scene/smart_object_generator_base.h"

namespace Quorvik {

class SmartObjectGeneratorTemplate45 : public Vellum::SmartObjectGeneratorBase {
  KILN_COMPONENT(SmartObjectGeneratorTemplate45, Vellum::SmartObjectGeneratorBase)

 public:
  static constexpr int default_height = 768;
  static constexpr int RENDER_LAYER = 2;
  static constexpr int SCENE_LAYER = 1;

  kiln::Ref<kiln::Camera> renderCamera;
  kiln::Bounds combinedBounds;
  kiln::Ref<Vellum::PlayObj> smartObject;
  kiln::Ref<kiln::CompositeCollider2D> smartBounds;
  float multipler = 2;

  void GenerateSmart(Vellum::PlayObj* sObj, const std::vector<kiln::GameObject*>& objects) override;
  void SaveEmpty();
  kiln::Bounds CalculateLocalBounds(kiln::GameObject* parent);
  void SaveCenterDifference(kiln::Vector2 diff);
  void GenerateSmartObj(kiln::GameObject* parent);
  void SaveToFile(const kiln::Texture2D& texture);

  // The picture of the last run (kept for tests and the benchmark), or null.
  const std::shared_ptr<kiln::Texture2D>& lastPicture() const { return lastPicture_; }

 private:
  std::shared_ptr<kiln::Texture2D> lastPicture_;
};

}  // namespace Quorvik
