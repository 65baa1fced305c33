// Copy of a component's designer fields onto another component of the same class, through the
// class's field table (the one scene files and Instantiate use). References are kept as they
// are: the copy points at the same objects as the model.
#pragma once

#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace kiln {

// Copies the fields of `model` onto `target`. False, and nothing changed, when either is
// missing or destroyed or their run-time classes differ.
bool CopyFields(const Component* model, Component* target);

// `target` with the fields of `model`, as T; nullptr when the classes differ or target is not
// a T.
template <class T>
T* GetCopyOf(Component* target, const T* model) {
  if (!CopyFields(model, target)) return nullptr;
  return dynamic_cast<T*>(target);
}

// A new component of model's run-time class on `go`, with model's fields; nullptr when the
// class cannot be made or the result is not a T.
template <class T>
T* AddComponentCopy(GameObject* go, const T* model) {
  if (!go || !model || model->destroyed()) return nullptr;
  std::shared_ptr<Component> made = model->CreateSame();
  if (!made) return nullptr;
  Component* c = made.get();
  go->AttachComponent(std::move(made));
  return GetCopyOf<T>(c, model);
}

}  // namespace kiln
