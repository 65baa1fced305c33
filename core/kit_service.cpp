#include "core/kit_service.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/platform/debug.h"

// The orders of the kit's services (the start and frame order of the kit root):
//   100 SavedData            play time and autosave; pause and quit write the store
//   101 GameSnapshotController  (testertools) finishes a restore a kill cut short
//   200 AppConfig            download, fallbacks and retry (210 AdQualityWrapper: reset only)
//   300 ABTesting            start only
//   400 AdServices           (ads module)
//   500 WebAnalytics
//   600 AdsPerMinuteTracker  (ads module); saves its state on pause and quit
//   700 FPSTracker           the root's frame-rate sampler
// Services without steps (reset only) take the order of the service they belong to.

namespace Quorvik {
namespace {

struct Table {
  std::mutex lock;
  std::vector<KitService> services;
};

Table& TheTable() {
  static Table* table = new Table;  // filled by static constructors of every module; never freed
  return *table;
}

bool Before(const KitService& a, const KitService& b) {
  if (a.order != b.order) return a.order < b.order;
  return std::strcmp(a.name, b.name) < 0;
}

}  // namespace

bool KitServices::Register(const KitService& service) {
  Table& t = TheTable();
  {
    std::lock_guard lock(t.lock);
    bool taken = std::any_of(t.services.begin(), t.services.end(),
                             [&](const KitService& s) { return std::strcmp(s.name, service.name) == 0; });
    if (!taken) {
      t.services.insert(std::upper_bound(t.services.begin(), t.services.end(), service, Before), service);
      return true;
    }
  }
  kiln::Debug::LogError(std::string("KitServices::Register: a service named \"") + service.name +
                        "\" is registered already; the second one is ignored");
  return false;
}

std::vector<KitService> KitServices::All() {
  Table& t = TheTable();
  std::lock_guard lock(t.lock);
  return t.services;
}

std::optional<KitService> KitServices::Find(const std::string& name) {
  Table& t = TheTable();
  std::lock_guard lock(t.lock);
  for (const KitService& s : t.services)
    if (name == s.name) return s;
  return std::nullopt;
}

void KitServices::ResetAllForTests() {
  std::vector<KitService> services = All();
  for (auto it = services.rbegin(); it != services.rend(); ++it)
    if (it->reset) it->reset();
}

}  // namespace Quorvik
