// Small value types of the engine: vectors, quaternions, colours, rectangles, bounds, matrices.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kiln {

// Scalar helpers the types below build on: their Lerp functions and Slerp clamp t through Clamp01,
// and Quaternion does its degree conversions with Deg2Rad and Rad2Deg.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // Far smaller than the spacing of floats near 1, so adding it to 1 changes nothing;
  // Approximately is the tolerance test.
  static constexpr float Epsilon = 1.17549435e-38f;
  // A NaN v fails both comparisons and comes back unchanged, so a NaN t also passes through
  // Clamp01 and Lerp.
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Equal ends return 0 instead of dividing by zero. The ends may run downwards: a = 10, b = 0, v
  // = 2.5 gives -7.5 / -10 = 0.75.
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  // Lands exactly on the target once it is within maxDelta, so repeated calls come to rest instead
  // of swinging round it. A negative maxDelta moves away from the target.
  static float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
  }
  // Floor rather than fmod keeps negative input in range: t = -1 with length 3 gives -1 + 3 = 2.
  // The clamp catches a result that rounding pushes just outside 0..length. The length must not be
  // zero, as t is divided by it.
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
  // Folds a sawtooth of twice the length into a triangle wave: t = 4 with length 3 stays 4 after
  // Repeat, then 3 - |4 - 3| = 2, on the way back down.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  // The tolerance is relative for large values and never falls below 1e-6, so numbers near zero
  // can still match: around 1000 it is 0.001, around 0.01 it is 1e-6.
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
  }
  // Signed shortest turn in (-180, 180]. From 10 to 350 Repeat gives 340, which becomes -20; from
  // 350 to 10 it gives 20. An exact half turn stays +180.
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
  }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Cubic ease with zero slope at both ends: t = 0.25 becomes -0.03125 + 0.1875 = 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  // Interpolates angles in degrees the short way round (t clamped to 0..1).
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  // Rounds to the nearest whole number, halves to the even neighbour (0.5 -> 0, 1.5 -> 2,
  // -2.5 -> -2), independent of the floating-point rounding mode.
  static float Round(float v) {
    // Floor leaves d in 0..1 for negative numbers too, so one test serves both signs. For -1.5, r
    // is -2 and d is 0.5; r is even, so the result stays -2.
    float r = std::floor(v);
    float d = v - r;
    if (d > 0.5f || (d == 0.5f && std::fmod(r, 2.0f) != 0.0f)) r += 1.0f;
    return r;
  }
  static int RoundToInt(float v) { return static_cast<int>(Round(v)); }
  // Critically damped approach of `current` to `target` over about `smoothTime` seconds;
  // `velocity` is the caller's state between calls. The speed is capped at `maxSpeed`, and the
  // result never overshoots the target.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                          float maxSpeed = INFINITY) {
    // The lower limit keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Close to exp(-x) but cheaper: at x = 1 it gives 1 / 2.715, about 0.368. It stays within 0..1
    // for any x >= 0, so a long frame damps the motion instead of blowing it up.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // The speed cap works by shortening the gap: with maxSpeed 10 and smoothTime 0.5 only 5 units
    // count. The working target moves to match, which is why the real one is saved first for the
    // overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the target lies above the start and the result went past it, or the mirror case
    // below. The result then snaps to the target and the velocity becomes 0, so the next call does
    // not start by moving past it.
    if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
      out = originalTarget;
      velocity = deltaTime > 0 ? (out - originalTarget) / deltaTime : 0.0f;
    }
    return out;
  }
};

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  float sqrMagnitude() const { return x * x + y * y; }
  // Lengths up to 1e-5 give the zero vector, which avoids a division by zero; callers can't count
  // on a unit-length result.
  Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector2{}; }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
    Vector2 d = target - cur;
    float m = d.magnitude();
    // The zero test matters when maxDelta is negative: the first test then fails even at distance
    // 0, and d / m would be 0 / 0.
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
  }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  // Both conversions are implicit, so a Vector3 passed where a Vector2 is expected silently loses
  // its z, and the way back through the constructor sets z to 0.
  operator Vector2() const { return {x, y}; }
  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const Vector3&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping a and b flips the sign; right() x up() gives forward().
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
  }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vector4&) const = default;
};

