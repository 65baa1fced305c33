// Animation kinds are found by keyword: the kind of keyword K is the class "Animation_" + K in
// Quorvik.ScriptedAnimations, registered under its full name "Quorvik.ScriptedAnimations.
// Animation_" + K. All code that builds animations at run time goes through here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/scripted_animation.h"
#include "engine/data/registry.h"

namespace Quorvik::ScriptedAnimations {

using AnimationRegistry = kiln::Registry<ScriptedAnimation>;

struct AnimationKinds {
  // "Quorvik.ScriptedAnimations.Animation_" + keyword.
  static std::string ClassNameFor(const std::string& keyword);
  // A new animation of the kind with default settings, or nullptr for an unknown keyword.
  static std::shared_ptr<ScriptedAnimation> Create(const std::string& keyword);
  // A new animation of the kind named by the settings' keyword, sharing that settings record;
  // nullptr (and a log line) when no kind has the keyword.
  static std::shared_ptr<ScriptedAnimation> Create(std::shared_ptr<AnimationSettings> settings);
  // A new animation by short class name ("Animation_fade") or full name; nullptr when unknown.
  static std::shared_ptr<ScriptedAnimation> CreateByClassName(const std::string& className);
  static bool Has(const std::string& keyword);
  static std::vector<std::string> Keywords();
};

}  // namespace Quorvik::ScriptedAnimations

// Registers a kind under its full class name. Use once, in the kind's .cpp file.
#define QUORVIK_REGISTER_ANIMATION(Self)                                                              \
  namespace {                                                                                        \
  [[maybe_unused]] const bool KILN_CONCAT(quorvik_animation_, __COUNTER__) =                         \
      ::Quorvik::ScriptedAnimations::AnimationRegistry::Instance().Add<::Quorvik::ScriptedAnimations::Self>( \
          std::string("Quorvik.ScriptedAnimations.") + ::Quorvik::ScriptedAnimations::Self::StaticClassName()); \
  }
