/*
 * Runs a title screen whose buttons depend on the scene state and the remote configuration. Start
 * finds the buttons and wires their clicks, Update applies the configuration once it has data, and
 * a start click plays the ending, after which Update loads the next scene.
 */
#include "progression/template0.h"

#include "ads/ad_services.h"
#include "core/app_config.h"
#include "core/privacy_policy_controller.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "scene/game_manager.h"
#include "progression/scene_lookup.h"

namespace Quorvik {

void Template0::Start() {
  Template::Start();
  // The click handlers hold a reference and test it, so a click that comes after this object is
  // gone does nothing.
  kiln::Ref<Template0> self(this);
  if (Vellum::PlayObj* start = FindPlayObj("btn_start")) {
    btnStart.reset(start);
    // A circle, since EnableButtons switches that collider type.
    EnsureCollider<kiln::CircleCollider2D>(start->gameObject());
    start->onClick.Set([self] {
      if (Template0* t = self.get()) t->OnButtonStartClick();
    });
  }
  EnableCoinsBar(false);
  EnableLevelUpBar(false);
  for (const char* name : {"btn_home", "btn_about"})
    if (kiln::GameObject* go = kiln::GameObject::Find(name)) go->SetActive(false);
  // Kept as the title scene has always done it: the intro sound and soundtrack step runs again.
  OnSceneFadeInEnd();
  if (Vellum::PlayObj* privacy = FindPlayObj("btn_privacy")) {
    btnPrivacyPolicy.reset(privacy);
    privacy->onClick.Set([self] {
      if (Template0* t = self.get()) t->OnPrivacyPolicyButtonClick();
    });
  }
  btnRateUs.reset(kiln::GameObject::Find("btn_rate_us"));
  if (kiln::GameObject* rate = btnRateUs.get()) rate->SetActive(false);
}

void Template0::Update() {
  Template::Update();
  // The configuration may arrive after Start, so this is tested in each frame until it has been
  // applied once.
  if (!m_promoContentInitialized && AppConfig::has_data) {
    if (AppConfig::settings.show_rate_us == 1)
      if (kiln::GameObject* rate = btnRateUs.get()) {
        // The rate-us button is only shown: the configuration gives it no action.
        if (auto* p = rate->GetComponent<Vellum::PlayObj>()) p->SetAlignment(Vellum::ObjectAlignment::ALIGN_RIGHT);
        rate->SetActive(true);
      }
    if (Vellum::PlayObj* privacy = btnPrivacyPolicy.get()) privacy->gameObject()->SetActive(AppConfig::settings.show_privacy_policy);
    m_promoContentInitialized = true;
  }
  if (state == STAT_TIMEOUT && SoundsAndAnimationsEndedIn()) {
    // Set before loading, so later frames do not load the next scene again.
    state = STAT_COMPLETED;
    Vellum::GameManager::LoadNextScene();
  }
}

void Template0::EnableButtons(bool enable) {
  for (kiln::CircleCollider2D* c : kiln::FindObjectsOfType<kiln::CircleCollider2D>(true)) c->set_enabled(enable);
}

void Template0::OnButtonStartClick() {
  // Clicks are dropped while the scene is not enabled.
  if (state != STAT_ENABLED) return;
  AdServices::HidePanelAd(true);
  PlayEndAnimationsAndSounds();
}

void Template0::OnPrivacyPolicyButtonClick() {
  if (state != STAT_ENABLED) return;
  PrivacyPolicyController::Show();
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template0)
