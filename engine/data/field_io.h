// Conversions between field values and JSON. Reading is lenient: numbers may come as numeric
// strings or booleans, and a value of the wrong kind keeps the field's default with a log line.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/math.h"
#include "engine/data/field_table.h"
#include "engine/data/json.h"

namespace kiln {

// Reads a number from a number, a boolean or a numeric string (either decimal separator).
std::optional<double> LenientNumber(const Json& j);

// A number that fits a float: finite and within the float range. Anything else (1e308, "nan",
// "inf") gives nullopt, so no non-finite value reaches physics, layout or the rasterizer.
std::optional<float> FiniteFloat(const Json& j);

template <>
struct FieldIO<bool> {
  static bool Read(const Json& j, bool& v, FieldContext& ctx);
  static Json Write(const bool& v, FieldContext&) { return v; }
};

template <>
struct FieldIO<std::string> {
  static bool Read(const Json& j, std::string& v, FieldContext& ctx);
  static Json Write(const std::string& v, FieldContext&) { return v; }
};

template <>
struct FieldIO<Json> {
  static bool Read(const Json& j, Json& v, FieldContext&) { v = j; return true; }
  static Json Write(const Json& v, FieldContext&) { return v; }
};

template <class T>
struct FieldIO<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& v, FieldContext& ctx) {
    auto n = LenientNumber(j);
    if (!n || !std::isfinite(*n)) {
      ctx.Warn("expected a number, got " + (j.is_string() ? "\"" + j.get<std::string>() + "\"" : std::string(j.type_name())));
      return false;
    }
    if constexpr (std::is_integral_v<T>) {
      double r = std::round(*n);
      if (r < static_cast<double>(std::numeric_limits<T>::lowest()) || r > static_cast<double>(std::numeric_limits<T>::max())) {
        ctx.Warn("number out of range");
        return false;
      }
      v = static_cast<T>(r);
    } else {
      if (std::fabs(*n) > static_cast<double>(std::numeric_limits<T>::max())) {
        ctx.Warn("number out of range");
        return false;
      }
      v = static_cast<T>(*n);
    }
    return true;
  }
  static Json Write(const T& v, FieldContext&) { return v; }
};

template <class T>
struct FieldIO<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const Json& j, T& v, FieldContext& ctx) {
    using U = std::underlying_type_t<T>;
    U u = static_cast<U>(v);
    if (!FieldIO<U>::Read(j, u, ctx)) return false;
    v = static_cast<T>(u);
    return true;
  }
  static Json Write(const T& v, FieldContext&) { return static_cast<std::underlying_type_t<T>>(v); }
};

// Vectors are [x, y(, z(, w))] or {"x":..,"y":..}.
bool ReadFloats(const Json& j, float* out, int n, const char* const* names, FieldContext& ctx);

