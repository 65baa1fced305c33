// Template40: the drawing scene template. The scene holds draw layers and drag tools; the player
// reveals every layer with the tools (or, in erase mode, rubs away layers that start revealed),
// and the scene ends when every layer is done or on the next button. The template sets each
// layer's mode and restores the tools bought here before ("Scene_id_<id>_Purchased_Tools", only
// while the kit's root object "Quorvik" exists); tools append to unlockedToolsList when bought.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "scene/play_obj.h"
#include "scene/template.h"
#include "scene/unlocked_tools.h"
#include "templates/creative/common/unlocked_tools_store.h"

namespace Vellum {

class DrawLayer;

class Template40 : public Template, public UnlockedToolsList {
  KILN_COMPONENT(Template40, Template)

 public:
  std::vector<int> unlockedToolsList;  // imgID of the tools unlocked in this scene
  bool autoCompleteLayers = true;
  bool eraseLayerToCompleteScene = false;
  kiln::Ref<PlayObj> nextButton;
  std::vector<kiln::Ref<DrawLayer>> layers;

  std::vector<int>& unlockedTools() override { return unlockedToolsList; }
  std::string PurchasedToolsKey() const override { return UnlockedToolsStore::ToolsKey(sceneID); }
  void Start() override;
  void Update() override;
  void PlayEndAnimationsAndSounds() override;
  // The objects drawn into the creation picture: the base's choice with the layers included
  // (an id of "0" counts as an id here, and decoration items are not taken by themselves).
  std::vector<kiln::GameObject*> GetItemsDrawToSmartList(const std::string& objectsFilter) override;
  bool AllLayersDone() const;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("autoCompleteLayers", &Template40::autoCompleteLayers)
        .add("eraseLayerToCompleteScene", &Template40::eraseLayerToCompleteScene);
  }
};

}  // namespace Vellum
