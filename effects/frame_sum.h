// FrameSum: the frames of an object's animation slots in effect, summed in slot order: alpha
// multiplies, rotation, position, scale and mask add, and each remembers whether some frame
// touched it. The controller sums into one each frame and spells it out as an AnimationData
// only when someone asks for the composed frame.
#pragma once

#include <cstddef>
#include <cstring>

#include "effects/animation_frame.h"
#include "scene/animation_slots.h"

namespace Quorvik::ScriptedAnimations {

// Each vector starts a 16-byte block, so that the clearing stores and the reads of a vector's
// components never straddle two blocks (a read across two stores waits for both to land).
struct alignas(16) FrameSum {
  kiln::Vector3 position;
  float rotation = 0;
  kiln::Vector3 scale;
  float alpha = 1;
  float mask = 0;
  bool alphaSet = false, rotationSet = false, positionSet = false, scaleSet = false, maskSet = false;

  [[gnu::always_inline]] void Add(const AnimationData& f) {
    using P = AnimationData::Property;
    if (f.PropertyIsAffected(P::ALPHA)) alpha *= f.m_alpha, alphaSet = true;
    if (f.PropertyIsAffected(P::ROTATION)) rotation += f.m_rotation, rotationSet = true;
    if (f.PropertyIsAffected(P::POSITION)) position = position + f.m_position, positionSet = true;
    if (f.PropertyIsAffected(P::SCALE)) scale = scale + f.m_scale, scaleSet = true;
    if (f.PropertyIsAffected(P::MASK)) mask += f.m_mask, maskSet = true;
  }
  // Position, rotation and scale, copied as one block (they lie as they do in the delta).
  Vellum::AnimationDelta Delta() const {
    Vellum::AnimationDelta d;
    std::memcpy(static_cast<void*>(&d), this, sizeof d);
    return d;
  }
  // The sum as a frame: untouched values stay at their reset values, unflagged.
  void WriteTo(AnimationData& d) const {
    d.Reset();
    if (alphaSet) d.set_alpha(alpha);
    if (rotationSet) d.set_rotation(rotation);
    if (positionSet) d.set_position(position);
    if (scaleSet) d.set_scale(scale);
    if (maskSet) d.set_mask(mask);
  }
};

static_assert(offsetof(FrameSum, position) == offsetof(Vellum::AnimationDelta, position) &&
              offsetof(FrameSum, rotation) == offsetof(Vellum::AnimationDelta, rotation) &&
              offsetof(FrameSum, scale) == offsetof(Vellum::AnimationDelta, scale) &&
              sizeof(Vellum::AnimationDelta) == offsetof(FrameSum, alpha));

}  // namespace Quorvik::ScriptedAnimations
