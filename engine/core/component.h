// Component: a part attached to a game object. Behaviour adds the enabled flag and the
// lifecycle callbacks that the world calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/callback_run.h"
#include "engine/core/object.h"
#include "engine/data/field_table.h"
#include "engine/data/json.h"
#include "engine/data/registry.h"

#if defined(__GNUC__) && !defined(__clang__)
#define KILN_ALIGN_LOOPS [[gnu::optimize("align-loops=32")]]
#else
#define KILN_ALIGN_LOOPS
#endif

namespace kiln {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Class name under which the component is registered and written to scene files.
  virtual const char* className() const { return "Component"; }
  // Field table access, provided by KILN_COMPONENT.
  virtual void ReadFields(const Json& j, FieldContext& ctx) {}
  virtual Json WriteFields(FieldContext& ctx) const { return Json::object(); }
  virtual bool HasField(const std::string& name) const { return false; }
  virtual std::shared_ptr<Component> CreateSame() const { return nullptr; }
  // Which per-frame callbacks a behaviour class overrides (UpdateCallbacksOf); the world calls
  // only those. Classes declared without KILN_COMPONENT get every callback.
  enum : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllUpdates = 7 };
  virtual unsigned updateCallbacks() const { return kAllUpdates; }
  // The loops compiled with the behaviour's class for callback `which` (0 FixedUpdate, 1 Update,
  // 2 LateUpdate); without them the world calls the callback from its own loop.
  virtual CallbackLoops callbackLoops(int which) const { return {}; }
  // Execution order of the component's class (KILN_EXECUTION_ORDER), inherited from the
  // nearest base class that has one; 0 by default.
  virtual int executionOrder() const { return 0; }
  // Called on each other component of the object when `c`, one of its components, is destroyed
  // on its own (not with its object), at the moment it is: a component that keeps a plain
  // pointer to a sibling, to read it every frame without a check of its own, lets go of it here.
  virtual void SiblingDestroyed(Component* c) {}

  template <class T>
  static void Fields(FieldTable<T>&) {}

 protected:
  friend class GameObject;
  friend class World;
  friend class WorldImpl;
  GameObject* gameObject_ = nullptr;
};

// Execution order per component class: behaviours of a lower order start (and update) before
// those of a higher one, whatever the order of objects in the scene; ties keep scene order.
// Awake and OnEnable are not reordered.
struct ExecutionOrder {
  static void Set(const std::string& className, int order);
  static bool Find(const char* className, int& order);
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool value);
  bool isActiveAndEnabled() const;

  const char* className() const override { return "Behaviour"; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}


 protected:
  // Called when the behaviour stops running because its object went inactive or it is being
  // destroyed (not when only `enabled` turns false). Routines stop here.
  virtual void OnStopRunning() {}

 private:
  friend class World;
  friend class WorldImpl;
  friend class GameObject;
  friend class UpdateList;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool running_ = false;  // OnEnable called and OnDisable not yet
  int startedOrder_ = 0;  // executionOrder() when it started (the place in the update lists)
  int32_t updateSlot_[3] = {-1, -1, -1};  // its index in the fixed, update and late lists
};

// The per-frame callbacks a behaviour class overrides somewhere below Behaviour, found from the
// type of its member function pointers at compile time.
template <class T>
constexpr unsigned UpdateCallbacksOf() {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    unsigned f = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) f |= Behaviour::kFixedUpdate;
    if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) f |= Behaviour::kUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) f |= Behaviour::kLateUpdate;
    return f;
  } else {
    return 0;
  }
}

