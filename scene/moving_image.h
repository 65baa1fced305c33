// MovingImage: a sprite that scrolls endlessly (clouds, road, water). At start the sprite is
// wrapped in a container and cloned side by side until the strip is long enough; every frame
// the container moves and an image that has left the screen jumps to the other end of the
// strip. Disabling the component pauses the scrolling. The screen shake finds the images by
// their tag "MovingImage".
#pragma once

#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class MovingImage : public kiln::MonoBehaviour {
  KILN_COMPONENT(MovingImage, kiln::MonoBehaviour)

 public:
  static constexpr const char* TAG = "MovingImage";

  float speed = 0;    // the container moves speed / 10 world units per second
  int angle = 0;      // 0 right, 180 left, 90 down, 270 up
  float spacing = 0;  // pixels between copies in the scene file; world units after creation
  bool tapThrough = false;
  bool horizontal = true;
  kiln::Ref<kiln::GameObject> cont;
  float offset = 2;
  std::vector<kiln::Ref<kiln::SpriteRenderer>> images;
  int side = 1;

  void Awake() override;
  void Start() override;
  void Update() override { UpdateMovement(); }
  void AddCloneImage();
  void UpdateMovement();
  // The strip's length in sprite pixels for n images.
  float StripPixels(int n) const;
  // Distance between two neighbouring images along the strip, in the container's units.
  float Pitch() const;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("speed", &MovingImage::speed)
        .add("angle", &MovingImage::angle)
        .add("spacing", &MovingImage::spacing)
        .add("tapThrough", &MovingImage::tapThrough)
        .add("offset", &MovingImage::offset);
  }

 private:
  float SpriteSize() const;  // first sprite's size along the strip, local units
  float SpritePpu() const;
};

}  // namespace Vellum
