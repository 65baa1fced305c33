// The clone of a road object from its hidden data object, shared by the spawning templates
// (the two runners and the moving-tap scene): a new object where the data object stands, its
// picture (sprite or skeleton), its PlayObj identity and sounds, and copies of its animation
// and particle slots. The clone is made inactive so that the caller finishes it before it
// wakes.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "scene/play_obj.h"

namespace Vellum::RoadObjectCopy {

// A new inactive object at the data object's world position, with its local scale and
// rotation.
kiln::GameObject* NewObjectAt(const kiln::GameObject* data, const std::string& name);

// The picture: a sprite renderer with the same sprite, or (without one) a skeletal animation
// with the same skeleton data, looping the same animation, and its renderer. False when the
// data object has neither.
bool CopyPicture(const kiln::GameObject* data, kiln::GameObject* clone);

// A PlayObj with the data object's imgID and six sounds (the same records); with `subtype`
// also its subtype. Nothing (nullptr) when the data object has no PlayObj.
PlayObj* CopyPlayObj(const kiln::GameObject* data, kiln::GameObject* clone, bool subtype);

// A scripted animation controller holding a fresh copy of every slot's animation under the
// same key. Nothing without one on the data object.
void CopyAnimationSlots(const kiln::GameObject* data, kiln::GameObject* clone);

// How a clone gets the data object's particle slots.
enum class ParticleCopy {
  OwnEffects,    // each slot drives a copy of the data's effect, emitting from the clone
  SharedSlots,   // the slot objects themselves are shared with the data object
};
void CopyParticleSlots(const kiln::GameObject* data, kiln::GameObject* clone, ParticleCopy how);

// World size of the picture (sprite size x local scale, else the renderer's bounds), (0, 0)
// without one.
kiln::Vector2 PictureSize(const kiln::GameObject* go);

}  // namespace Vellum::RoadObjectCopy
