/*
 * Stores keys in time order, evaluates between them and converts curves to and from JSON.
 * Insertion and evaluation both binary-search by time, so they depend on that order. Tangents are
 * either supplied with a key or derived by SmoothTangents, which overwrites those of the whole
 * curve. Reading fills a temporary curve through the insertion that leaves tangents alone, then
 * decides once at the end whether to smooth.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>

namespace kiln {

AnimationCurve::AnimationCurve(const std::vector<std::pair<float, float>>& points) {
  for (auto [t, v] : points) keys_.push_back(Keyframe{t, v, 0, 0});
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  SmoothTangents();
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // upper_bound puts a key after existing ones of equal time, so duplicates keep their insertion
  // order.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  int i = AddKey(Keyframe{time, value, 0, 0});
  // This recomputes every key, so tangents given explicitly to earlier keys are lost.
  SmoothTangents();
  return i;
}

void AnimationCurve::SmoothTangents() {
  const size_t n = keys_.size();
  for (size_t i = 0; i < n; ++i) {
    float slope = 0;
    if (i > 0 && i + 1 < n) {
      // For keys (0,0), (1,4), (2,2) the middle slope is (2 - 0) / (2 - 0) = 1. Neighbours sharing
      // one time get slope 0 instead of a division by zero.
      float dt = keys_[i + 1].time - keys_[i - 1].time;
      slope = dt > 0 ? (keys_[i + 1].value - keys_[i - 1].value) / dt : 0;
    }
    keys_[i].inTangent = keys_[i].outTangent = slope;
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The end checks above leave a time strictly inside the range, so both the found key and the one
  // before it exist.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes over time while s runs 0 to 1, hence the factor dt on them. With flat keys
  // (0,0) and (2,4), time 0.5 gives s = 0.25, h01 = 0.15625 and a value of 0.625.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

bool FieldIO<AnimationCurve>::Read(const Json& j, AnimationCurve& v, FieldContext& ctx) {
  if (j.is_null()) { v = AnimationCurve(); return true; }
  if (!j.is_array()) {
    ctx.Warn("expected a list of curve keys, got " + std::string(j.type_name()));
    return false;
  }
  AnimationCurve out;
  bool anyTangents = false;
  for (size_t i = 0; i < j.size(); ++i) {
    FieldScope scope(ctx, i);
    const Json& k = j[i];
    Keyframe key;
    if (k.is_array() && k.size() >= 2) {
      auto t = LenientNumber(k[0]), val = LenientNumber(k[1]);
      // A bad key is skipped with a warning; the rest of the list still loads.
      if (!t || !val) { ctx.Warn("a curve key needs a time and a value"); continue; }
      key.time = static_cast<float>(*t);
      key.value = static_cast<float>(*val);
    } else if (k.is_object()) {
      FieldIO<float>::Read(k.value("time", Json(0)), key.time, ctx);
      FieldIO<float>::Read(k.value("value", Json(0)), key.value, ctx);
      if (k.contains("inTangent") || k.contains("outTangent")) anyTangents = true;
      FieldIO<float>::Read(k.value("inTangent", Json(0)), key.inTangent, ctx);
      FieldIO<float>::Read(k.value("outTangent", Json(0)), key.outTangent, ctx);
    } else {
      ctx.Warn("a curve key must be [time, value] or an object");
      continue;
    }
    out.AddKey(key);
  }
  // One key naming a tangent turns smoothing off for the whole list, and keys that name none then
  // stay flat.
  if (!anyTangents) out.SmoothTangents();
  v = std::move(out);
  return true;
}

Json FieldIO<AnimationCurve>::Write(const AnimationCurve& v, FieldContext&) {
  Json j = Json::array();
  for (const Keyframe& k : v.keys())
    j.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
  return j;
}

}  // namespace kiln
