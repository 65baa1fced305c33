// The table of named fields of a record or component class. One table serves loading, saving
// and copying: a field's name is its JSON key.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/data/field_context.h"
#include "engine/data/json.h"

namespace kiln {

template <class T, class Enable = void>
struct FieldIO;

// Reading and writing a value of type M through its address: one copy per value type, shared
// by every class with a field of that type (kept out of line for that reason).
template <class M>
[[gnu::noinline]] void ReadFieldValue(const Json& j, void* v, FieldContext& ctx) {
  FieldIO<M>::Read(j, *static_cast<M*>(v), ctx);
}
template <class M>
[[gnu::noinline]] Json WriteFieldValue(const void* v, FieldContext& ctx) {
  return FieldIO<M>::Write(*static_cast<const M*>(v), ctx);
}

template <class C>
class FieldTable {
 public:
  // How one field is read and written. Members share the code of their value type: the
  // per-class part is only where the member sits, so a table of many fields stays small to compile.
  struct Access {
    virtual ~Access() = default;
    virtual void Read(const Json& j, C& obj, FieldContext& ctx) const = 0;
    virtual Json Write(const C& obj, FieldContext& ctx) const = 0;
  };
  struct Entry {
    std::string name;
    std::unique_ptr<const Access> access;
    void read(const Json& j, C& obj, FieldContext& ctx) const { access->Read(j, obj, ctx); }
    Json write(const C& obj, FieldContext& ctx) const { return access->Write(obj, ctx); }
  };

  // Adds a member of C (or of a base of C) under its JSON key.
  template <class M, class Owner>
  FieldTable& add(std::string_view name, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>, "field must belong to the class or a base");
    return Push(name, new MemberAccess<M>(member));
  }

  // Adds a field read and written by functions, for values that are not plain members.
  FieldTable& add(std::string_view name, std::function<void(const Json&, C&, FieldContext&)> read,
                  std::function<Json(const C&, FieldContext&)> write) {
    return Push(name, new FunctionAccess(std::move(read), std::move(write)));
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
  [[gnu::noinline]] FieldTable& Push(std::string_view name, const Access* access) {
    entries_.push_back(Entry{std::string(name), std::unique_ptr<const Access>(access)});
    return *this;
  }
  template <class M>
  struct MemberAccess final : Access {
    explicit MemberAccess(M C::*p) : p(p) {}
    M C::*p;
    void Read(const Json& j, C& obj, FieldContext& ctx) const override { ReadFieldValue<M>(j, &(obj.*p), ctx); }
    Json Write(const C& obj, FieldContext& ctx) const override { return WriteFieldValue<M>(&(obj.*p), ctx); }
  };
  struct FunctionAccess final : Access {
    FunctionAccess(std::function<void(const Json&, C&, FieldContext&)> r, std::function<Json(const C&, FieldContext&)> w)
        : read(std::move(r)), write(std::move(w)) {}
    std::function<void(const Json&, C&, FieldContext&)> read;
    std::function<Json(const C&, FieldContext&)> write;
    void Read(const Json& j, C& obj, FieldContext& ctx) const override { read(j, obj, ctx); }
    Json Write(const C& obj, FieldContext& ctx) const override { return write(obj, ctx); }
  };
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
