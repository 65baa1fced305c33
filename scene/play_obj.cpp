#include "scene/play_obj.h"

#include <cmath>
#include <cstdint>

#include "scene/tool_lock.h"

#include "engine/anim/skeleton.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "scene/scene_object_traits.h"

namespace Vellum {

bool PlayObj::hasAnimator() {
  if (m_hasAnimator && animatorLive_.get()) return true;
  kiln::GameObject* go = gameObject();
  if (!m_hasAnimator && go && m_animatorMissVersion == go->componentsVersion()) return false;
  AnimationSlots* slots = GetComponent<AnimationSlots>();
  kiln::Component* c = dynamic_cast<kiln::Component*>(slots);
  m_animationController.reset(c);
  animatorLive_.reset(c);
  animatorSlots_ = c ? slots : nullptr;
  m_hasAnimator = c != nullptr;
  m_animatorMissVersion = c || !go ? 0 : go->componentsVersion();
  return m_hasAnimator;
}

// The animator is read every frame through animatorSlots_, which lets go of it when it goes.
void PlayObj::SiblingDestroyed(kiln::Component* c) {
  if (animatorSlots_ && dynamic_cast<AnimationSlots*>(c) == animatorSlots_) animatorSlots_ = nullptr;
}

bool PlayObj::hasParticleController() {
  if (m_hasParticleController && particlesLive_.get()) return true;
  kiln::GameObject* go = gameObject();
  if (!m_hasParticleController && go && m_particleMissVersion == go->componentsVersion()) return false;
  ParticleSlots* slots = GetComponent<ParticleSlots>();
  kiln::Component* c = dynamic_cast<kiln::Component*>(slots);
  m_particleController.reset(c);
  particlesLive_.reset(c);
  particleSlots_ = c ? slots : nullptr;
  m_hasParticleController = c != nullptr;
  m_particleMissVersion = c || !go ? 0 : go->componentsVersion();
  return m_hasParticleController;
}

// The interfaces were cast once, at the lookup; a destroyed component reads as none.
AnimationSlots* PlayObj::scriptedAnimator() const { return animatorLive_.get() ? animatorSlots_ : nullptr; }
ParticleSlots* PlayObj::particleController() const { return particlesLive_.get() ? particleSlots_ : nullptr; }
CustomAnimationHook* PlayObj::customAnimationHook() const { return dynamic_cast<CustomAnimationHook*>(customAnimation.get()); }

void PlayObj::InitSpringCurve() {
  springCurve = kiln::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.05f}, {0.8f, 0.85f}, {1.0f, 1.0f}});
}

void PlayObj::Awake() {
  InitSpringCurve();
  m_spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  m_meshRenderer.reset(GetComponent<kiln::MeshRenderer>());
  if (kiln::GameObject* lock = sceneLock.get()) sceneLockSprite.reset(lock->GetComponent<kiln::SpriteRenderer>());
  transform_.reset(transform());
  ApplySceneCompletionActions();
  if (visible) InitSmart();
  ApplyImageChangeRules();
  disablePositionOverrideByAnimation = PositionOwnedByAnotherComponent();
  customAnimation.reset(dynamic_cast<kiln::Component*>(GetComponent<CustomAnimationHook>()));
  toolLock.reset(GetComponent<ToolLock>());
  ApplyStatusRules();
}

// A component of the runner's player (or any that owns the position) under a parent.
bool PlayObj::PositionOwnedByAnotherComponent() const {
  if (!transform()->parent()) return false;
  for (SceneObjectTraits* t : GetComponents<SceneObjectTraits>())
    if (t->OwnsPosition()) return true;
  return false;
}

void PlayObj::Start() {
  if (visible) {
    CacheSkeletalAnimation();
    AddLinkCollider();
    PlaySound(startSound, false, false);
    PlaySound(idleSound, false, idleSound.loop);
  }
  kiln::Transform* t = transform();
  m_position = t->position();
  m_scale = t->localScale();
  m_eulerAngles = t->eulerAngles();
  SetAlignment(alignment);
  if (name().find("btn") != std::string::npos) {
    isButton = true;
    TakeDefaultClickSound();
    if (kiln::Camera* cam = kiln::Camera::main()) {
      kiln::Vector3 local = cam->transform()->InverseTransformPoint(m_position);
      m_position.x = local.x;
      m_position.y = local.y;
    }
    ApplyTransformValues();
    CarryFromNotch();
  }
  TriggerEvent(START);
  TriggerEvent(IDLE);
  InitChangeFrame();
  TakeLock();
  if (tapThrough) EnableColliders(false);
  if (reloadSceneOnClick) onClick.Set([this] { ReloadScene(); });
  if (visible) WarnIfUntappable();
}

