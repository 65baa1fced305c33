/*
 * Opens the policy on a pointer release and runs the popup that can retry it. The popup controller
 * finds its parts by name and gives each one found a callbacks component. Pressing a button plays
 * its sound and a one-shot animation, and the button's action waits until Update sees that
 * animation stop. Closing destroys the whole popup object.
 */
#include "core/privacy_policy.h"

#include "core/privacy_policy_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace Quorvik {

void PrivacyPolicy::OnMouseUp() { PrivacyPolicyController::Show(); }

bool PrivacyPolicyCallbacks::IsPlaying(const kiln::Animator* animator) {
  if (!animator || !animator->enabled() || animator->currentStateName().empty() || animator->currentStateEnded()) return false;
  // The loop flag is looked up by state name. A looping state counts as not playing, so a move
  // from a press animation to a looping idle reads as the end of the press.
  for (const kiln::AnimatorState& s : animator->states)
    if (s.name == animator->currentStateName()) return !s.loop;
  return false;
}

bool PrivacyPolicyCallbacks::PlayAnimation() {
  kiln::Animator* animator = anim.get();
  if (!animator) return false;
  for (const kiln::AnimatorState& s : animator->states)
    if (!s.loop) return animator->Play(s.name);
  return false;
}

void PrivacyPolicyCallbacks::Start() { anim.reset(GetComponent<kiln::Animator>()); }

void PrivacyPolicyCallbacks::Update() {
  if (!anim) return;
  bool playing = IsPlaying(anim.get());
  // Fires only on the change from playing to not playing, so one run of the animation reports one
  // end.
  if (anim_prev_state && !playing && anim_completed_callback) anim_completed_callback();
  anim_prev_state = playing;
}

void PrivacyPolicyCallbacks::OnPointerClick(kiln::PointerEventData&) {
  if (action_callback) action_callback();
}

void PrivacyPolicyCallbacks::OnAnimationEnd() {
  if (anim_completed_callback) anim_completed_callback();
}

void PrivacyPolicyPopupController::Start() {
  kiln::DontDestroyOnLoad(gameObject());
  auto find = [](const char* name) {
    kiln::Ref<kiln::GameObject> ref;
    ref.reset(kiln::GameObject::Find(name));
    return ref;
  };
  background = find(BACKGROUND_NAME);
  main = find(MAIN_NAME);
  btn_close = find(BTN_CLOSE_NAME);
  btn_try_again = find(BTN_TRY_AGAIN_NAME);
  auto callbacks = [](kiln::GameObject* part) -> PrivacyPolicyCallbacks* {
    if (!part) return nullptr;
    auto* c = part->AddComponent<PrivacyPolicyCallbacks>();
    // Set here so that a press can play the animation without waiting for the new component's own
    // Start.
    c->anim.reset(part->GetComponent<kiln::Animator>());
    return c;
  };
  if (auto* c = callbacks(background.get())) c->action_callback = [this] { Close(); };
  if (auto* c = callbacks(main.get())) c->action_callback = [] {};  // clicks on the panel stay there
  if (auto* c = callbacks(btn_close.get())) {
    kiln::GameObject* button = btn_close.get();
    c->action_callback = [this, button, c] { PressButton(button, c); };
    c->anim_completed_callback = [this] { Close(); };
  }
  if (auto* c = callbacks(btn_try_again.get())) {
    kiln::GameObject* button = btn_try_again.get();
    c->action_callback = [this, button, c] { PressButton(button, c); };
    // The retry runs when the press animation ends: the policy is asked for again, then this popup
    // goes away.
    c->anim_completed_callback = [this] {
      PrivacyPolicyController::Show();
      Close();
    };
  }
}

void PrivacyPolicyPopupController::PressButton(kiln::GameObject* button, PrivacyPolicyCallbacks* callbacks) {
  if (auto* audio = button->GetComponent<kiln::AudioSource>()) audio->Play();
  // A button without an animation ends its press at once.
  if (!callbacks->PlayAnimation()) callbacks->OnAnimationEnd();
}

void PrivacyPolicyPopupController::Close() {
  // Close can be reached twice, for example by a background click while a button's animation is
  // still running; the test skips a popup already destroyed.
  if (!destroyed()) kiln::Destroy(gameObject());
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::PrivacyPolicy)
KILN_REGISTER(Quorvik::PrivacyPolicyCallbacks)
KILN_REGISTER(Quorvik::PrivacyPolicyPopupController)