template <>
struct FieldIO<Vector2> {
  static bool Read(const Json& j, Vector2& v, FieldContext& ctx);
  static Json Write(const Vector2& v, FieldContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldIO<Vector3> {
  static bool Read(const Json& j, Vector3& v, FieldContext& ctx);
  static Json Write(const Vector3& v, FieldContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldIO<Vector4> {
  static bool Read(const Json& j, Vector4& v, FieldContext& ctx);
  static Json Write(const Vector4& v, FieldContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Quaternions are written as Euler angles in degrees; [x, y, z, w] with four numbers also reads.
template <>
struct FieldIO<Quaternion> {
  static bool Read(const Json& j, Quaternion& v, FieldContext& ctx);
  static Json Write(const Quaternion& v, FieldContext&);
};
// Colours are [r, g, b(, a)] in 0..1, {"r":..}, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldIO<Color> {
  static bool Read(const Json& j, Color& v, FieldContext& ctx);
  static Json Write(const Color& v, FieldContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldIO<Color32> {
  static bool Read(const Json& j, Color32& v, FieldContext& ctx);
  static Json Write(const Color32& v, FieldContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};
// Rectangles are [x, y, width, height].
template <>
struct FieldIO<Rect> {
  static bool Read(const Json& j, Rect& v, FieldContext& ctx);
  static Json Write(const Rect& v, FieldContext&) { return Json::array({v.x, v.y, v.width, v.height}); }
};

// Lists default to empty; null reads as empty.
template <class T, class A>
struct FieldIO<std::vector<T, A>> {
  static bool Read(const Json& j, std::vector<T, A>& v, FieldContext& ctx) {
    if (j.is_null()) { v.clear(); return true; }
    if (!j.is_array()) {
      ctx.Warn("expected a list, got " + std::string(j.type_name()));
      return false;
    }
    v.clear();
    v.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      FieldScope scope(ctx, i);
      T item{};
      FieldIO<T>::Read(j[i], item, ctx);
      v.push_back(std::move(item));
    }
    return true;
  }
  static Json Write(const std::vector<T, A>& v, FieldContext& ctx) {
    Json j = Json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      FieldScope scope(ctx, i);
      j.push_back(FieldIO<T>::Write(v[i], ctx));
    }
    return j;
  }
};

template <class T>
struct FieldIO<std::map<std::string, T>> {
  static bool Read(const Json& j, std::map<std::string, T>& v, FieldContext& ctx) {
    if (j.is_null()) { v.clear(); return true; }
    if (!j.is_object()) {
      ctx.Warn("expected an object, got " + std::string(j.type_name()));
      return false;
    }
    v.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      FieldScope scope(ctx, it.key());
      T item{};
      FieldIO<T>::Read(it.value(), item, ctx);
      v.emplace(it.key(), std::move(item));
    }
    return true;
  }
  static Json Write(const std::map<std::string, T>& v, FieldContext& ctx) {
    Json j = Json::object();
    for (const auto& [k, item] : v) j[k] = FieldIO<T>::Write(item, ctx);
    return j;
  }
};

// Nested records always exist: null keeps the defaults.
template <Record T>
struct FieldIO<T> {
  static bool Read(const Json& j, T& v, FieldContext& ctx) {
    if (j.is_null()) return true;
    if (!j.is_object()) {
      ctx.Warn("expected an object, got " + std::string(j.type_name()));
      return false;
    }
    const FieldTable<T>& table = TableOf<T>();
    table.Read(j, v, ctx);
    if (ctx.warnUnknownKeys)
      for (auto it = j.begin(); it != j.end(); ++it)
        if (!table.Has(it.key())) ctx.Warn("has no field \"" + it.key() + "\"");
    return true;
  }
  static Json Write(const T& v, FieldContext& ctx) { return TableOf<T>().Write(v, ctx); }
};

// The one checked way to read a value of outside data by key: obj[key] read as T by its field
// reader. A missing key, an `obj` that is no object, or a value of the wrong kind (one line
// naming its path) gives `fallback`; nothing throws.
template <class T>
T ReadKey(const Json& obj, const std::string& key, T fallback, FieldContext& ctx) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  FieldScope scope(ctx, key);
  T v = fallback;
  if (!FieldIO<T>::Read(*it, v, ctx)) return fallback;
  return v;
}

// Assets (sprites, clips, textures ...) are shared and named by a path or a small object.
template <class A>
concept Asset = requires(const Json& j, FieldContext& ctx, const A& a) {
  { A::FromAssetJson(j, ctx) } -> std::convertible_to<std::shared_ptr<A>>;
  { a.ToAssetJson() } -> std::convertible_to<Json>;
};

template <Asset A>
struct FieldIO<std::shared_ptr<A>> {
  static bool Read(const Json& j, std::shared_ptr<A>& v, FieldContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) { v.reset(); return true; }
    v = A::FromAssetJson(j, ctx);
    return v != nullptr;
  }
  static Json Write(const std::shared_ptr<A>& v, FieldContext&) { return v ? v->ToAssetJson() : Json(); }
};

}  // namespace kiln
