/*
 * Turns loosely typed JSON into booleans, text, numbers, vectors, rotations, colours and
 * rectangles. Vector-like types share ReadFloats, which takes each component through LenientNumber
 * and FiniteFloat. Their readers usually load the current value into an array, let ReadFloats
 * overwrite the components it finds, and assign the result only on success. A reader that returns
 * false has therefore warned once and left its target unchanged.
 */
#include "engine/data/field_io.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kiln {

std::optional<double> LenientNumber(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_boolean()) return j.get<bool>() ? 1.0 : 0.0;
  if (!j.is_string()) return std::nullopt;
  std::string s = j.get<std::string>();
  size_t a = s.find_first_not_of(" \t\r\n");
  size_t b = s.find_last_not_of(" \t\r\n");
  if (a == std::string::npos) return std::nullopt;
  s = s.substr(a, b - a + 1);
  // A comma is taken as the decimal separator when there is no point.
  if (s.find('.') == std::string::npos) {
    size_t c = s.find(',');
    // A lone comma is a decimal separator, so "1,5" gives 1.5 and "1,000" gives 1. With two commas
    // the text stays as it is and fails below.
    if (c != std::string::npos && s.find(',', c + 1) == std::string::npos) s[c] = '.';
  }
  const char* begin = s.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  // The whole text must be used up, so "12px" is refused, not read as 12. "nan" does pass, so
  // callers test for finite values.
  if (end == begin || *end != '\0') return std::nullopt;
  return v;
}

std::optional<float> FiniteFloat(const Json& j) {
  auto v = LenientNumber(j);
  if (!v || !std::isfinite(*v) || std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max()))
    return std::nullopt;
  return static_cast<float>(*v);
}

bool FieldIO<bool>::Read(const Json& j, bool& v, FieldContext& ctx) {
  if (j.is_boolean()) { v = j.get<bool>(); return true; }
  if (j.is_number()) { v = j.get<double>() != 0.0; return true; }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s == "true" || s == "True" || s == "1") { v = true; return true; }
    if (s == "false" || s == "False" || s == "0") { v = false; return true; }
  }
  ctx.Warn("expected a boolean, got " + std::string(j.type_name()));
  return false;
}

bool FieldIO<std::string>::Read(const Json& j, std::string& v, FieldContext& ctx) {
  if (j.is_string()) { v = j.get<std::string>(); return true; }
  if (j.is_null()) { v.clear(); return true; }
  if (j.is_number() || j.is_boolean()) { v = j.dump(); return true; }
  ctx.Warn("expected a text, got " + std::string(j.type_name()));
  return false;
}

bool ReadFloats(const Json& j, float* out, int n, const char* const* names, FieldContext& ctx) {
  // Four slots limit n to 4. Working on a copy means a bad third number leaves `out` as it was,
  // and components absent from the JSON keep their current value.
  float tmp[4];
  for (int i = 0; i < n; ++i) tmp[i] = out[i];
  if (j.is_array()) {
    // A shorter list is allowed from two numbers up: [1, 2] read into the vector (7, 8, 9) gives
    // (1, 2, 9).
    if (j.size() > static_cast<size_t>(n) || j.size() < 2) {
      ctx.Warn("expected " + std::to_string(n) + " numbers");
      return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      auto v = FiniteFloat(j[i]);
      if (!v) { ctx.Warn("expected a finite number in the list"); return false; }
      tmp[i] = static_cast<float>(*v);
    }
  } else if (j.is_object()) {
    for (int i = 0; i < n; ++i) {
      auto it = j.find(names[i]);
      if (it == j.end()) continue;
      auto v = FiniteFloat(*it);
      if (!v) { ctx.Warn(std::string("expected a finite number for ") + names[i]); return false; }
      tmp[i] = static_cast<float>(*v);
    }
  } else {
    ctx.Warn("expected a list of numbers, got " + std::string(j.type_name()));
    return false;
  }
  for (int i = 0; i < n; ++i) out[i] = tmp[i];
  return true;
}

static const char* const kXYZW[] = {"x", "y", "z", "w"};
static const char* const kRGBA[] = {"r", "g", "b", "a"};

