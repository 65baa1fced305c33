#pragma once
// Reading and writing optional values of records: a missing key leaves none, JSON null reads as
// none, anything else is read as the value type.
#include <optional>

#include "engine/data/field_io.h"

namespace kiln {

template <class T>
struct FieldIO<std::optional<T>> {
  static bool Read(const Json& j, std::optional<T>& v, FieldContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    T value{};
    if (!FieldIO<T>::Read(j, value, ctx)) return false;
    v = std::move(value);
    return true;
  }
  static Json Write(const std::optional<T>& v, FieldContext& ctx) {
    return v ? FieldIO<T>::Write(*v, ctx) : Json(nullptr);
  }
};

}  // namespace kiln
