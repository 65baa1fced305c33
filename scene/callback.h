// Callback: a list of handlers without arguments that components add to and that the owner
// invokes (a click callback, an unlock callback). Handlers added while it runs wait for the
// next invocation.
#pragma once

#include <functional>
#include <vector>

namespace Vellum {

class Callback {
 public:
  using Handler = std::function<void()>;

  int AddListener(Handler h) {
    handlers_.push_back({++next_, std::move(h)});
    return next_;
  }
  void RemoveListener(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { handlers_.clear(); }
  // Replaces every handler by one.
  void Set(Handler h) {
    handlers_.clear();
    if (h) AddListener(std::move(h));
  }
  void Invoke() const {
    std::vector<Entry> copy = handlers_;
    for (const Entry& e : copy)
      if (e.fn) e.fn();
  }
  bool empty() const { return handlers_.empty(); }
  explicit operator bool() const { return !handlers_.empty(); }

 private:
  struct Entry {
    int id;
    Handler fn;
  };
  std::vector<Entry> handlers_;
  int next_ = 0;
};

}  // namespace Vellum
