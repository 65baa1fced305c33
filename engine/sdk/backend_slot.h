#pragma once
// The one place that chooses the back end of an outside facility (an SDK, a native bridge, a
// browser): the facility's interface, a simulated back end that answers as the real one would
// without leaving the process, and a slot holding the installed one. Until something is set the
// slot makes the simulated back end; setting nullptr restores it. Safe from any thread.
//
//   namespace { BackendSlot<AttributionSdk, SimulatedAttributionSdk> slot; }
//   std::shared_ptr<AttributionSdk> AttributionSdk::Current() { return slot.Current(); }
//   void AttributionSdk::Set(std::shared_ptr<AttributionSdk> sdk) { slot.Set(std::move(sdk)); }
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace kiln {

template <class Interface, class Simulated>
class BackendSlot {
  static_assert(std::is_base_of_v<Interface, Simulated>, "the simulated back end implements the interface");

 public:
  // Constant-initialised, so a slot at namespace scope is ready before any static constructor.
  constexpr BackendSlot() = default;
  BackendSlot(const BackendSlot&) = delete;
  BackendSlot& operator=(const BackendSlot&) = delete;

  std::shared_ptr<Interface> Current() {
    std::lock_guard lock(mutex_);
    if (!installed_) installed_ = std::make_shared<Simulated>();
    return installed_;
  }
  void Set(std::shared_ptr<Interface> backend) {
    std::shared_ptr<Interface> old;
    {
      std::lock_guard lock(mutex_);
      old = std::exchange(installed_, std::move(backend));
    }
    // `old` is released here, outside the lock: its destructor may call back into the slot.
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<Interface> installed_;
};

}  // namespace kiln
