// SceneObjectTraits: what a component of another module says about itself to the scene
// framework and its animations, so that they test a trait of the type instead of a class name.
// A component implements the interface and overrides the traits it has.
#pragma once

namespace Vellum {

class SceneObjectTraits {
 public:
  virtual ~SceneObjectTraits() = default;
  // The "hide" animation never enables or disables this component, so the object keeps
  // running its own logic while it is hidden.
  virtual bool RunsWhileHidden() const { return false; }
  // A scene object on the same object that has a parent leaves its position to this
  // component: its per-frame update no longer writes the position from its animations.
  virtual bool OwnsPosition() const { return false; }
};

}  // namespace Vellum
