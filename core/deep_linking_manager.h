#pragma once
// DeepLinkingManager: the deep-link router, one per process, kept across scene changes. A link
// the operating system hands over (at launch or while running) is checked against the links the
// designer's config enables for the current platform, then goes to the controller registered
// for its scheme and authority, whose first route method with the link's path is called with
// arguments taken by name from the link's query.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/deep_link_config.h"
#include "core/deep_link_controller.h"
#include "core/uri.h"
#include "engine/core/component.h"
#include "engine/core/object_context.h"
#include "engine/data/optional_field.h"
#include "engine/routine/mono_behaviour.h"

namespace Quorvik::DeepLinking {

struct RouteMethodInstance {
  kiln::Ref<kiln::Component> class_instance;
  DLRouteMethod method;
  DLRouteAttribute route_attribute;
};

// The outcome of one conversion: a value, or the failure message.
struct DLConversion {
  DLValue value;
  std::string error;  // "" when it converted
};

class DeepLinkingManager : public kiln::MonoBehaviour {
  KILN_COMPONENT(DeepLinkingManager, kiln::MonoBehaviour)

 public:
  static DeepLinkingManager* instance() { return instance_.get(); }

  std::optional<DeepLinkConfigObject> deep_link_config;
  std::vector<kiln::Ref<kiln::MonoBehaviour>> controllers;

  std::string current_platform = "unknown";
  std::vector<DeepLinkData> enabled_deep_links;
  std::vector<kiln::Ref<kiln::Component>> deep_link_controller_instances;
  std::unordered_map<DLControllerAttribute, std::vector<RouteMethodInstance>, DLControllerAttributeHash> controller_routes;

  void Awake() override;
  void OnDestroy() override;

  void Init();
  void RegisterController(kiln::Component* controller);
  void OnDeepLinkActivated(const std::string& url);
  bool IsUriActive(const Uri& uri) const;
  std::vector<DeepLinkData> GetEnabledDeepLinks() const;
  // The arguments of the method for the link; none when the link's query names a key twice.
  std::optional<std::vector<DLValue>> GetMethodParameters(const DLRouteMethod& method, const Uri& uri) const;
  static DLConversion ConvertParameter(const std::string& value, const DLType& type);
  // The pieces of an array value, decoded already.
  static DLConversion ConvertParameters(const std::vector<std::string>& values, const DLType& element_type);
  // A decoded text to the type.
  static DLConversion ConvertDecoded(const std::string& text, const DLType& type);

  static void ResetForTests();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("deep_link_config", &DeepLinkingManager::deep_link_config).add("controllers", &DeepLinkingManager::controllers);
  }

 private:
  static inline kiln::Ref<DeepLinkingManager> instance_;
  int listener_ = 0;
};

}  // namespace Quorvik::DeepLinking
