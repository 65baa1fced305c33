#pragma once
// The kit's services, declared once each, beside the service, by a descriptor: its name, its
// place in the start and frame order, and its steps. The kit root walks the table: init and
// frame steps in rising order, pause and quit steps in falling order (the saved data, started
// first, writes last, after every other service has put its state into it). Tests put every
// service back at its start with one call.
//
// At the bottom of the service's own .cpp:
//   QUORVIK_KIT_SERVICE(WebAnalytics, {.name = "WebAnalytics", .order = 500,
//                                      .init = [] { WebAnalytics::Init(); },
//                                      .update = [] { WebAnalytics::Update(); },
//                                      .reset = [] { WebAnalytics::ResetForTests(); }})
#include <optional>
#include <string>
#include <vector>

namespace Quorvik {

struct KitService {
  const char* name = "";
  // Start and frame order; the orders of the kit's own services are listed in kit_service.cpp.
  int order = 0;
  void (*init)() = nullptr;    // once, when the root starts the kit
  void (*update)() = nullptr;  // every frame
  void (*pause)(bool paused) = nullptr;  // on pause and on resume
  void (*quit)() = nullptr;    // on application quit
  void (*reset)() = nullptr;   // back to the process start (tests)
  int (*state)() = nullptr;    // the service's state, for the root and the tester tools
};

class KitServices {
 public:
  // Adds a service to the table (at load, from QUORVIK_KIT_SERVICE). A second service of the
  // same name is refused with a log line; true when added.
  static bool Register(const KitService& service);
  // Every registered service, by order (then by name).
  static std::vector<KitService> All();
  static std::optional<KitService> Find(const std::string& name);

  // Every service's reset, in falling order.
  static void ResetAllForTests();
};

}  // namespace Quorvik

#define QUORVIK_KIT_SERVICE_JOIN2(a, b) a##b
#define QUORVIK_KIT_SERVICE_JOIN(a, b) QUORVIK_KIT_SERVICE_JOIN2(a, b)
// Registers the service when its module is loaded.
#define QUORVIK_KIT_SERVICE(id, ...)                                                             \
  namespace {                                                                                    \
  [[maybe_unused]] const bool QUORVIK_KIT_SERVICE_JOIN(kit_service_registered_, id) =            \
      ::Quorvik::KitServices::Register(::Quorvik::KitService __VA_ARGS__);                      \
  }