// Rotation stored as x, y, z, w in that brace order, the identity by default. Rotating a vector,
// Inverse and eulerAngles assume unit length and don't check it; Normalize restores it when
// products have drifted.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  bool operator==(const Quaternion&) const = default;
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  // Rotation by Euler angles in degrees, applied z, then x, then y (the usual engine order):
  // EulerYX(ex, ey) * EulerZ(ez), to the bit (code that keeps the y and x part while z moves
  // relies on it).
  static Quaternion Euler(float ex, float ey, float ez) { return EulerYX(ex, ey) * EulerZ(ez); }
  // The y turn times the x turn of Euler.
  static Quaternion EulerYX(float ex, float ey) {
    float hx = ex * Mathf::Deg2Rad * 0.5f, hy = ey * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    return qy * qx;
  }
  // The z turn of Euler.
  static Quaternion EulerZ(float ez) {
    float hz = ez * Mathf::Deg2Rad * 0.5f;
    return {0, 0, std::sin(hz), std::cos(hz)};
  }
  static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
  // The axis may have any length well above zero, since it is normalised here. 90 degrees about z
  // gives (0, 0, 0.707, 0.707), as the components hold the sine and cosine of the half angle.
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    axis = axis.normalized();
    float h = degrees * Mathf::Deg2Rad * 0.5f, s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
  }

  // Euler angles in degrees in [0, 360), the inverse of Euler().
  Vector3 eulerAngles() const {
    // Rotation matrix elements of the unit quaternion.
    float m21 = 2 * (y * z - w * x);
    float sx = -m21;
    Vector3 e;
    // Within about 0.26 degrees of straight up or down, y and z turn about the same axis and can't
    // be told apart. z is set to 0 and y takes the whole turn: Euler(90, 50, 20) reads back as
    // (90, 30, 0), the same rotation.
    if (sx >= 0.99999f || sx <= -0.99999f) {
      e.x = (sx > 0 ? 90.0f : -90.0f);
      float m02 = 2 * (x * z - w * y), m00 = 1 - 2 * (y * y + z * z);
      e.y = std::atan2(-m02, m00) * Mathf::Rad2Deg;
      e.z = 0;
    } else {
      e.x = std::asin(sx) * Mathf::Rad2Deg;
      float m20 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
      float m01 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
      // Both arguments carry the same factor cos(x), positive in this branch, so it cancels and
      // atan2 gives the full-circle angle. The z line works the same way.
      e.y = std::atan2(m20, m22) * Mathf::Rad2Deg;
      e.z = std::atan2(m01, m11) * Mathf::Rad2Deg;
    }
    // fmod keeps the sign, so -30 becomes 330. Values from 359.9995 up become 0, so that a tiny
    // negative rounding error doesn't read as nearly a full turn.
    auto wrap = [](float a) { a = std::fmod(a, 360.0f); if (a < 0) a += 360.0f; if (a >= 359.9995f) a = 0; return a; };
    return {wrap(e.x), wrap(e.y), wrap(e.z)};
  }

  // Hamilton product: a * b turns by b first and then by a, so the operands can't be swapped.
  Quaternion operator*(const Quaternion& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y,
            w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x,
            w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Same result as q * v * inverse(q) with two cross products instead of two quaternion products;
  // it holds for unit quaternions only.
  Vector3 operator*(const Vector3& v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // This is the conjugate, which equals the inverse only at unit length.
  static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quaternion Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    // Too short to carry a direction, so the identity is returned rather than dividing by nearly
    // zero.
    if (m < 1e-8f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
  }
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping b when the dot product is negative makes the blend
    // take the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For nearly equal rotations sin(th) approaches 0 and the weights below would lose precision,
    // so a straight blend is used and brought back to unit length.
    if (d > 0.9995f) {
      return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }
  static float Angle(const Quaternion& a, const Quaternion& b) {
    // fabs treats q and -q as equal, and min keeps rounding above 1 out of acos. The cut-off below
    // makes rotations closer than about 0.16 degrees count as the same.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
  }
};

// Colour with float channels in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  // Colour of hue h, saturation s and value v, each in 0..1 (h wraps: 0 and 1 are red).
  static Color HSVToRGB(float h, float s, float v) {
    h = h - std::floor(h);
    s = Mathf::Clamp01(s);
    v = Mathf::Clamp01(v);
    float x = h * 6.0f;
    // The remainder handles a tiny negative h, where h - floor(h) can round up to 1: x is then 6
    // and the sector 0, red again. With h = 0.5, s = v = 1, the sector is 3, p = 0 and q = 1,
    // giving cyan (0, 1, 1).
    int i = static_cast<int>(x) % 6;
    float f = x - std::floor(x);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
      case 0: return {v, t, p, 1};
      case 1: return {q, v, p, 1};
      case 2: return {p, v, t, 1};
      case 3: return {p, q, v, 1};
      case 4: return {t, p, v, 1};
      default: return {v, p, q, 1};
    }
  }
};