// Callback `which`: 0 FixedUpdate, 1 Update, 2 LateUpdate. `Direct` calls T's own callback
// without the vtable; only for behaviours whose class is exactly T (it is then the callback a
// virtual call would reach).
template <class T, int Which, bool Direct>
[[gnu::always_inline]] inline void RunCallbackOf(Behaviour* b) {
  if constexpr (Direct) {
    T* t = static_cast<T*>(b);
    if constexpr (Which == 0) {
      t->T::FixedUpdate();
    } else if constexpr (Which == 1) {
      t->T::Update();
    } else {
      t->T::LateUpdate();
    }
  } else if constexpr (Which == 0) {
    b->FixedUpdate();
  } else if constexpr (Which == 1) {
    b->Update();
  } else {
    b->LateUpdate();
  }
}

// The loops are aligned to 32 bytes: a short loop whose body an inlined callback leaves a few
// instructions long runs at half speed where it happens to straddle a 64-byte line.
template <class T, int Which, bool Direct>
KILN_ALIGN_LOOPS void RunCallbacksOf(Behaviour* const* slots, size_t at, size_t end, const RunContext& context) {
  const size_t& filled = *context.filled;
  Behaviour* b = nullptr;
  for (;;) {
    try {
      // Every slot is filled: one bound per turn, as a plain loop over the members. The bound is
      // read after each call, so a callback that empties a slot ends this part; one inlined here
      // that cannot change it lets the compiler read it once.
      for (; at < filled; ++at) {
        b = slots[at];
        RunCallbackOf<T, Which, Direct>(b);
      }
      while (at < end) {
        if (!(b = slots[at])) {
          ++at;
          continue;
        }
        // A stretch of filled slots. The call opens each turn of this loop, so the compiler may
        // lift out of it what an inlined callback reads that does not change (a float operation
        // it would not lift out of a turn that might skip it). The end of the run is the rare
        // exit, so the loop is laid out with one taken branch per turn.
        do {
          RunCallbackOf<T, Which, Direct>(b);
        } while (__builtin_expect(++at < end, 1) && (b = slots[at]));
      }
      return;
    } catch (...) {
      context.failed(b, context.what);
    }
    ++at;
  }
}

template <class T, int Which>
CallbackLoops CallbackLoopsFor(bool exact) {
  return {exact ? &RunCallbacksOf<T, Which, true> : nullptr, &RunCallbacksOf<T, Which, false>};
}

// The callback loops of class T (see CallbackRun) for the callbacks it overrides; `exact` says
// the behaviour asking is of exactly class T.
template <class T>
CallbackLoops CallbackLoopsOf(int which, bool exact) {
  if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_abstract_v<T>) {
    constexpr unsigned f = UpdateCallbacksOf<T>();
    if constexpr ((f & Behaviour::kFixedUpdate) != 0) {
      if (which == 0) return CallbackLoopsFor<T, 0>(exact);
    }
    if constexpr ((f & Behaviour::kUpdate) != 0) {
      if (which == 1) return CallbackLoopsFor<T, 1>(exact);
    }
    if constexpr ((f & Behaviour::kLateUpdate) != 0) {
      if (which == 2) return CallbackLoopsFor<T, 2>(exact);
    }
  }
  return {};
}

}  // namespace kiln

// Declares the class-name, field-table and copy hooks of a component class. Put it first in
// the class body; it leaves the access at private. The hooks are defined once, in the class's
// .cpp file, by KILN_REGISTER (or KILN_COMPONENT_IMPL for a class that is not registered), so
// the field table and the JSON code it needs are compiled there only.
#define KILN_COMPONENT(Self, BaseT) KILN_COMPONENT_NAMED(Self, BaseT, #Self)
// The same, for a class written to scene files under another name than its own.
#define KILN_COMPONENT_NAMED(Self, BaseT, Name)                                                   \
 public:                                                                                          \
  using Base = BaseT;                                                                             \
  static constexpr const char* StaticClassName() { return Name; }                                \
  const char* className() const override { return Name; }                                        \
  void ReadFields(const ::kiln::Json& j, ::kiln::FieldContext& ctx) override;                    \
  ::kiln::Json WriteFields(::kiln::FieldContext& ctx) const override;                            \
  bool HasField(const std::string& n) const override;                                            \
  int executionOrder() const override;                                                           \
  unsigned updateCallbacks() const override;                                                     \
  ::kiln::CallbackLoops callbackLoops(int which) const override;                                 \
  std::shared_ptr<::kiln::Component> CreateSame() const override;                                \
                                                                                                  \
 private:

