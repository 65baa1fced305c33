#pragma once
// The scene side of the test ads. TestAdsController (one per process) opens the placeholder
// screen, a copy of its prefab, naming the ad type and location, and closes it for the buttons;
// TestAdsReferences holds the screen's two texts; TestAdsEvents wires the screen's two buttons,
// found by child name, to close the ad completed or not.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/text.h"

namespace kiln {
class Texture2D;
}  // namespace kiln

namespace Quorvik {

class TestAdsReferences : public kiln::MonoBehaviour {
  KILN_COMPONENT(TestAdsReferences, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::Text> textAdLocationName;
  kiln::Ref<kiln::Text> textAdTypeName;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("textAdLocationName", &TestAdsReferences::textAdLocationName)
        .add("textAdTypeName", &TestAdsReferences::textAdTypeName);
  }
};

class TestAdsEvents : public kiln::MonoBehaviour {
  KILN_COMPONENT(TestAdsEvents, kiln::MonoBehaviour)

 public:
  static constexpr const char* COMPLETED_BUTTON = "btn_close_completed";
  static constexpr const char* NOT_COMPLETED_BUTTON = "btn_close_not_completed";

  void Awake() override;
  void CloseCompleted();
  void CloseNotCompleted();
};

class TestAdsController : public kiln::MonoBehaviour {
  KILN_COMPONENT(TestAdsController, kiln::MonoBehaviour)

 public:
  static inline kiln::Ref<TestAdsController> instance;

  std::string test_ad_prefab;  // the placeholder screen, a prefab file under the data folder
  bool showPanel = false;
  kiln::Ref<TestAdsReferences> testAdsReferences;
  std::function<void(bool)> close_callback;
  kiln::Vector2 panelAdSize{85, 110};
  kiln::Vector2 offset{10, 10};
  float multiplier = 1;
  kiln::Vector2 position;
  std::shared_ptr<kiln::Texture2D> panel_texture;  // one red pixel; nothing draws the panel

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void SetCloseCallback(std::function<void(bool)> callback) { close_callback = std::move(callback); }
  void ShowAd(const std::string& ad_type, const std::string& location);
  void CloseAd(bool completed);
  void ShowPanelAd() { showPanel = true; }
  void HidePanelAd() { showPanel = false; }
  // The open placeholder screen, or null.
  kiln::GameObject* screen() const;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("test_ad_prefab", &TestAdsController::test_ad_prefab)
        .add("panelAdSize", &TestAdsController::panelAdSize)
        .add("offset", &TestAdsController::offset);
  }
};

}  // namespace Quorvik
