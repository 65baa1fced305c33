// SmartObjectGenerator: the second creation renderer. It renders the whole camera view once on
// black and once on white and cuts the creation's screen rectangle out of the two captures. Its
// picture is "smart/smartObj_<digits>.png", digits being the first run of digits in the name of
// the smart object's texture, and its offset keys hold the creation's centre without any
// earlier offset. File errors are logged; the scene goes on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "scene/play_obj.h"
#include "scene/smart_object_generator_base.h"

namespace Quorvik {

class SmartObjectGenerator : public Vellum::SmartObjectGeneratorBase {
  KILN_COMPONENT(SmartObjectGenerator, Vellum::SmartObjectGeneratorBase)

 public:
  static constexpr int default_height = 768;
  static constexpr int RENDER_LAYER = 2;

  std::shared_ptr<kiln::RenderTexture> renderTexture;
  kiln::Ref<kiln::Camera> renderCamera;
  kiln::Bounds combinedBounds;
  kiln::Ref<Vellum::PlayObj> smartObject;
  float multipler = 2;

  // The first run of digits in the texture name ("" when it has none).
  static std::string DigitsOf(const std::string& textureName);

  void GenerateSmart(Vellum::PlayObj* sObj, const std::vector<kiln::GameObject*>& objects) override;
  void SaveEmpty();
  kiln::Bounds CalculateLocalBounds(kiln::GameObject* parent);
  void SaveCenterDifference(kiln::Vector2 centre);
  kiln::Rect GetScreenRect(const kiln::Bounds& box) const;
  void SaveToFile(const kiln::Rect& rect, kiln::GameObject* parent);

  const std::shared_ptr<kiln::Texture2D>& lastPicture() const { return lastPicture_; }

 private:
  std::string TextureName() const;
  std::shared_ptr<kiln::Texture2D> lastPicture_;
};

}  // namespace Quorvik
