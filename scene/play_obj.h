// PlayObj: the configurable interactive piece of a scene. Designers give its sounds, rules and
// links as data; templates fire events on it and write its logical position, rotation and
// scale (m_position, m_eulerAngles, m_scale), which the object applies to its transform every
// frame together with the deltas of its scripted animations.
//
// Fields are in declaration order; the designer fields are in the field table (scene files
// name them), the cached and runtime ones are not.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/live_ref.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/animation_slots.h"
#include "scene/callback.h"
#include "scene/click_lock.h"
#include "scene/euler_turn.h"
#include "scene/object_alignment.h"
#include "scene/play_obj_event.h"
#include "scene/play_obj_rules.h"
#include "scene/scene_object_traits.h"
#include "scene/zelk_sound.h"

namespace kiln {
class SkeletonAnimation;
}  // namespace kiln

namespace Vellum {

class ToolLock;
class XMLNode;

class PlayObj : public kiln::MonoBehaviour,
                public PlayObjEvent,
                public kiln::IPointerDownHandler,
                public kiln::IPointerUpHandler,
                public kiln::IPointerClickHandler,
                public kiln::IBeginDragHandler,
                public kiln::IDragHandler,
                public SceneObjectTraits {
  KILN_COMPONENT(PlayObj, kiln::MonoBehaviour)

 public:
  using ZelkSound = Vellum::ZelkSound;

  ZelkSound startSound;
  ZelkSound idleSound;
  ZelkSound clickSound;
  ZelkSound touchStartSound;
  ZelkSound touchEndSound;
  ZelkSound endSound;
  bool toggleIdleSoundOnClick = false;
  ObjectAlignment alignment = ObjectAlignment::ALIGN_NONE;
  std::string sceneLink;
  int subtype = 0;  // ObjectSubType code
  std::string objectID;
  int imgID = 0;
  kiln::Ref<kiln::AudioSource> audioSource;
  std::shared_ptr<XMLNode> xMLNode;  // carried, not used
  bool shouldDrawIntoSmart = false;
  std::string drawIntoSmartByID;  // "", "None" and "0" mean none
  bool dontInitSmart = false;
  std::vector<kiln::Ref<PlayObj>> touchTransferList;
  std::vector<ShowOrHideOtherObjectOnClick> ShowOrHideOtherObjectsOnClick;
  kiln::Vector3 originalLocalPosition;  // (0, 0, 0): not yet taken
  std::string gameObjectTitle;          // carried, not used
  kiln::Vector3 startClickPos;          // carried, not used
  float startCameraPosX = 0;            // carried, not used
  bool isButton = false;
  bool lockedWithAd = false;
  int lockedWithCoins = 0;  // <= 0: no coin lock
  int lockedWithLevel = 0;  // <= 0: no level lock
  bool lockIsConsumable = false;
  bool isGUIElement = false;
  Callback onClick;
  float touchDistance = 0;  // |dx| + |dy| in screen pixels since pointer down / drag start
  bool inputAllowed = true;
  kiln::Ref<kiln::Transform> transform_;  // cached at wake ("transform" in the data model)
  kiln::Ref<kiln::Component> m_animationController;  // an AnimationSlots (effects module)
  kiln::Ref<kiln::Component> m_particleController;   // a ParticleSlots (effects module)
  kiln::Ref<kiln::SpriteRenderer> m_spriteRenderer;
  kiln::Ref<kiln::MeshRenderer> m_meshRenderer;
  kiln::Vector3 m_position;
  kiln::Vector3 m_eulerAngles;
  kiln::Vector3 m_scale = kiln::Vector3::one();
  bool m_hasAnimator = false;
  bool m_hasParticleController = false;
  // The object's components version when a lookup above last found nothing (0: not looked up).
  uint64_t m_animatorMissVersion = 0;
  uint64_t m_particleMissVersion = 0;
  // Read every frame, beside the logical transform: the transform, and the component behind
  // m_animationController with its interface cast once (animatorSlots_ null from the moment that
  // component is destroyed).
 private:
  kiln::LiveRef<kiln::Transform> transformLive_;
  kiln::LiveRef<kiln::Component> animatorLive_;
  AnimationSlots* animatorSlots_ = nullptr;
  // The rotation of the animator branch, whose z angle moves every frame; beside the fields
  // that branch reads, so that a frame reaches no line of its own for it.
  EulerTurn turn_;

 public:
  kiln::Ref<kiln::SkeletonAnimation> skeletonAnimation;
  kiln::Ref<ToolLock> toolLock;
  kiln::Ref<kiln::Component> m_lock;  // a ClickLock: the first on the object or its children
  bool hideInPhoto = false;
  bool isCloned = false;
  bool dragging = false;
  bool createdBySmart = false;
  bool disablePositionOverrideByAnimation = false;
  kiln::Ref<kiln::GameObject> sceneLock;
  kiln::Ref<kiln::SpriteRenderer> sceneLockSprite;
  std::vector<ImageChangeRule> imageChangeRules;
  bool hiddenObject = false;
  bool visible = true;
  int smartObjectID = 0;  // 0: imgID
  kiln::Ref<kiln::Component> customAnimation;  // a CustomAnimationHook (effects module)
  bool tapThrough = false;
  bool loopInitAnimation = false;
  bool isTouching = false;
  kiln::AnimationCurve springCurve;
  float animationSpeed = 4;
  float amplitude = -0.2f;
  float animationTime = 0;
  float lastScale = 0;
  float scaleVelocity = 0;
  float clickScale = 0;
  bool reloadSceneOnClick = false;
  std::string changeFrameOnScene;
  int changeFrameIndex = 0;  // 1-based
  float goToFirstFrameAfterMinutes = 0;
  std::vector<std::string> actionOnSceneCompleteSCENES;
  std::vector<std::string> actionOnSceneCompleteACTIONS;
  std::vector<std::string> PlayAnimationFromSkeletalACTION;
  std::vector<std::string> PlayAnimationFromSkeletalFRAME;
  std::vector<PlayDBAnimationForOtherObject> PlayDBAnimationForOtherObjects;
  std::vector<ActionWhenReachingSpecificStatusValue> actionsOnStatusChange;
  std::vector<ShowIfStatusIsOfSpecificValueStruct> showIfStatusIsOfSpecificValue;
  std::vector<SetStatusBarAmountOnClick> setStatusBarAmountOnClick;
  std::vector<ImageChangeRuleDependingOnStatus> ImageChangeWhenStatusIsHigherThan;
  std::vector<StatusIncreaseOnCorrectAction> statusIncreaseOnCorrectAction;
  std::vector<PayCoinsForStatusOnClickStruct> payCoinsForStatusOnClick;
  bool overrideSmartDraw = false;

  // Logical transform.
  kiln::Vector3 position() const { return m_position; }
  void set_position(kiln::Vector3 p) { m_position = p; }
  kiln::Vector3 eulerAngles() const { return m_eulerAngles; }
  void set_eulerAngles(kiln::Vector3 e) { m_eulerAngles = e; }
  kiln::Vector3 scale() const { return m_scale; }
  void set_scale(kiln::Vector3 s) { m_scale = s; }
  float rotation2D() const { return m_eulerAngles.z; }
  void set_rotation2D(float z) { m_eulerAngles.z = z; }

  // The animation components, looked up on first ask; a success is remembered, a failure is
  // asked again next time.
  bool hasAnimator();
  bool hasParticleController();
  AnimationSlots* scriptedAnimator() const;
  ParticleSlots* particleController() const;
  CustomAnimationHook* customAnimationHook() const;
  ClickLock* lock() const { return dynamic_cast<ClickLock*>(m_lock.get()); }
  bool audioIsPlaying() const;

  // The "hide" animation leaves the scene object running, so it can be shown again.
  bool RunsWhileHidden() const override { return true; }

  // Pointer handlers (the event system calls them on the object). Code may also call another
  // object's click handler; the forms without data use an empty event.
  void OnDrag(kiln::PointerEventData& e) override;
  void OnBeginDrag(kiln::PointerEventData& e) override;
  void OnPointerDown(kiln::PointerEventData& e) override;
  void OnPointerClick(kiln::PointerEventData& e) override;
  void OnPointerUp(kiln::PointerEventData& e) override;
  void OnPointerDown() { kiln::PointerEventData e; OnPointerDown(e); }
  void OnPointerClick() { kiln::PointerEventData e; OnPointerClick(e); }
  void OnPointerUp() { kiln::PointerEventData e; OnPointerUp(e); }

  // Events and reactions.
  void TriggerEvent(Event key);
  void TryEnableInputFeedback(Event key);
  void PlaySlotAnimation(Event key);
  void StopSlotAnimation(Event key);
  void PauseSlotAnimation(Event key);
  void ResumeSlotAnimation(Event key);
  int AnimationSlotCompletedPercentage(Event key);
  bool HasAnimationSlot(Event key);
  bool AnimationsEnded();
  bool SoundAndAnimationsEnded();
  void PlayParticle(Event key);
  void StopParticle(Event key);
  void LoopParticle(Event key);
  bool ParticleIsPlaying(Event key);
  void CorrectAction() { IncreaseStatusBarOnCorrectAction(); }
  void IncreaseStatusBarOnCorrectAction();
  void SetStatusAmountOnClick();
  // Pays the first rule the wallet can pay and raises its status; true when there is nothing to
  // pay or a rule was paid, false (the click ends) otherwise.
  bool PayCoinsForStatusOnClick();
  // The lock handler: CLICK, then the scene link 0.65 s later.
  void OnLockOpened();
  void ShowOrHideOtherObject();
  void TryOpenSceneLink() { LoadSceneLink(); }
  void LoadSceneLink();
  void ReloadScene();
  void EnableTouches(bool enable) { inputAllowed = enable; }

  // Skeletal animation by event key (play_obj_skeletal.cpp). Names come from
  // PlayAnimationFromSkeletalACTION / FRAME; "" plays nothing.
  std::string GetAnimationName(const std::string& key);
  bool SetSkeletonAnimation(const std::string& animationName);
  void AddSkeletonAnimationToQueue(const std::string& animationName, bool loop);
  void PauseSkeletonAnimation(bool pause);
  bool PlaySkeletalAnimationForOtherObject(PlayDBAnimationForOtherObject::Action action, const std::string& objID,
                                           bool loop);
  void StopSkeletalAnimationForOtherObject(PlayDBAnimationForOtherObject::Action action, const std::string& objID);
  // The skeletal step of the event chain.
  void TriggerSkeletalEvent(Event key);
  // The skeletal step of the click: Touch_Start rules for other objects, else Click rules.
  void PlaySkeletalClickForOtherObjects();
  // Start steps: cache the skeletal component; the skeletal frame chosen by a scene visit.
  void CacheSkeletalAnimation();
  void InitChangeFrame();
  // Width and height (and centre) of the skeleton's bounds in the object's space; false
  // without a skeleton.
  bool SkeletonLocalBounds(kiln::Vector2& size, kiln::Vector2& center) const;

  // Sounds.
  void PlaySound(ZelkSound& sound, bool forceSound, bool loop);
  void PauseSound(ZelkSound& sound);
  void ResumeSound(ZelkSound& sound);
  void PauseIdleSound();

  // Visibility, colliders and the transform.
  void SetVisible(bool value);
  void EnableColliders(bool enable);
  void SetAlignment(ObjectAlignment type);
  void ApplyTransformValues();
  void UpdatePosition() { ApplyTransformValues(); }
  void InitSpringCurve();

  // Wake rules from saved scene completion and status values, and start steps.
  void ApplySceneCompletionActions();
  void ApplyImageChangeRules();
  void ApplyStatusRules();
  void AddLinkCollider();
  void SizeLinkBox(kiln::Component* box);
  void TakeDefaultClickSound();
  // Whether a click on the object does anything; such an object without a collider is logged.
  bool HasClickReactions();
  void WarnIfUntappable();
  // Buttons move out of screen cutouts (none: the game manager's current cutouts).
  void CarryFromNotch(const std::vector<kiln::Rect>* cutouts = nullptr);
  static float OverlapWidth(kiln::Vector3 btnMin, kiln::Vector3 btnMax, kiln::Rect notch);
  // The saved creation picture of the object, when there is one.
  void InitSmart();
  void TakeLock();
  bool PositionOwnedByAnotherComponent() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void SiblingDestroyed(kiln::Component* c) override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("startSound", &PlayObj::startSound)
        .add("idleSound", &PlayObj::idleSound)
        .add("clickSound", &PlayObj::clickSound)
        .add("touchStartSound", &PlayObj::touchStartSound)
        .add("touchEndSound", &PlayObj::touchEndSound)
        .add("endSound", &PlayObj::endSound)
        .add("toggleIdleSoundOnClick", &PlayObj::toggleIdleSoundOnClick)
        .add("alignment", &PlayObj::alignment)
        .add("sceneLink", &PlayObj::sceneLink)
        .add("subtype", &PlayObj::subtype)
        .add("objectID", &PlayObj::objectID)
        .add("imgID", &PlayObj::imgID)
        .add("audioSource", &PlayObj::audioSource)
        .add("shouldDrawIntoSmart", &PlayObj::shouldDrawIntoSmart)
        .add("drawIntoSmartByID", &PlayObj::drawIntoSmartByID)
        .add("dontInitSmart", &PlayObj::dontInitSmart)
        .add("touchTransferList", &PlayObj::touchTransferList)
        .add("ShowOrHideOtherObjectsOnClick", &PlayObj::ShowOrHideOtherObjectsOnClick)
        .add("originalLocalPosition", &PlayObj::originalLocalPosition)
        .add("gameObjectTitle", &PlayObj::gameObjectTitle)
        .add("startClickPos", &PlayObj::startClickPos)
        .add("startCameraPosX", &PlayObj::startCameraPosX)
        .add("isButton", &PlayObj::isButton)
        .add("lockedWithAd", &PlayObj::lockedWithAd)
        .add("lockedWithCoins", &PlayObj::lockedWithCoins)
        .add("lockedWithLevel", &PlayObj::lockedWithLevel)
        .add("lockIsConsumable", &PlayObj::lockIsConsumable)
        .add("isGUIElement", &PlayObj::isGUIElement)
        .add("inputAllowed", &PlayObj::inputAllowed)
        .add("hideInPhoto", &PlayObj::hideInPhoto)
        .add("isCloned", &PlayObj::isCloned)
        .add("sceneLock", &PlayObj::sceneLock)
        .add("imageChangeRules", &PlayObj::imageChangeRules)
        .add("visible", &PlayObj::visible)
        .add("smartObjectID", &PlayObj::smartObjectID)
        .add("tapThrough", &PlayObj::tapThrough)
        .add("loopInitAnimation", &PlayObj::loopInitAnimation)
        .add("animationSpeed", &PlayObj::animationSpeed)
        .add("amplitude", &PlayObj::amplitude)
        .add("reloadSceneOnClick", &PlayObj::reloadSceneOnClick)
        .add("changeFrameOnScene", &PlayObj::changeFrameOnScene)
        .add("changeFrameIndex", &PlayObj::changeFrameIndex)
        .add("goToFirstFrameAfterMinutes", &PlayObj::goToFirstFrameAfterMinutes)
        .add("actionOnSceneCompleteSCENES", &PlayObj::actionOnSceneCompleteSCENES)
        .add("actionOnSceneCompleteACTIONS", &PlayObj::actionOnSceneCompleteACTIONS)
        .add("PlayAnimationFromSkeletalACTION", &PlayObj::PlayAnimationFromSkeletalACTION)
        .add("PlayAnimationFromSkeletalFRAME", &PlayObj::PlayAnimationFromSkeletalFRAME)
        .add("PlayDBAnimationForOtherObjects", &PlayObj::PlayDBAnimationForOtherObjects)
        .add("actionsOnStatusChange", &PlayObj::actionsOnStatusChange)
        .add("showIfStatusIsOfSpecificValue", &PlayObj::showIfStatusIsOfSpecificValue)
        .add("setStatusBarAmountOnClick", &PlayObj::setStatusBarAmountOnClick)
        .add("ImageChangeWhenStatusIsHigherThan", &PlayObj::ImageChangeWhenStatusIsHigherThan)
        .add("statusIncreaseOnCorrectAction", &PlayObj::statusIncreaseOnCorrectAction)
        .add("payCoinsForStatusOnClick", &PlayObj::payCoinsForStatusOnClick)
        .add("overrideSmartDraw", &PlayObj::overrideSmartDraw);
  }

 protected:
  // Applies the press spring of buttons after every update of the frame.
  void UpdatePressSpring();
 private:
  int unlockHandler_ = 0;
  kiln::LiveRef<kiln::Component> particlesLive_;  // m_particleController, its interface cast once
  ParticleSlots* particleSlots_ = nullptr;
};

}  // namespace Vellum