bool FieldIO<Vector2>::Read(const Json& j, Vector2& v, FieldContext& ctx) {
  float f[2] = {v.x, v.y};
  if (!ReadFloats(j, f, 2, kXYZW, ctx)) return false;
  v = {f[0], f[1]};
  return true;
}
bool FieldIO<Vector3>::Read(const Json& j, Vector3& v, FieldContext& ctx) {
  float f[3] = {v.x, v.y, v.z};
  if (!ReadFloats(j, f, 3, kXYZW, ctx)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}
bool FieldIO<Vector4>::Read(const Json& j, Vector4& v, FieldContext& ctx) {
  float f[4] = {v.x, v.y, v.z, v.w};
  if (!ReadFloats(j, f, 4, kXYZW, ctx)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}
bool FieldIO<Quaternion>::Read(const Json& j, Quaternion& v, FieldContext& ctx) {
  // Only a list of four is taken as raw components, normalised because the input may not have unit
  // length. Shorter lists and objects are Euler angles in degrees.
  if (j.is_array() && j.size() == 4) {
    float f[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, f, 4, kXYZW, ctx)) return false;
    v = Quaternion::Normalize({f[0], f[1], f[2], f[3]});
    return true;
  }
  // Starting from the current angles lets {"y": 90} set one angle and keep the other two.
  Vector3 e = v.eulerAngles();
  float f[3] = {e.x, e.y, e.z};
  if (!ReadFloats(j, f, 3, kXYZW, ctx)) return false;
  v = Quaternion::Euler(f[0], f[1], f[2]);
  return true;
}
Json FieldIO<Quaternion>::Write(const Quaternion& v, FieldContext&) {
  Vector3 e = v.eulerAngles();
  return Json::array({e.x, e.y, e.z});
}

static bool ParseHexColor(const std::string& s, Color& c) {
  if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
  unsigned vals[4] = {0, 0, 0, 255};
  // Each step takes two digits after the '#': "#ff8000" gives 255, 128, 0 and leaves alpha at 255,
  // while nine characters also fill alpha.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    char buf[3] = {s[i + 1], s[i + 2], 0};
    char* end = nullptr;
    long x = std::strtol(buf, &end, 16);
    if (*end != 0) return false;
    vals[i / 2] = static_cast<unsigned>(x);
  }
  c = {vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f};
  return true;
}

bool FieldIO<Color>::Read(const Json& j, Color& v, FieldContext& ctx) {
  if (j.is_string()) {
    if (ParseHexColor(j.get<std::string>(), v)) return true;
    ctx.Warn("expected a colour \"#rrggbb\"");
    return false;
  }
  float f[4] = {v.r, v.g, v.b, v.a};
  // A list of three means opaque, whatever alpha was before; an object without "a" keeps the old
  // alpha.
  if (j.is_array() && j.size() == 3) f[3] = 1.0f;
  if (!ReadFloats(j, f, 4, kRGBA, ctx)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}
bool FieldIO<Color32>::Read(const Json& j, Color32& v, FieldContext& ctx) {
  if (j.is_string()) {
    Color c;
    if (ParseHexColor(j.get<std::string>(), c)) { v = Color32::From(c); return true; }
    ctx.Warn("expected a colour \"#rrggbb\"");
    return false;
  }
  // Numeric channels here run from 0 to 255, unlike those of Color, so opaque is 255.
  float f[4] = {float(v.r), float(v.g), float(v.b), float(v.a)};
  if (j.is_array() && j.size() == 3) f[3] = 255.0f;
  if (!ReadFloats(j, f, 4, kRGBA, ctx)) return false;
  // Rounds, then clamps: 127.6 becomes 128, 300 becomes 255 and -5 becomes 0.
  auto q = [](float x) { return static_cast<uint8_t>(Mathf::Clamp(static_cast<int>(std::lround(x)), 0, 255)); };
  v = {q(f[0]), q(f[1]), q(f[2]), q(f[3])};
  return true;
}
bool FieldIO<Rect>::Read(const Json& j, Rect& v, FieldContext& ctx) {
  static const char* const names[] = {"x", "y", "width", "height"};
  float f[4] = {v.x, v.y, v.width, v.height};
  // ReadFloats would accept two or three numbers, so short lists are refused first; an object may
  // still give only some keys.
  if (j.is_array() && j.size() != 4) { ctx.Warn("expected [x, y, width, height]"); return false; }
  if (!ReadFloats(j, f, 4, names, ctx)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

}  // namespace kiln
