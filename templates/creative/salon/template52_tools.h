// The five salon tool kinds: comb, dryer, shaper, resetter and scissors.
#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "templates/creative/salon/template52_tool.h"

namespace Vellum {

// Turns the strands it touches along its stroke (sampled every 0.2 s).
class Template52Comb : public Template52Tool {
  KILN_COMPONENT(Template52Comb, Template52Tool)

 public:
  kiln::Vector2 direction;
  kiln::Vector2 oldPos;

  void Start() override;
  void Comb(Template52Layer* layer);

 private:
  kiln::Routine Sample();
};

// Blows every strand away from itself while held (no action of its own on contact).
class Template52Dryer : public Template52Tool {
  KILN_COMPONENT(Template52Dryer, Template52Tool)

 public:
  static constexpr float HAIRDRYER_OFFSET_ANGLE = -30;
  static constexpr float HAIRDRYER_INTENSITY = 0.2f;

  bool rotateDryer = true;
  kiln::Vector2 direction{1, 0};

  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("rotateDryer", &Template52Dryer::rotateDryer);
  }
};

// Gives the strands it touches the look of `overrideSprite`.
class Template52HairShaper : public Template52Tool {
  KILN_COMPONENT(Template52HairShaper, Template52Tool)

 public:
  // One material for every shaper of the scene (the last shaper to start sets its texture).
  static inline std::shared_ptr<kiln::Material> overrideMaterial;
  std::shared_ptr<kiln::Sprite> overrideSprite;

  void Start() override;
  void ShapeHair(Template52Layer* layer);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("overrideSprite", &Template52HairShaper::overrideSprite);
  }
};

// Gives the strands it touches their first look back.
class Template52HairResetter : public Template52Tool {
  KILN_COMPONENT(Template52HairResetter, Template52Tool)

 public:
  void Start() override;
  void ResetHair(Template52Layer* layer);
};

// The scissors: the scene's cutting controller bound to them cuts while they are held.
class Template52Scissors : public Template52Tool {
  KILN_COMPONENT(Template52Scissors, Template52Tool)

 public:
  void Start() override;
  void OnBeginDrag(kiln::PointerEventData& e) override;
  void OnEndDrag(kiln::PointerEventData& e) override;
  void Slice(Template52Layer* layer);

 private:
  void BindCutters(bool cutting);
};

}  // namespace Vellum
