// A registry of classes by name: the way scene files and keywords create objects of a class
// given as text.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kiln {

template <class Base>
class Registry {
 public:
  using Factory = std::function<std::shared_ptr<Base>()>;

  static Registry& Instance() {
    static Registry registry;
    return registry;
  }

  template <class T>
  bool Add(const std::string& name) {
    factories_[name] = [] { return std::static_pointer_cast<Base>(std::make_shared<T>()); };
    return true;
  }
  bool Add(const std::string& name, Factory f) {
    factories_[name] = std::move(f);
    return true;
  }

  // A new object of the named class, or nullptr when no class has that name.
  std::shared_ptr<Base> Create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
  }
  bool Has(const std::string& name) const { return factories_.count(name) != 0; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [n, f] : factories_) names.push_back(n);
    return names;
  }

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace kiln
