// AnimationCurve: a value over time given by keys (time, value, in and out tangents), read
// between keys by cubic Hermite interpolation. Before the first key and after the last the
// curve holds the end value. Keys added without tangents get smooth ones (the slope between
// their neighbours; flat at the ends).
//
// In scene files a curve is a list of keys: [[time, value], ...] or
// [{"time": t, "value": v, "inTangent": a, "outTangent": b}, ...].
#pragma once

#include <vector>

#include "engine/data/field_io.h"

namespace kiln {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys with smooth tangents, sorted by time.
  explicit AnimationCurve(const std::vector<std::pair<float, float>>& points);

  // Adds a key with smooth tangents (recomputed for its neighbours); returns its index.
  int AddKey(float time, float value);
  // Adds a key with the given tangents; returns its index.
  int AddKey(const Keyframe& key);
  void SmoothTangents();

  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

template <>
struct FieldIO<AnimationCurve> {
  static bool Read(const Json& j, AnimationCurve& v, FieldContext& ctx);
  static Json Write(const AnimationCurve& v, FieldContext& ctx);
};

}  // namespace kiln
