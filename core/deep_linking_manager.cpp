/*
 * Receives deep links from the platform and calls the matching route method on a registered
 * controller. Awake prepares the enabled links and the route table before it listens or handles
 * the launch link. Each link is parsed, checked against the configured links, looked up by scheme
 * and authority, then matched by route. Its query values are converted to the parameter types
 * before the call. A link that fails one of the checks is dropped, while a value that cannot be
 * converted only leaves its argument empty.
 */
#include "core/deep_linking_manager.h"

#include <algorithm>

#include "core/kit_service.h"
#include "core/sdk_debug.h"
#include "core/system_utils.h"
#include "core/text_conversion.h"
#include "core/uri_extensions.h"
#include "core/url_encoding.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"
#include "engine/platform/deep_links.h"

namespace Quorvik::DeepLinking {
namespace {

// Each line goes both to the kit's debug service and to the engine log.
void Log(kiln::LogType type, const std::string& line) {
  SDKDebug::Log(ServiceName::DeepLinking, line);
  kiln::Debug::Write(type, line);
}

// A value as it may appear in a log line: control characters shown as "?", long ones cut.
std::string Printable(const std::string& text) {
  std::string out = text.substr(0, 200);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text.size() > 200 ? out + "..." : out;
}

}  // namespace

std::string TrimSlashes(const std::string& text) {
  // "//shop/item/" becomes "shop/item"; inner slashes stay. Text made only of slashes gives "", so
  // the root path equals an empty route.
  size_t start = text.find_first_not_of('/');
  if (start == std::string::npos) return "";
  size_t end = text.find_last_not_of('/');
  return text.substr(start, end - start + 1);
}

void DeepLinkingManager::Awake() {
  // A second manager removes itself before it registers controllers or a listener, so a link is
  // not handled twice.
  if (instance_) {
    kiln::DestroyImmediate(gameObject());
    return;
  }
  instance_.reset(this);
  Init();
  // Must come before the launch link is handled below, which would otherwise find an empty route
  // table.
  for (const kiln::Ref<kiln::MonoBehaviour>& c : controllers) RegisterController(c.get());
  kiln::Ref<DeepLinkingManager> self(this);
  // The callback holds a Ref and tests it on each call instead of capturing this, because a link
  // may arrive after the manager has been destroyed.
  listener_ = kiln::DeepLinks::AddActivatedListener([self](const std::string& url) {
    if (DeepLinkingManager* m = self.get()) m->OnDeepLinkActivated(url);
  });
  // The link that started the application came before the listener existed, so it is fetched
  // separately.
  std::string launch = kiln::DeepLinks::absoluteURL();
  if (!launch.empty()) OnDeepLinkActivated(launch);
  kiln::DontDestroyOnLoad(gameObject());
}

void DeepLinkingManager::OnDestroy() {
  // Zero stands for no listener, so a repeated call does nothing.
  if (listener_) kiln::DeepLinks::RemoveListener(listener_);
  listener_ = 0;
}

void DeepLinkingManager::Init() {
  SDKDebug::InitDebugService(ServiceName::DeepLinking);
  deep_link_controller_instances.clear();
  controller_routes.clear();
  // The platform name has to be known before GetEnabledDeepLinks, which filters the configuration
  // by it.
  current_platform = PlatformUtils::GetCurrentPlatformName("unknown");
  if (current_platform.empty()) current_platform = "unknown";
  enabled_deep_links = GetEnabledDeepLinks();
}

std::vector<DeepLinkData> DeepLinkingManager::GetEnabledDeepLinks() const {
  std::vector<DeepLinkData> links;
  // Without a configuration the list stays empty, and IsUriActive then refuses every link.
  if (!deep_link_config) return links;
  for (const PlatformDeepLinkData& p : deep_link_config->platform_deep_link_data) {
    // Several entries for the same platform are merged; a link listed twice is kept once.
    if (!p.enabled || p.platform != current_platform) continue;
    for (const DeepLinkData& d : p.deep_links)
      if (d.enabled && std::find(links.begin(), links.end(), d) == links.end()) links.push_back(d);
  }
  return links;
}

void DeepLinkingManager::RegisterController(kiln::Component* controller) {
  if (!controller) {
    Log(kiln::LogType::Error, "[DeepLinking] Error! Cannot register a null controller");
    return;
  }
  for (const auto& known : deep_link_controller_instances)
    if (known.get() == controller) {
      Log(kiln::LogType::Warning, std::string("[DeepLinking] Warning! Deep link controller of type '") +
                                      controller->className() + "' already registered");
      return;
    }
  // Added before the marker is checked, so registering a class without a marker a second time
  // gives the "already registered" warning.
  deep_link_controller_instances.emplace_back(controller);
  // A cross-cast: Component and DLController are separate bases of the controller class, so the
  // result is null when it does not derive from DLController.
  auto* dl = dynamic_cast<DLController*>(controller);
  std::optional<DLControllerAttribute> key = dl ? dl->ControllerAttribute() : std::nullopt;
  if (!key) {
    Log(kiln::LogType::Error, std::string("[DeepLinking] Error! Cannot register controller. Class '") + controller->className() +
                                  "' is missing DLControllerAttribute");
    return;
  }
  // Controllers with the same scheme and authority share one list. It is searched in registration
  // order, so the first registered route wins.
  std::vector<RouteMethodInstance>& list = controller_routes[*key];
  for (DLRouteMethod& method : dl->RouteMethods()) {
    // Copied before the method is moved into the list, since the moved-from method would no longer
    // hold its route.
    DLRouteAttribute route = method.route_attribute;
    list.push_back({kiln::Ref<kiln::Component>(controller), std::move(method), std::move(route)});
  }
}

bool DeepLinkingManager::IsUriActive(const Uri& uri) const {
  std::string path = TrimSlashes(uri.path);
  std::string authority = uri.authority();
  // With a configured route "shop", the path "/shop/" matches while "/Shop" does not.
  for (const DeepLinkData& d : enabled_deep_links)
    if (d.scheme == uri.scheme && d.authority == authority && TrimSlashes(d.route) == path) return true;
  return false;
}

void DeepLinkingManager::OnDeepLinkActivated(const std::string& url) {
  std::optional<Uri> uri = Uri::Parse(url);
  if (!uri) {
    // Only the length is logged, not the text of the link.
    Log(kiln::LogType::Warning, "[DeepLinking] Warning! Ignored a link that is not an absolute address (" +
                                    std::to_string(url.size()) + " characters)");
    return;
  }
  // The configuration and the code must both know the link: one that passes here still needs a
  // controller with its scheme and authority.
  if (!IsUriActive(*uri)) return;
  auto routes = controller_routes.find(DLControllerAttribute(uri->scheme, uri->authority()));
  if (routes == controller_routes.end()) return;
  std::string route = TrimSlashes(uri->path);
  // Copied: the route method may register further controllers.
  std::optional<RouteMethodInstance> chosen;
  for (const RouteMethodInstance& r : routes->second)
    if (TrimSlashes(r.route_attribute.route) == route) {
      chosen = r;
      break;
    }
  if (!chosen) return;
  std::optional<std::vector<DLValue>> arguments = GetMethodParameters(chosen->method, *uri);
  if (!arguments) return;
  kiln::Component* controller = chosen->class_instance.get();
  if (!controller || !chosen->method.invoke) return;  // the controller is gone
  chosen->method.invoke(controller, *arguments);
}

std::optional<std::vector<DLValue>> DeepLinkingManager::GetMethodParameters(const DLRouteMethod& method, const Uri& uri) const {
  std::string duplicate;
  auto query = UriExtensions::ParseQueryString(uri, &duplicate);
  if (!query) {
    Log(kiln::LogType::Error, "[DeepLinking] Error! The link names the query key '" + Printable(duplicate) +
                                  "' more than once; no route is called");
    return std::nullopt;
  }
  // Sized to the parameter list, because the call made by DLRoute does nothing when the counts
  // differ. Slots left empty become the type's default: for an int parameter item, "item=abc" is
  // logged and the method receives 0.
  std::vector<DLValue> arguments(method.parameters.size());
  for (size_t i = 0; i < method.parameters.size(); ++i) {
    const DLParameter& p = method.parameters[i];
    auto it = query->find(p.name);
    // A missing parameter is no error, and query keys that match no parameter are ignored.
    if (it == query->end()) continue;
    DLConversion c = ConvertParameter(it->second, p.type);
    if (!c.error.empty()) {
      Log(kiln::LogType::Error, "[DeepLinking] Error! Provided parameter " + p.name + " cannot be converted to " +
                                    p.type.name + ". \nFull message: " + c.error);
      continue;
    }
    arguments[i] = std::move(c.value);
  }
  return arguments;
}

DLConversion DeepLinkingManager::ConvertParameter(const std::string& value, const DLType& type) {
  // The single place where a value is decoded. It happens before a list is split, so "1%3B2" gives
  // the two items 1 and 2, and "%2541" ends as the text "%41".
  return ConvertDecoded(UrlEncoding::Decode(value), type);
}

DLConversion DeepLinkingManager::ConvertDecoded(const std::string& text, const DLType& type) {
  // A non-empty error is what marks failure for the callers, so each success returns "".
  auto fail = [&](const std::string& what) {
    return DLConversion{DLValue{}, "'" + Printable(text) + "' is not " + what};
  };
  switch (type.kind) {
    case DLType::Kind::Text: return {DLValue(text), ""};
    case DLType::Kind::Int:
      if (auto v = TextConversion::ToInt(text)) return {DLValue(*v), ""};
      return fail("a whole number in range");
    case DLType::Kind::Long:
      if (auto v = TextConversion::ToInt64(text)) return {DLValue(*v), ""};
      return fail("a whole number in range");
    case DLType::Kind::Float:
      if (auto v = TextConversion::ToFloat(text)) return {DLValue(*v), ""};
      return fail("a finite number");
    case DLType::Kind::Double:
      if (auto v = TextConversion::ToDouble(text)) return {DLValue(*v), ""};
      return fail("a finite number");
    case DLType::Kind::Bool:
      if (auto v = TextConversion::ToBool(text)) return {DLValue(*v), ""};
      return fail("True or False");
    case DLType::Kind::Enum:
      // The member is passed on as an int, which DLArgument casts back to the enumeration.
      if (auto v = TextConversion::ToEnum(text, type.members)) return {DLValue(*v), ""};
      return fail("a member of " + type.name);
    case DLType::Kind::Array:
      if (!type.element) return fail("a list of a known type");
      return ConvertParameters(TextConversion::Split(text, ';'), *type.element);
  }
  return fail("convertible");
}

DLConversion DeepLinkingManager::ConvertParameters(const std::vector<std::string>& values, const DLType& element_type) {
  DLArray array;
  for (const std::string& piece : values) {
    // The pieces are decoded already; a "%" they hold is not decoded a second time.
    DLConversion c = ConvertDecoded(piece, element_type);
    // One bad item rejects the whole list: "1;x;3" as int[] returns the error for "x", and the
    // parameter arrives as an empty list.
    if (!c.error.empty()) return {DLValue{}, c.error};
    array.items.push_back(std::move(c.value));
  }
  return {DLValue(std::move(array)), ""};
}

// Drops only the instance reference, so the next Awake can take its place; that manager's Init
// then clears the controllers and routes.
void DeepLinkingManager::ResetForTests() { instance_.reset(); }

}  // namespace Quorvik::DeepLinking

KILN_REGISTER(Quorvik::DeepLinking::DeepLinkingManager)
QUORVIK_KIT_SERVICE(DeepLinkingManager, {.name = "DeepLinkingManager", .order = 0,
                                         .reset = [] { Quorvik::DeepLinking::DeepLinkingManager::ResetForTests(); }})