// The first lock on the object or its children (inactive ones too): when it opens, the object
// clicks and, with a scene link, follows it 0.65 s later.
void PlayObj::TakeLock() {
  ClickLock* l = GetComponentInChildren<ClickLock>(true);
  m_lock.reset(dynamic_cast<kiln::Component*>(l));
  if (!l) return;
  kiln::Ref<PlayObj> self(this);
  unlockHandler_ = l->unlockCallback().AddListener([self] {
    if (PlayObj* p = self.get()) p->OnLockOpened();
  });
}

void PlayObj::OnLockOpened() {
  TriggerEvent(CLICK);
  if (sceneLink.empty()) return;
  kiln::Ref<PlayObj> self(this);
  Invoke([self] {
    if (PlayObj* q = self.get()) q->TryOpenSceneLink();
  }, 0.65f);
}

void PlayObj::Update() {
  ApplyTransformValues();
  if (ToolLock* l = toolLock.get()) l->UpdatePosition();
}

void PlayObj::LateUpdate() { UpdatePressSpring(); }

void PlayObj::ApplyTransformValues() {
  kiln::Transform* t = transformLive_.get();
  if (!t) {
    // Not taken yet, or replaced by a transform of another kind.
    t = transform();
    if (!t) return;
    transformLive_.reset(t);
  }
  // A found animator that still lives is the common case: asked inline, from this object's own
  // line (animatorSlots_ is let go of when the animator is destroyed), the lookup only when not.
  if ((m_hasAnimator && animatorSlots_) || hasAnimator()) {
    AnimationDelta d = animatorSlots_->Animate();
    kiln::Vector3 scale{m_scale.x + d.scale.x * m_scale.x, m_scale.y + d.scale.y * m_scale.y,
                        m_scale.z + d.scale.z * m_scale.z};
    // Mostly only z moves from frame to frame: the product of the x and y turns is kept, and made
    // afresh (with the whole rotation the plain way) when x or y has changed.
    const kiln::Vector3 angles{m_eulerAngles.x, m_eulerAngles.y, m_eulerAngles.z + d.rotation};
    kiln::Quaternion rotation;
    if (turn_.Holds(angles)) {
      rotation = turn_.Of(angles);
    } else {
      rotation = kiln::Quaternion::Euler(angles);
      turn_.Keep(angles);
    }
    if (disablePositionOverrideByAnimation) {
      t->set_localScale(scale);
      t->set_rotation(rotation);
    } else {
      t->SetPositionRotationAndLocalScale(m_position + d.position, rotation, scale);
    }
    if (isGUIElement) t->set_localPosition(m_position + d.position);
  } else {
    t->SetPositionRotationAndLocalScale(m_position, kiln::Quaternion::Euler(m_eulerAngles), m_scale);
    if (isGUIElement) t->set_localPosition({m_position.x, m_position.y, 1});
  }
}

void PlayObj::UpdatePressSpring() {
  if (!isTouching && animationTime <= 0 && clickScale == 0 && lastScale == 0) return;
  float dt = kiln::Time::deltaTime();
  animationTime += (isTouching ? dt : -dt) * animationSpeed;
  animationTime = kiln::Mathf::Clamp01(animationTime);
  float s = isTouching ? springCurve.Evaluate(animationTime) : 1 - springCurve.Evaluate(1 - animationTime);
  kiln::Transform* t = transform();
  kiln::Vector3 sc = t->localScale();
  sc = {sc.x - 0.5f * lastScale, sc.y - 0.5f * lastScale, sc.z - 0.5f * lastScale};
  clickScale = kiln::Mathf::SmoothDamp(clickScale, s * amplitude, scaleVelocity, 0.02f, dt);
  if (std::fabs(clickScale) < 1e-6f && !isTouching && animationTime <= 0) clickScale = 0;
  sc = {sc.x + clickScale, sc.y + clickScale, sc.z + clickScale};
  t->set_localScale(sc);
  lastScale = clickScale;
}

void PlayObj::SetVisible(bool value) {
  visible = value;
  if (kiln::SpriteRenderer* sr = m_spriteRenderer.get()) sr->set_enabled(value);
  else if (kiln::MeshRenderer* mr = m_meshRenderer.get()) mr->set_enabled(value);
  gameObject()->SetActive(value);
}

void PlayObj::EnableColliders(bool enable) {
  // Every 2D collider of the object, found by its class name so this module needs no physics.
  for (const auto& c : gameObject()->components()) {
    std::string cls = c->className();
    if (cls.size() >= 10 && cls.compare(cls.size() - 10, 10, "Collider2D") == 0)
      if (auto* b = dynamic_cast<kiln::Behaviour*>(c.get())) b->set_enabled(enable);
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::PlayObj)
