// Template40: the draw-to-reveal scene template. At start it reads the tools bought in this
// scene ("Scene_id_<sceneID>_Purchased_Tools", ids separated by ","), while the kit's root
// object "Quorvik" exists, into unlockedToolsList; tools append to that list when bought.
#pragma once

#include <string>
#include <vector>

#include "scene/template.h"
#include "scene/unlocked_tools.h"

namespace Vellum {

class Template40 : public Template, public UnlockedToolsList {
  KILN_COMPONENT(Template40, Template)

 public:
  std::vector<int> unlockedToolsList;  // imgID of the tools unlocked in this scene

  // The saved-data key of this scene's bought tools.
  std::vector<int>& unlockedTools() override { return unlockedToolsList; }
  std::string PurchasedToolsKey() const override { return "Scene_id_" + sceneID + "_Purchased_Tools"; }
  void Start() override;
};

}  // namespace Vellum
