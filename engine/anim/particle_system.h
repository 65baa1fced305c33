// The least of an engine particle system that the game's particle wrappers drive: play and
// stop, the main settings (maximum particles, start speed, size and colour), the emitter
// shape's scale and the renderer's material. It keeps these values for whoever draws it; the
// scenes' own particles are the mesh particles of the effects module.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_io.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace kiln {

// A value given as a constant, two constants (a random pick between them) or curves (kept as
// their multiplier only).
struct MinMaxCurve {
  enum class Mode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };
  Mode mode = Mode::Constant;
  float constant = 0;
  float constantMin = 0, constantMax = 0;
  float curveMultiplier = 1;

  MinMaxCurve() = default;
  MinMaxCurve(float c) : constant(c) {}  // NOLINT: a plain number is a constant
  MinMaxCurve(float lo, float hi) : mode(Mode::TwoConstants), constantMin(lo), constantMax(hi) {}

  template <class T>
  static void Fields(FieldTable<T>& t) {
    t.add("mode", &MinMaxCurve::mode)
        .add("constant", &MinMaxCurve::constant)
        .add("constantMin", &MinMaxCurve::constantMin)
        .add("constantMax", &MinMaxCurve::constantMax)
        .add("curveMultiplier", &MinMaxCurve::curveMultiplier);
  }
};

struct GradientColorKey {
  Color color;
  float time = 0;
  template <class T>
  static void Fields(FieldTable<T>& t) { t.add("color", &GradientColorKey::color).add("time", &GradientColorKey::time); }
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  template <class T>
  static void Fields(FieldTable<T>& t) { t.add("alpha", &GradientAlphaKey::alpha).add("time", &GradientAlphaKey::time); }
};

struct Gradient {
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  void SetKeys(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) {
    colorKeys = std::move(c);
    alphaKeys = std::move(a);
  }
  // Linear between keys; white with alpha 1 without keys.
  Color Evaluate(float time) const;
  template <class T>
  static void Fields(FieldTable<T>& t) { t.add("colorKeys", &Gradient::colorKeys).add("alphaKeys", &Gradient::alphaKeys); }
};

struct MinMaxGradient {
  enum class Mode { Color = 0, Gradient = 1 };
  Mode mode = Mode::Color;
  Color color = Color::white();
  kiln::Gradient gradient;
  MinMaxGradient() = default;
  MinMaxGradient(Color c) : color(c) {}  // NOLINT
  MinMaxGradient(kiln::Gradient g) : mode(Mode::Gradient), gradient(std::move(g)) {}  // NOLINT
  template <class T>
  static void Fields(FieldTable<T>& t) {
    t.add("mode", &MinMaxGradient::mode).add("color", &MinMaxGradient::color).add("gradient", &MinMaxGradient::gradient);
  }
};

// Draws nothing itself; holds the material whose main texture the particles use.
class ParticleSystemRenderer : public Renderer {
  KILN_COMPONENT(ParticleSystemRenderer, Renderer)

 public:
  template <class T>
  static void Fields(FieldTable<T>& t) { Base::Fields(t); }
};

class ParticleSystem : public Behaviour {
  KILN_COMPONENT(ParticleSystem, Behaviour)

 public:
  struct MainModule {
    int maxParticles = 1000;
    MinMaxCurve startSpeed = MinMaxCurve(5);
    MinMaxCurve startSize = MinMaxCurve(1);
    MinMaxGradient startColor;
    bool loop = true;
    template <class T>
    static void Fields(FieldTable<T>& t) {
      t.add("maxParticles", &MainModule::maxParticles)
          .add("startSpeed", &MainModule::startSpeed)
          .add("startSize", &MainModule::startSize)
          .add("startColor", &MainModule::startColor)
          .add("loop", &MainModule::loop);
    }
  };
  struct ShapeModule {
    Vector3 scale = Vector3::one();
    template <class T>
    static void Fields(FieldTable<T>& t) { t.add("scale", &ShapeModule::scale); }
  };

  MainModule main;
  ShapeModule shape;
  bool playOnAwake = false;

  void Play() { playing_ = true; ++plays_; }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int playCount() const { return plays_; }
  // The renderer beside the system on its object (added when missing).
  ParticleSystemRenderer* renderer();

  void Awake() override {
    if (playOnAwake) Play();
  }

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("main", &ParticleSystem::main).add("shape", &ParticleSystem::shape).add("playOnAwake", &ParticleSystem::playOnAwake);
  }

 private:
  bool playing_ = false;
  int plays_ = 0;
};

}  // namespace kiln
