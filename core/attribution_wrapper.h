#pragma once
// AttributionWrapper: starts the attribution service once per process with the configuration's
// key and secret (handed over, never logged) and sends its events. Without a key or a secret the
// service's tracking is stopped and every event is dropped.
#include <map>
#include <string>

namespace Quorvik {

class AttributionWrapper {
 public:
  static constexpr int SESSION_TIMEOUT = 43200;  // seconds

  static bool is_initialized() { return initialized; }
  static void Init(const std::string& key, const std::string& secret);
  static void AppOpenEvent();
  static void TrackEvent(const std::string& name, const std::map<std::string, std::string>& attributes = {});

  static void ResetForTests() { initialized = false; }

 private:
  static inline bool initialized = false;
};

}  // namespace Quorvik
