#pragma once
// How deep-link controllers and their route methods are declared in code. A controller is a
// component that also derives from DLController: it names its marker (scheme and authority) and
// lists its route methods, each with its route and its parameters by name, in declaration
// order. DLRoute binds a member function; its parameter types (texts, whole numbers, decimals,
// booleans, enumerations with DLEnumMembers, and lists of these) are converted from the link's
// query by name.
//
//   class ShopLinks : public kiln::MonoBehaviour, public DLController {
//     std::optional<DLControllerAttribute> ControllerAttribute() const override { return DLControllerAttribute{"mylink"}; }
//     std::vector<DLRouteMethod> RouteMethods() override { return {DLRoute("shop", "Open", &ShopLinks::Open, {"item"})}; }
//     void Open(int item);
//   };
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/component.h"

namespace Quorvik::DeepLinking {

// The marker of a controller class and the key of the route table.
struct DLControllerAttribute {
  static constexpr const char* DEFAULT_SCHEME = "kilndl";
  DLControllerAttribute() = default;
  explicit DLControllerAttribute(std::string authority) : authority(std::move(authority)) {}
  DLControllerAttribute(std::string scheme, std::string authority) : scheme(std::move(scheme)), authority(std::move(authority)) {}
  std::string scheme = DEFAULT_SCHEME;
  std::string authority;
  bool operator==(const DLControllerAttribute&) const = default;
};
struct DLControllerAttributeHash {
  size_t operator()(const DLControllerAttribute& k) const {
    return std::hash<std::string>()(k.scheme) + std::hash<std::string>()(k.authority);
  }
};

struct DLRouteAttribute {
  std::string route;
};

// The type of a route parameter.
struct DLType {
  enum class Kind { Text, Int, Long, Float, Double, Bool, Enum, Array };
  Kind kind = Kind::Text;
  std::string name;                                  // "string", "int" ... or the enumeration's name
  std::vector<std::pair<std::string, int>> members;  // enumerations
  std::shared_ptr<const DLType> element;             // arrays
};

struct DLValue;
struct DLArray {
  std::vector<DLValue> items;
};
// A converted argument; monostate is the empty value (0, false, "" or an empty list).
struct DLValue : std::variant<std::monostate, std::string, int, int64_t, float, double, bool, DLArray> {
  using variant::variant;
};

struct DLParameter {
  std::string name;
  DLType type;
};

struct DLRouteMethod {
  DLRouteAttribute route_attribute;
  std::string name;
  std::vector<DLParameter> parameters;
  std::function<void(kiln::Component* controller, const std::vector<DLValue>& arguments)> invoke;
};

class DLController {
 public:
  virtual ~DLController() = default;
  // The class's marker; none for a class declared without one.
  virtual std::optional<DLControllerAttribute> ControllerAttribute() const = 0;
  virtual std::vector<DLRouteMethod> RouteMethods() = 0;
};

// Specialise for an enumeration used as a route parameter:
//   template <> struct DLEnumMembers<Color> { static constexpr const char* name = "Color";
//     static std::vector<std::pair<std::string, int>> members() { return {{"Red", 0}, {"Blue", 1}}; } };
template <class E>
struct DLEnumMembers;

template <class T>
struct DLTypeOf;
template <> struct DLTypeOf<std::string> { static DLType get() { return {DLType::Kind::Text, "string", {}, nullptr}; } };
template <> struct DLTypeOf<int> { static DLType get() { return {DLType::Kind::Int, "int", {}, nullptr}; } };
template <> struct DLTypeOf<int64_t> { static DLType get() { return {DLType::Kind::Long, "long", {}, nullptr}; } };
template <> struct DLTypeOf<float> { static DLType get() { return {DLType::Kind::Float, "float", {}, nullptr}; } };
template <> struct DLTypeOf<double> { static DLType get() { return {DLType::Kind::Double, "double", {}, nullptr}; } };
template <> struct DLTypeOf<bool> { static DLType get() { return {DLType::Kind::Bool, "bool", {}, nullptr}; } };
template <class T>
struct DLTypeOf<std::vector<T>> {
  static DLType get() {
    auto element = std::make_shared<const DLType>(DLTypeOf<T>::get());
    return {DLType::Kind::Array, element->name + "[]", {}, element};
  }
};
template <class T>
  requires std::is_enum_v<T>
struct DLTypeOf<T> {
  static DLType get() { return {DLType::Kind::Enum, DLEnumMembers<T>::name, DLEnumMembers<T>::members(), nullptr}; }
};

// An argument as the parameter's C++ type; the empty value gives the type's default.
template <class T>
T DLArgument(const DLValue& v) {
  if constexpr (std::is_enum_v<T>) {
    const int* n = std::get_if<int>(&v);
    return n ? static_cast<T>(*n) : T{};
  } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
    T out;
    if (const DLArray* a = std::get_if<DLArray>(&v))
      for (const DLValue& item : a->items) out.push_back(DLArgument<typename T::value_type>(item));
    return out;
  } else {
    const T* t = std::get_if<T>(&v);
    return t ? *t : T{};
  }
}

template <class C, class... A>
DLRouteMethod DLRoute(std::string route, std::string name, void (C::*method)(A...),
                      std::array<const char*, sizeof...(A)> parameter_names) {
  DLRouteMethod m;
  m.route_attribute.route = std::move(route);
  m.name = std::move(name);
  std::vector<DLType> types = {DLTypeOf<std::remove_cvref_t<A>>::get()...};
  for (size_t i = 0; i < sizeof...(A); ++i) m.parameters.push_back({parameter_names[i], types[i]});
  m.invoke = [method](kiln::Component* controller, const std::vector<DLValue>& arguments) {
    C* self = dynamic_cast<C*>(controller);
    if (!self || arguments.size() != sizeof...(A)) return;
    [&]<size_t... I>(std::index_sequence<I...>) {
      (self->*method)(DLArgument<std::remove_cvref_t<A>>(arguments[I])...);
    }(std::index_sequence_for<A...>{});
  };
  return m;
}

}  // namespace Quorvik::DeepLinking
