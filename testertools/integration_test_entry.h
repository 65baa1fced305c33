#pragma once
// IntegrationTestEntry: one test's block in the Integration tests tab: its coloured first line,
// and every line after a tap on it.
#include <string>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Quorvik {

class IntegrationTestEntry : public kiln::MonoBehaviour {
  KILN_COMPONENT(IntegrationTestEntry, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::Button> button;
  kiln::Ref<kiln::Text> text;
  kiln::Ref<kiln::RectTransform> rt;
  std::string full_text, short_text;
  bool show_full = false;
  bool update_size = true;

  void Init();
  void Update() override;
};

}  // namespace Quorvik