// Colour with 8-bit channels, the pixel format of textures (RGBA8).
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
  static Color32 From(const Color& c) {
    // Clamping comes first, as values outside 0..1 would wrap in the cast to 8 bits. Rounding is
    // to nearest: 0.5 gives 127.5 and so 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
  }
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  bool operator==(const Rect&) const = default;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  // The minimum edges belong to the rectangle and the maximum edges don't, so of two rectangles
  // side by side only one holds a point on the shared edge. Zero or negative sizes contain
  // nothing.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // Strict comparisons: rectangles that merely share an edge don't overlap.
  bool Overlaps(const Rect& o) const {
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  static Rect MinMaxRect(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
};

// Axis-aligned box given by centre and extents.
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Bounds() = default;
  // Takes the full size but stores half of it: size 4 becomes extents of 2.
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 mn, Vector3 mx) { center = (mn + mx) * 0.5f; extents = (mx - mn) * 0.5f; }
  // Grows from the current box, and a default Bounds is a point at the origin. To enclose a set of
  // points, start from the first point, or the origin ends up inside too.
  void Encapsulate(Vector3 p) {
    Vector3 mn = min(), mx = max();
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
    SetMinMax(mn, mx);
  }
  void Encapsulate(const Bounds& b) { Encapsulate(b.min()); Encapsulate(b.max()); }
  bool Contains(Vector3 p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  // Touching faces count as intersecting, unlike Rect::Overlaps.
  bool Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
};

// Column-major 4x4 matrix (m[col][row]) for affine transforms.
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix4x4 identity() { return {}; }
  // Scales first, then rotates, then translates. Each rotation column is multiplied by the scale
  // of its own axis, and the bottom row keeps the identity's 0, 0, 0, 1. The quaternion must be
  // unit length.
  static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float c[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                     {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                     {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
    float sc[3] = {s.x, s.y, s.z};
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 3; ++row) r.m[col][row] = c[col][row] * sc[col];
    r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
    return r;
  }
  // The product applies b first, then this matrix, so a child's local matrix goes on the right of
  // its parent's.
  Matrix4x4 operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) {
        float v = 0;
        for (int k = 0; k < 4; ++k) v += m[k][row] * b.m[col][k];
        r.m[col][row] = v;
      }
    return r;
  }
  Vector3 MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
  }
  // Leaves out the translation column, for directions and offsets; MultiplyPoint adds it.
  Vector3 MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }
  // Inverse of an affine matrix.
  Matrix4x4 inverse() const {
    float a = m[0][0], b = m[1][0], c = m[2][0], d = m[0][1], e = m[1][1], f = m[2][1], g = m[0][2], h = m[1][2], i = m[2][2];
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Matrix4x4 r;
    // A matrix with no usable inverse, such as one with a zero scale on an axis, gives the
    // identity. The test is on the volume factor, so a uniform scale of 0.00001 (1e-15) falls
    // under it too.
    if (std::fabs(det) < 1e-12f) return r;
    float inv = 1.0f / det;
    float n[3][3] = {{(e * i - f * h) * inv, (c * h - b * i) * inv, (b * f - c * e) * inv},
                     {(f * g - d * i) * inv, (a * i - c * g) * inv, (c * d - a * f) * inv},
                     {(d * h - e * g) * inv, (b * g - a * h) * inv, (a * e - b * d) * inv}};
    // n is row-major [row][col].
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) r.m[col][row] = n[row][col];
    Vector3 t{m[3][0], m[3][1], m[3][2]};
    // Undoing p' = A * p + t gives p = inv(A) * p' - inv(A) * t, so the translation must go
    // through the finished 3x3 part. With scale 2 and translation 10 it becomes -5.
    Vector3 it = r.MultiplyVector(t);
    r.m[3][0] = -it.x; r.m[3][1] = -it.y; r.m[3][2] = -it.z;
    return r;
  }
};

}  // namespace kiln