// Defines the hooks KILN_COMPONENT declares, for the class named in full. Use once, in the
// class's .cpp file, outside any namespace or in one enclosing the class.
#define KILN_COMPONENT_IMPL(...)                                                                 \
  void __VA_ARGS__::ReadFields(const ::kiln::Json& j, ::kiln::FieldContext& ctx) {               \
    ::kiln::TableOf<__VA_ARGS__>().Read(j, *this, ctx);                                          \
  }                                                                                               \
  ::kiln::Json __VA_ARGS__::WriteFields(::kiln::FieldContext& ctx) const {                       \
    return ::kiln::TableOf<__VA_ARGS__>().Write(*this, ctx);                                     \
  }                                                                                               \
  bool __VA_ARGS__::HasField(const std::string& n) const {                                       \
    return ::kiln::TableOf<__VA_ARGS__>().Has(n);                                                \
  }                                                                                               \
  int __VA_ARGS__::executionOrder() const {                                                      \
    int order = 0;                                                                                \
    return ::kiln::ExecutionOrder::Find(__VA_ARGS__::StaticClassName(), order)                    \
               ? order                                                                            \
               : __VA_ARGS__::Base::executionOrder();                                             \
  }                                                                                               \
  unsigned __VA_ARGS__::updateCallbacks() const {                                                \
    /* a subclass declared without the macro may override anything */                            \
    return typeid(*this) == typeid(__VA_ARGS__) ? ::kiln::UpdateCallbacksOf<__VA_ARGS__>()       \
                                                : ::kiln::Component::kAllUpdates;                \
  }                                                                                               \
  ::kiln::CallbackLoops __VA_ARGS__::callbackLoops(int which) const {                            \
    /* the direct calls of the same-class loop are right for this class only */                   \
    return ::kiln::CallbackLoopsOf<__VA_ARGS__>(which, typeid(*this) == typeid(__VA_ARGS__));     \
  }                                                                                               \
  std::shared_ptr<::kiln::Component> __VA_ARGS__::CreateSame() const {                          \
    if constexpr (std::is_abstract_v<__VA_ARGS__>) {                                              \
      return nullptr;                                                                             \
    } else {                                                                                      \
      return std::make_shared<__VA_ARGS__>();                                                     \
    }                                                                                             \
  }

// Registers a component class under its class name so scene files can create it, and defines
// its hooks. Use once, in the class's .cpp file, outside any namespace or in one enclosing the
// class: KILN_REGISTER(Vellum::PlayObj).
#define KILN_CONCAT_INNER(a, b) a##b
#define KILN_CONCAT(a, b) KILN_CONCAT_INNER(a, b)
#define KILN_REGISTER(...)                                                                       \
  KILN_COMPONENT_IMPL(__VA_ARGS__)                                                                \
  namespace {                                                                                     \
  [[maybe_unused]] const bool KILN_CONCAT(kiln_registered_, __COUNTER__) =                        \
      ::kiln::Registry<::kiln::Component>::Instance().Add<__VA_ARGS__>(                           \
          __VA_ARGS__::StaticClassName());                                                        \
  }

// Gives a component class its execution order (lower starts first; default 0). Use once, in the
// class's .cpp file beside KILN_REGISTER: KILN_EXECUTION_ORDER(Vellum::Template, -100).
#define KILN_EXECUTION_ORDER(Class, order)                                                       \
  namespace {                                                                                     \
  [[maybe_unused]] const bool KILN_CONCAT(kiln_order_, __COUNTER__) =                             \
      (::kiln::ExecutionOrder::Set(Class::StaticClassName(), order), true);                       \
  }
