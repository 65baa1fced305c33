#pragma once
// The scene parts of the privacy policy: PrivacyPolicy opens it when the pointer is released on
// its object's collider; PrivacyPolicyCallbacks reports clicks and animation ends of one part of
// the no-connection popup; PrivacyPolicyPopupController wires that popup's parts by name.
#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/object_context.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

class PrivacyPolicy : public kiln::MonoBehaviour, public kiln::IMouseHandlers {
  KILN_COMPONENT(PrivacyPolicy, kiln::MonoBehaviour)

 public:
  void OnMouseUp() override;
};

class PrivacyPolicyCallbacks : public kiln::MonoBehaviour, public kiln::IPointerClickHandler {
  KILN_COMPONENT(PrivacyPolicyCallbacks, kiln::MonoBehaviour)

 public:
  std::function<void()> action_callback;
  std::function<void()> anim_completed_callback;
  kiln::Ref<kiln::Animator> anim;
  bool anim_prev_state = false;

  // An animator counts as playing while a state that does not loop runs to its end.
  static bool IsPlaying(const kiln::Animator* animator);
  // Plays the first state of the object's animator that does not loop; false when there is none
  // (the caller then treats the animation as ended at once).
  bool PlayAnimation();

  void Start() override;
  void Update() override;
  void OnPointerClick(kiln::PointerEventData& e) override;
  void OnAnimationEnd();
};

class PrivacyPolicyPopupController : public kiln::MonoBehaviour {
  KILN_COMPONENT(PrivacyPolicyPopupController, kiln::MonoBehaviour)

 public:
  static constexpr const char* BACKGROUND_NAME = "PrivacyPolicyPopupBackground";
  static constexpr const char* MAIN_NAME = "PrivacyPolicyPopupMain";
  static constexpr const char* BTN_CLOSE_NAME = "PrivacyPolicyPopupBtnClose";
  static constexpr const char* BTN_TRY_AGAIN_NAME = "PrivacyPolicyPopupBtnTryAgain";

  kiln::Ref<kiln::GameObject> background, main, btn_close, btn_try_again;

  void Start() override;

 private:
  void PressButton(kiln::GameObject* button, PrivacyPolicyCallbacks* callbacks);
  void Close();
};

}  // namespace Quorvik
