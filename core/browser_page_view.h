#pragma once
// BrowserPageView: shows the simulated in-app browser's page in the player's window (and in
// headless screenshots): while the simulated library has a page open, its panel is active with
// the page's address and text; its close button closes the browser. On a device the browser
// library draws the page itself; without the simulated library the panel stays hidden.
#include "engine/core/object_context.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Quorvik {

class BrowserPageView : public kiln::MonoBehaviour {
  KILN_COMPONENT(BrowserPageView, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::GameObject> panel;
  kiln::Ref<kiln::Text> title;
  kiln::Ref<kiln::Text> body;
  kiln::Ref<kiln::Button> closeButton;

  void Awake() override;
  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("panel", &BrowserPageView::panel)
        .add("title", &BrowserPageView::title)
        .add("body", &BrowserPageView::body)
        .add("closeButton", &BrowserPageView::closeButton);
  }
};

}  // namespace Quorvik
