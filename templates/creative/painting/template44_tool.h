// Template44Tool: a brush of a brush-painting scene, carrying a fixed colour (the decimal text of
// 0xRRGGBB) or the magic colour. Held, it follows the finger and paints the layers at its tip;
// released, it drifts back to rest. A locked brush starts its lock's flow on release and, once
// bought, is remembered for the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/renderer.h"
#include "scene/movable_tool.h"

namespace Vellum {

class Template44Layer;

class Template44Tool : public Tool, public kiln::IPointerDownHandler {
  KILN_COMPONENT(Template44Tool, Tool)

 public:
  static constexpr float MOVEMENT_SPEED = 10.5f;
  static constexpr int TOP_LAYER = 4;
  static constexpr int BOTTOM_LAYER = 0;

  std::string toolColor = "0";
  bool magicColor = false;
  bool movable = true;
  kiln::Ref<kiln::CircleCollider2D> circleCollider;
  bool followingMouse = false;
  // offset (tool minus pointer at the press) and startingPos are MovableTool's.
  kiln::Vector3 startingRot, startingScale;
  kiln::Ref<kiln::Renderer> renderer;
  std::vector<kiln::Ref<Template44Layer>> layers;

  void Start() override;
  void Update() override;
  void OnPointerDown(kiln::PointerEventData& e) override;
  void OnPointerUp(kiln::PointerEventData& e) override;
  // The drag keeps the grab offset taken at the press (the drag begins a few pixels later).
  void OnBeginDrag(kiln::PointerEventData& e) override;

  // Gives every layer this brush's colour and width.
  void SetColor();
  // The brush colour; false for a toolColor that is not an unsigned decimal number.
  static bool ParseToolColor(const std::string& text, kiln::Color& rgb);
  // The world centre of the brush tip (the tool's position without a tip).
  kiln::Vector3 TipWorldPoint() const;
  void PlayInteractiveEffect(bool play);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("toolColor", &Template44Tool::toolColor)
        .add("magicColor", &Template44Tool::magicColor)
        .add("movable", &Template44Tool::movable);
  }

 private:
  using MovableTool::PointerWorld;
  kiln::Vector3 PointerWorld() const;
  void SetPosition(kiln::Vector3 p);
  kiln::Vector3 Position() const;
};

}  // namespace Vellum
