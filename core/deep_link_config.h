#pragma once
// The designer's list of deep links per platform. A link equals a URI when its scheme and
// authority equal the URI's and its route equals the URI's path, both without leading and
// trailing "/"; every comparison is exact.
#include <string>
#include <vector>

#include "engine/data/field_io.h"
#include "engine/data/field_table.h"

namespace Quorvik::DeepLinking {


struct DeepLinkData {
  bool enabled = false;
  std::string scheme;
  std::string authority;
  std::string route;
  bool operator==(const DeepLinkData&) const = default;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("enabled", &DeepLinkData::enabled)
        .add("scheme", &DeepLinkData::scheme)
        .add("authority", &DeepLinkData::authority)
        .add("route", &DeepLinkData::route);
  }
};

struct PlatformDeepLinkData {
  bool enabled = false;
  std::string platform;  // "android" ...
  std::vector<DeepLinkData> deep_links;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("enabled", &PlatformDeepLinkData::enabled)
        .add("platform", &PlatformDeepLinkData::platform)
        .add("deep_links", &PlatformDeepLinkData::deep_links);
  }
};

struct DeepLinkConfigObject {
  std::string scheme = "kilndl";     // offered to designers for new links
  std::string authority = "mylink";  // likewise
  std::vector<PlatformDeepLinkData> platform_deep_link_data;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("scheme", &DeepLinkConfigObject::scheme)
        .add("authority", &DeepLinkConfigObject::authority)
        .add("platform_deep_link_data", &DeepLinkConfigObject::platform_deep_link_data);
  }
};

// Text without every leading and trailing "/".
std::string TrimSlashes(const std::string& text);

}  // namespace Quorvik::DeepLinking
