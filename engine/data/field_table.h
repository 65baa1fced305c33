// The table of named fields of a record or component class. One table serves loading, saving
// and copying: a field's name is its JSON key.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/data/field_context.h"
#include "engine/data/json.h"

namespace kiln {

template <class T, class Enable = void>
struct FieldIO;

template <class C>
class FieldTable {
 public:
  struct Entry {
    std::string name;
    std::function<void(const Json&, C&, FieldContext&)> read;
    std::function<Json(const C&, FieldContext&)> write;
  };

  // Adds a member of C (or of a base of C) under its JSON key.
  template <class M, class Owner>
  FieldTable& add(const std::string& name, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>, "field must belong to the class or a base");
    M C::*p = member;
    entries_.push_back(Entry{
        name,
        [p](const Json& j, C& obj, FieldContext& ctx) { FieldIO<M>::Read(j, obj.*p, ctx); },
        [p](const C& obj, FieldContext& ctx) { return FieldIO<M>::Write(obj.*p, ctx); }});
    return *this;
  }

  // Adds a field read and written by functions, for values that are not plain members.
  FieldTable& add(const std::string& name, std::function<void(const Json&, C&, FieldContext&)> read,
                  std::function<Json(const C&, FieldContext&)> write) {
    entries_.push_back(Entry{name, std::move(read), std::move(write)});
    return *this;
  }

  // Reads every field present in the object j; missing keys keep their value, unknown keys are
  // ignored, a value of the wrong type keeps the default and logs one line.
  void Read(const Json& j, C& obj, FieldContext& ctx) const {
    if (!j.is_object()) {
      if (!j.is_null()) ctx.Warn("expected an object, got " + std::string(j.type_name()));
      return;
    }
    for (const Entry& e : entries_) {
      auto it = j.find(e.name);
      if (it == j.end()) continue;
      FieldScope scope(ctx, e.name);
      e.read(*it, obj, ctx);
    }
  }

  Json Write(const C& obj, FieldContext& ctx) const {
    Json j = Json::object();
    for (const Entry& e : entries_) {
      FieldScope scope(ctx, e.name);
      j[e.name] = e.write(obj, ctx);
    }
    return j;
  }

  const std::vector<Entry>& entries() const { return entries_; }
  bool Has(const std::string& name) const {
    for (const Entry& e : entries_)
      if (e.name == name) return true;
    return false;
  }

 private:
  std::vector<Entry> entries_;
};

// A record is a class with `template <class T> static void Fields(FieldTable<T>&)`.
template <class T>
concept Record = requires(FieldTable<T>& t) { T::Fields(t); };

// The one table of a record class, built on first use.
template <class C>
const FieldTable<C>& TableOf() {
  static const FieldTable<C> table = [] {
    FieldTable<C> t;
    C::Fields(t);
    return t;
  }();
  return table;
}

}  // namespace kiln
