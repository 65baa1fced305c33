// Template44Layer: a picture of a brush-painting scene, painted pixel by pixel with a held brush
// tool or with the finger once a colour is picked. Paint keeps the picture's own transparency;
// the first dab of a stroke is soft; the magic colour drifts through six main colours as the
// brush moves. A copy of the unpainted picture lies just behind the layer.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/zelk_sound.h"

namespace Vellum {

class Template44;
class Template44Tool;

class Template44Layer : public kiln::MonoBehaviour {
  KILN_COMPONENT(Template44Layer, kiln::MonoBehaviour)

 public:
  // Settings.
  ZelkSound drawSound;
  bool hardEdges = false;
  bool solidBrushOpacity = false;
  float brushOpacity = 1;
  kiln::Color startColor = kiln::Color::clear();
  int brushWidth = 10;
  int coinsValue = 0;  // carried, not used
  static constexpr std::array<kiln::Vector3, 6> mainColors = {
      kiln::Vector3{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};

  // State.
  bool isMagic = false;
  kiln::Color selectedColor = kiln::Color::clear();
  bool colorSelected = false;
  kiln::Ref<Template44Tool> activeTool;
  kiln::Ref<kiln::SpriteRenderer> spriteRender;
  std::shared_ptr<kiln::Texture2D> drawableTexture;
  std::shared_ptr<kiln::Texture2D> originalTexture;
  std::vector<kiln::Color32> originalPixelsColors;
  int drawingLayer = 0;  // mask of the layer object's scene layer
  int selectorMagicColor = 0;
  bool pixelsChanged = false;
  std::shared_ptr<kiln::Sprite> drawable_sprite;
  kiln::Vector2 drawable_sprite_rect_size;
  kiln::Vector2 previous_drag_position;  // (0, 0): no previous dab
  kiln::Ref<Template44> template44;
  kiln::Ref<kiln::BoxCollider2D> layerCollider;
  kiln::Ref<kiln::GameObject> magicColorEffect;
  kiln::Ref<kiln::GameObject> originalTextureLayer;
  kiln::Ref<kiln::AudioSource> audioSource;
  int skip = 0;

  void Start() override;
  void Update() override;

  void SetColor(kiln::Color color);
  // The magic colour (the only use passes true).
  void SetColor(bool magicColor);
  void SetBrushWidth(float width);
  void ResetLayer();
  void StopDrawSound();

  // Paints at a world point: a first dab, or a stroke from the previous dab.
  void PaintWithPenBrush(kiln::Vector3 worldPoint);
  void DrawWithMouse();
  kiln::Vector2 WorldToPixel(kiln::Vector3 worldPoint) const;
  // Moves the magic colour by a stroke of `distance` pixels.
  void SetMagicColor(float distance);
  void InitMagicColor();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("drawSound", &Template44Layer::drawSound)
        .add("hardEdges", &Template44Layer::hardEdges)
        .add("solidBrushOpacity", &Template44Layer::solidBrushOpacity)
        .add("brushOpacity", &Template44Layer::brushOpacity)
        .add("startColor", &Template44Layer::startColor)
        .add("brushWidth", &Template44Layer::brushWidth)
        .add("coinsValue", &Template44Layer::coinsValue);
  }

 private:
  void ApplyChanges();
  void MagicEffectStep(kiln::Vector3 worldPoint);
};

}  // namespace Vellum
