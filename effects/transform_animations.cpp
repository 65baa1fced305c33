/*
 * Computes how far an object is moved, turned and scaled for a given progress, one formula per
 * kind. PlayCurrentFrame reads m_progress.real() and the settings and writes offsets back into
 * m_progress, from which the controller's sum is built. Many kinds depend on progress and settings
 * alone; others carry state between frames or runs, such as a start position or the ends of the
 * current hop, prepared in SetStartValues, SetCycleValues or on the first frame that needs it.
 */
#include "effects/transform_animations.h"

#include <cmath>

#include "effects/animation_kinds.h"
#include "effects/effects_random.h"
#include "effects/half_turn_cos.h"
#include "engine/platform/debug.h"

namespace Quorvik::ScriptedAnimations {
namespace {
using kiln::Mathf;
using kiln::Vector2;
using kiln::Vector3;

constexpr float kPi = Mathf::PI;

Vector3 V3(Vector2 v) { return {v.x, v.y, 0}; }

// The point t x D moved sideways by h, to the left of D: built with the path matrix.
Vector2 SidePath(Matrix3x3& m, Vector2 along, Vector2 d, float h) {
  // The matrix belongs to the animation and is used again each frame, so it is reset first or the
  // shifts would pile up. A zero direction gives angle 0, and h then goes straight along y.
  float a = std::atan2(d.y, d.x);
  m.Reset();
  m.Translate(along.x, along.y);
  m.Rotate(-a);
  m.Translate(0, h);
  m.Rotate(a);
  return {m.tx(), m.ty()};
}

// In degrees. Amount 50 gives a factor of -90, so as the cosine runs from 1 to -1 the angle goes
// from -90 through 0 to 90.
float SwingAngle(float amount, float t) { return -1.8f * amount * HalfTurnCos(kPi * t); }
}  // namespace

void Animation__pulsate::PlayCurrentFrame(float) {
  float t = m_progress.real();
  m_progress.set_scale(V3(m_settings->scale() * (0.2f * m_settings->amount() * t)));
  m_progress.set_position(V3(m_settings->direction() * t));
}

void Animation_bounce::PlayCurrentFrame(float) {
  float t = m_progress.real();
  // A whole number plus a half: amount 10 gives 0.5, amount 11 gives 1.5 and amount 50 gives 4.5.
  // The fabs below folds the negative swings over, so the object bounces off one side.
  float w = std::floor((m_settings->amount() - 0.5f) / 10) + 0.5f;
  float k = std::fabs(MathHelper::CosDecreasing(t, w, 1, 0, 0));
  m_progress.set_scale(V3(m_settings->scale() * k));
  m_progress.set_position(V3(m_settings->direction() * k));
}

void Animation_jump::PlayCurrentFrame(float) {
  Vector2 d = m_settings->direction();
  float sum = std::fabs(d.x) + std::fabs(d.y);
  if (sum == 0) return;  // a zero direction has no jump
  Vector2 n = d / sum;
  // The object's unscaled size: its renderer's world size divided by its world scale.
  Vector2 g;
  if (kiln::Renderer* r = m_mainRenderer.get()) {
    Vector3 size = r->bounds().size();
    Vector3 ws = m_mainTransform ? m_mainTransform->lossyScale() : Vector3::one();
    g = {ws.x != 0 ? size.x / ws.x : 0, ws.y != 0 ? size.y / ws.y : 0};
  }
  double t = m_progress.real();
  float a = m_settings->amount() / 100;
  Vector2 an(std::fabs(n.x), std::fabs(n.y));
  Vector2 ng(n.x * g.x, n.y * g.y);
  float tf = static_cast<float>(t);
  if (t <= 0.4) {
    m_progress.set_scale(V3(an * (-a * tf)));
    // Half of what the squash takes off the size, which for a centred object keeps the edge away
    // from the jump in place.
    m_progress.set_position(V3(ng * (-a * 0.5f * tf)));
  } else if (t <= 0.6) {
    // Undoes the squash: the factor starts at -0.4a, where the crouch ended, and reaches 0 at 0.6.
    // The position returns from -0.2a to 0 likewise, so the leap starts from rest.
    m_progress.set_scale(V3(an * (a * (2 * (tf - 0.4f) - 0.4f))));
    m_progress.set_position(V3(ng * (-a * (0.6f - tf))));
  } else if (t <= 1) {
    m_progress.set_position(V3(d * std::sin((tf - 0.6f) / 0.4f * kPi / 2)));
  }
}

void Animation_rotate::PlayCurrentFrame(float) {
  float t = m_progress.real();
  float s = m_settings->invert() ? 1.0f : -1.0f;
  m_progress.set_rotation(s * m_settings->amount() / 100 * 360 * t);
  m_progress.set_position(V3(m_circle.At(m_settings->direction(), t)));
}

void Animation_scale::PlayCurrentFrame(float) {
  float t = m_progress.real();
  // Amount 0 gives exponent 1, an even change; amount 25 gives 2, so halfway only 0.25 of it is
  // reached. The amount must stay above -25 for the change to grow from 0.
  float k = std::pow(t, (m_settings->amount() + 25) / 25);
  Vector2 s = m_settings->scale() * k;
  m_progress.set_scale(V3(s));
  m_progress.set_position(V3(m_settings->direction() * k));
  bool gone = static_cast<double>(s.x) <= -0.99 && static_cast<double>(s.y) <= -0.99;
  m_progress.set_alpha(gone ? 0.0f : 1.0f);
}

void Animation_swing::PlayCurrentFrame(float) {
  float t = m_progress.real();
  m_progress.set_rotation(SwingAngle(m_settings->amount(), t));
  m_progress.set_position(V3(m_circle.At(m_settings->direction(), t)));
}

Vector3 Animation_swing_around::PosFromPolar(float length, float angle) {
  return {std::cos(angle) * length, std::sin(angle) * length, 0};
}

void Animation_swing_around::SetStartPos() {
  // Taken once, on the first frame that needs it; the anchor becomes a world point placed
  // relative to where the object stood.
  if (m_startPosTaken || !m_mainTransform) return;
  Vector3 p = m_mainTransform->position();
  m_startPos = {p.x, p.y};
  m_startPosTaken = true;
  // Rewrites the settings: anchor (2, 0) with the object at (10, 5) becomes (12, 5). The flag
  // keeps a later frame from adding the position again.
  m_settings->set_anchor(m_settings->anchor() + m_startPos);
}

void Animation_swing_around_axis::SetStartPos() {
  if (m_startPosTaken || !m_mainTransform) return;
  Vector3 p = m_mainTransform->position();
  m_startPos = {p.x, p.y};
  m_startPosTaken = true;
  m_settings->set_anchor(m_settings->anchor() + m_startPos);
}

void Animation_swing_around::PlayCurrentFrame(float) {
  float t = m_progress.real();
  if (m_settings->direction() != Vector2()) {
    m_progress.set_rotation(SwingAngle(m_settings->amount(), t));
    m_progress.set_position(V3(m_circle.At(m_settings->direction(), t)));
    return;
  }
  SetStartPos();
  float r = SwingAngle(m_settings->amount(), t);
  m_progress.set_rotation(r);
  Vector2 anchor = m_settings->anchor(), start = m_startPos;
  // The object's angle as seen from the anchor, turned by the swing. With start (0, 0), anchor (0,
  // 10) and r = 90 it is -90 + 90 = 0 degrees, so the offset below is (0, 10) + (10, 0) = (10,
  // 10); r = 0 gives no offset.
  float angle = r * kPi / 180 + std::atan2(start.y - anchor.y, start.x - anchor.x);
  float dist = Vector2::Distance(anchor, start);
  m_progress.set_position(V3(anchor - start) + PosFromPolar(dist, angle));
}

void Animation_swing_around_axis::PlayCurrentFrame(float) {
  if (!m_reportedNotImplemented) {
    m_reportedNotImplemented = true;
    kiln::Debug::LogError("Animation is not implemented!");
  }
  float t = m_progress.real();
  if (m_settings->direction() != Vector2()) {
    m_progress.set_rotation(SwingAngle(m_settings->amount(), t));
    m_progress.set_position(V3(m_circle.At(m_settings->direction(), t)));
    return;
  }
  SetStartPos();
  float r = SwingAngle(m_settings->amount(), t);
  m_progress.set_rotation(r);
  Vector2 anchor = m_settings->anchor(), start = m_startPos;
  float angle = r * kPi / 180 + std::atan2(start.y - anchor.y, start.x - anchor.x);
  float dist = Vector2::Distance(anchor, start);
  m_progress.set_position({std::sin(dist) + anchor.x - start.x, std::cos(angle) + anchor.y - start.y, 0});
}

void Animation_wave::PlayCurrentFrame(float) {
  float t = m_progress.real();
  // Counts half waves: amount 20 gives 3. A whole count ends back at rest, while amount 25 gives
  // 3.5 and ends a full direction away.
  float waves = std::fabs(m_settings->amount() / 10) + 1;
  m_progress.set_position(V3(m_settings->direction() * std::sin(waves * kPi * t)));
}

// SetStartValues flips this, so the start that follows runs with invert false.
void Animation_slideCycle::SetInitValues() { m_settings->set_invert(true); }

void Animation_slideCycle::SetStartValues() {
  // Mirrors where the last run stopped: 0.3 resumes at 0.7. The initial m_lastCompleted of 1 makes
  // a first run begin at 0.
  m_progress.m_completed = 1 - m_lastCompleted;
  m_settings->set_invert(!m_settings->invert());
}

void Animation_slideCycle::PlayCurrentFrame(float) {
  float b = m_progress.real();
  b = m_settings->invert() ? 1 - (b - 1) * (b - 1) : b * b;
  m_progress.set_position(V3(m_settings->direction() * b));
  m_lastCompleted = m_progress.m_completed;
}

void Animation_slide_curved::PlayCurrentFrame(float) {
  float t = m_progress.real();
  Vector2 d = m_settings->direction();
  // The bulge is widest halfway and zero at both ends: amount 20 gives 5 units at t = 0.5, amount
  // 50 a straight line, more than 50 the other side.
  float h = std::sin(kPi * t) * (50 - m_settings->amount()) / 6;
  m_progress.set_position(V3(SidePath(matrix, d * t, d, h)));
}

void Animation_slide_float::SetStartValues() {
  float v = m_settings->speed();
  m_bouncePosition = v != 0 ? m_settings->direction() / (4 * v) : Vector2();
}

void Animation_slide_float::PlayCurrentFrame(float) {
  float t = m_progress.real(), c = m_progress.m_completed;
  bool inv = m_settings->invert();
  Vector2 d = m_settings->direction(), b = m_bouncePosition;
  if (t == 0) {
    m_progress.set_position({});
  } else if (c <= 0.5f) {
    // The first half covers the whole direction and, when not inverted, ends at b + d, past the
    // target by b; the second half stays at the target and lets only b die down.
    m_progress.set_position(V3(b + d * (2 * (t - (inv ? 0.5f : 0.0f)))));
  } else {
    float k = MathHelper::CosDecreasing(2 * (c - 0.5f), std::floor((m_settings->amount() - 0.5f) / 10) + 0.5f, 1, 0, 0);
    m_progress.set_position(V3(b * k + d * (inv ? 0.0f : 1.0f)));
  }
}

void Animation_slide_scene::PlayCurrentFrame(float) {
  // Each cycle starts at its middle.
  m_progress.speed = m_settings->speed();
  if (m_progress.m_completed < 0.5f) m_progress.m_completed = 0.5f;
  float s = 2 * (m_progress.real() - 0.5f);
  float h = std::sin(s * kPi * m_settings->amount() / 10);
  Vector2 d = m_settings->direction();
  m_progress.set_position(V3(SidePath(matrix, d * s, d, h)));
}

void Animation_slide_wavy::PlayCurrentFrame(float) {
  float t = m_progress.real();
  Vector2 d = m_settings->direction();
  // Amount 10 makes one full wave, never more than one unit from the line.
  float h = std::sin(m_settings->amount() * kPi * t / 5);
  m_progress.set_position(V3(SidePath(matrix, d * t, d, h)));
}

void Animation_random_fly::ComputeBounds() {
  Vector2 size;
  if (kiln::Renderer* r = m_mainRenderer.get()) {
    Vector3 s = r->bounds().size();
    size = {s.x, s.y};
  }
  Vector3 local = m_mainTransform ? m_mainTransform->localScale() : Vector3::one();
  Vector2 sc = m_settings->scale();
  m_bounds = {std::fabs(size.x * sc.x * 0.5f * local.x - size.x * 0.5f),
              std::fabs(size.y * sc.y * 0.5f * local.y - size.y * 0.5f)};
}

void Animation_random_fly::SetStartValues() {
  m_lastDirection = {};
  ComputeBounds();
  m_newAngle = 0;
  m_oldAngle = m_mainTransform ? m_mainTransform->rotation().z : 0;
  m_speedRatio = 1;
  m_maxDistance = (m_bounds * 2).magnitude();
  Vector2 d = m_settings->direction();
  m_newDirection = d;
  // SetCycleValues takes m_newDirection as the start of the next hop, so it is set before this
  // call. Otherwise the first hop goes from zero to the direction itself.
  if (d.x + d.y == 0) SetCycleValues();
}

void Animation_random_fly::SetCycleValues() {
  // The last target becomes the new start, so hops join without a gap.
  m_lastDirection = m_newDirection;
  m_oldAngle = m_progress.m_rotation;
  float a = m_settings->amount();
  m_newAngle = EffectsRandom::Range(-3.6f * a, 3.6f * a);
  m_deltaAngle = m_newAngle - m_oldAngle;
  ComputeBounds();
  Vector2 d = m_settings->direction();
  float rad = m_newAngle * Mathf::Deg2Rad;
  float rx = EffectsRandom::Range(m_bounds.x / 5, m_bounds.x);
  float ry = EffectsRandom::Range(m_bounds.y / 5, m_bounds.y);
  m_newDirection = {d.x + std::cos(rad) * rx, d.y + std::sin(rad) * ry};
  m_maxDistance = (m_bounds * 2).magnitude();
  // Longer hops advance more slowly; with no room to roam the speed stays as set.
  m_speedRatio = m_maxDistance > 0 ? 1 - Vector2::Distance(m_newDirection, m_lastDirection) / m_maxDistance : 1;
  // Taken from the settings' speed, not the current one, so the ratios do not compound.
  m_progress.speed = m_settings->speed() * m_speedRatio;
}

void Animation_random_fly::PlayCurrentFrame(float) {
  float t = m_progress.real();
  m_progress.set_position(V3(m_lastDirection + (m_newDirection - m_lastDirection) * t));
  m_progress.set_rotation(m_oldAngle + m_deltaAngle * t);
}

}  // namespace Quorvik::ScriptedAnimations

QUORVIK_REGISTER_ANIMATION(Animation__pulsate)
QUORVIK_REGISTER_ANIMATION(Animation_bounce)
QUORVIK_REGISTER_ANIMATION(Animation_jump)
QUORVIK_REGISTER_ANIMATION(Animation_rotate)
QUORVIK_REGISTER_ANIMATION(Animation_scale)
QUORVIK_REGISTER_ANIMATION(Animation_swing)
QUORVIK_REGISTER_ANIMATION(Animation_swing_around)
QUORVIK_REGISTER_ANIMATION(Animation_swing_around_axis)
QUORVIK_REGISTER_ANIMATION(Animation_wave)
QUORVIK_REGISTER_ANIMATION(Animation_slideCycle)
QUORVIK_REGISTER_ANIMATION(Animation_slide_curved)
QUORVIK_REGISTER_ANIMATION(Animation_slide_float)
QUORVIK_REGISTER_ANIMATION(Animation_slide_scene)
QUORVIK_REGISTER_ANIMATION(Animation_slide_wavy)
QUORVIK_REGISTER_ANIMATION(Animation_random_fly)
