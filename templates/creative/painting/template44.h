// Template44: the brush-painting scene template: paintable layers, brush tools (some locked
// behind coins or an ad; those bought here are remembered), a palette for finger painting, a
// brush-size slider and the clear, photo and next buttons. The next button ends the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "scene/play_obj.h"
#include "scene/template.h"
#include "scene/unlocked_tools.h"
#include "templates/creative/common/unlocked_tools_store.h"

namespace Vellum {

class Template44Layer;

class Template44 : public Template, public UnlockedToolsList {
  KILN_COMPONENT(Template44, Template)

 public:
  std::vector<kiln::Ref<Template44Layer>> layers;
  std::vector<int> unlockedToolsList;
  kiln::Ref<kiln::GameObject> btnTakePhoto, btnClear, btnBack;
  kiln::Ref<PlayObj> btnNext;
  bool clickToComplete = false;

  std::vector<int>& unlockedTools() override { return unlockedToolsList; }
  std::string PurchasedToolsKey() const override { return UnlockedToolsStore::ToolsKey(sceneID); }

  void Start() override;
  void TakePhoto();
  void CloseGallery();
  void ClearLayers();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("clickToComplete", &Template44::clickToComplete);
  }
};

}  // namespace Vellum
