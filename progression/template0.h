// Template0: the title scene. "btn_start" leads into the game (the end animations, then the
// next scene); "btn_privacy" opens the privacy policy and "btn_rate_us" shows, as the remote
// configuration switches them, once the configuration is there.
#pragma once

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "scene/play_obj.h"
#include "scene/template.h"

namespace Quorvik {

class Template0 : public Vellum::Template {
  KILN_COMPONENT(Template0, Vellum::Template)

 public:
  kiln::Ref<Vellum::PlayObj> btnStart, btnPrivacyPolicy;
  kiln::Ref<kiln::GameObject> btnRateUs;
  bool m_promoContentInitialized = false;

  void Start() override;
  void Update() override;
  // Enables or disables every circle collider of the scene.
  void EnableButtons(bool enable);
  void OnButtonStartClick();
  void OnPrivacyPolicyButtonClick();
};

}  // namespace Quorvik
