// SceneLinkController: the demo game's deep-link controller. The link
// kilngame://scene/open?name=<scene> opens the named scene of the build list: while the game
// is still loading it becomes the scene the loader opens first, later the game manager changes
// to it as a scene button would. A name outside the build list is refused with a log line.
#pragma once

#include <string>

#include "core/deep_link_controller.h"
#include "engine/core/object_context.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class SceneLinkController : public kiln::MonoBehaviour, public Quorvik::DeepLinking::DLController {
  KILN_COMPONENT(SceneLinkController, kiln::MonoBehaviour)

 public:
  static constexpr const char* SCHEME = "kilngame";
  static constexpr const char* AUTHORITY = "scene";

  std::optional<Quorvik::DeepLinking::DLControllerAttribute> ControllerAttribute() const override;
  std::vector<Quorvik::DeepLinking::DLRouteMethod> RouteMethods() override;

  // The route "open".
  void Open(const std::string& name);
  void Update() override;

  const std::string& pending() const { return pending_; }

 private:
  std::string pending_;  // a scene to open once the game manager is there
};

}  // namespace Vellum
