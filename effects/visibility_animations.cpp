/*
 * Drives how visible an object is and which picture it shows: alpha, mask, clip frame, or a small
 * shift towards the pointer. PlayCurrentFrame writes most results into m_progress for the
 * controller to sum, while some kinds also act on the object directly, by switching components,
 * adding a MaskedObject or choosing a skeleton animation. Masks, clips and skeletons are looked up
 * in SetInitValues or SetStartValues, which must run before the first frame. ChangeFrameBase ends
 * its playback after a single frame.
 */
#include "effects/visibility_animations.h"

#include <cmath>
#include <cstring>

#include "effects/animation_kinds.h"
#include "effects/effects_random.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "scene/animation_slots.h"
#include "scene/scene_object_traits.h"

namespace Quorvik::ScriptedAnimations {
namespace {
using kiln::Vector3;

kiln::GameObject* ObjectOf(kiln::Component* c) { return c ? c->gameObject() : nullptr; }

IMovieClipImitator* FindClip(kiln::GameObject* go) {
  if (!go) return nullptr;
  for (const auto& c : go->components())
    if (!c->destroyed())
      if (auto* clip = dynamic_cast<IMovieClipImitator*>(c.get())) return clip;
  return nullptr;
}

// Frames count from 1: with 5 in total, 0 becomes 5 and 6 becomes 1. It fits single steps only, as
// it is no modulo.
int Wrap(int frame, int total) {
  if (frame < 1) return total;
  if (frame > total) return 1;
  return frame;
}
}  // namespace

void Animation_blink::PlayCurrentFrame(float) {
  // Rounding gives a hard switch: progress 0.3 shows the object, 0.7 hides it.
  m_progress.set_alpha(1 - kiln::Mathf::Round(m_progress.real()));
}

void Animation_fade::SetStartValues() { m_progress.set_alpha(m_settings->invert() ? 0.0f : 1.0f); }

void Animation_fade::PlayCurrentFrame(float) {
  // The amount is the opacity in percent at progress 0: amount 80 at progress 0.25 gives 0.8 *
  // 0.75 = 0.6.
  m_progress.set_alpha(m_settings->amount() / 100 * (1 - m_progress.real()));
}

void Animation_fill::SetInitValues() {
  kiln::Renderer* r = m_mainRenderer.get();
  if (!r) return;  // fill needs a renderer to mask
  m_spriteRenderer.reset(dynamic_cast<kiln::SpriteRenderer*>(r));
  // The controller passes a mask only to a MaskedObject that exists, so one is added here; the
  // check keeps a repeated initialisation from adding a second.
  if (!r->GetComponent<MaskedObject>()) r->gameObject()->AddComponent<MaskedObject>();
}

void Animation_fill::PlayCurrentFrame(float) { m_progress.set_mask(m_progress.real()); }

void Animation_hide::PlayCurrentFrame(float) {
  if (m_progress.timeout != 0) return;  // a delay is pending
  float alpha = m_settings->invert() ? 1.0f : 0.0f;
  m_progress.set_alpha(alpha);
  SetActive(alpha == 1);
  ForceFinish();
}

void Animation_hide::SetActive(bool active) {
  kiln::GameObject* go = m_mainTransform ? m_mainTransform->gameObject() : nullptr;
  if (!go) return;
  // A list of its own, so activating a child that changes the hierarchy does not upset the loop.
  // The object itself is not deactivated, which lets its controller run on.
  std::vector<kiln::Transform*> children = go->transform()->children();
  for (kiln::Transform* child : children) child->gameObject()->SetActive(active);
  // Behaviours switch with the object, except the ones that must keep running to show it
  // again: the animation controller, and those that say they run while hidden (the scene
  // object itself, the lane objects of the runner scene). Renderers are not behaviours here
  // (the alpha hides the sprite); the mesh renderer switches.
  std::vector<kiln::Behaviour*> behaviours = go->GetComponents<kiln::Behaviour>();
  for (kiln::Behaviour* b : behaviours) {
    if (dynamic_cast<kiln::Renderer*>(b) || dynamic_cast<Vellum::AnimationSlots*>(b)) continue;
    if (auto* traits = dynamic_cast<Vellum::SceneObjectTraits*>(b); traits && traits->RunsWhileHidden()) continue;
    b->set_enabled(active);
  }
  if (auto* mr = go->GetComponent<kiln::MeshRenderer>()) mr->set_enabled(active);
}

void Animation_hide::Preheat() {
  CheckProgress();
  // The opposite of what PlayCurrentFrame sets: an object about to be hidden is shown first, and
  // one about to be shown starts at 0.
  m_progress.set_alpha(m_settings->invert() ? 0.0f : 1.0f);
  Activate();
}

void Animation_smoke::PlayCurrentFrame(float) {
  float t = m_progress.real();
  m_progress.set_scale({m_settings->scale().x * t, m_settings->scale().y * t, 0});
  m_progress.set_position({m_settings->direction().x * t, m_settings->direction().y * t, 0});
  float pi = kiln::Mathf::PI;
  // Squaring t delays the peak to about t = 0.71, where amount 50 gives 0.5; at t = 1 the smoke is
  // gone again.
  m_progress.set_alpha(t == 0 ? 0.0f : std::sin(t * t * pi) * m_settings->amount() / 100);
}

void Animation_slide_masked::SetInitValues() {
  auto* sr = dynamic_cast<kiln::SpriteRenderer*>(m_mainRenderer.get());
  if (!sr) return;  // a masked slide needs a sprite renderer
  m_spriteRenderer.reset(sr);
  // Kept so that SetEndValues can put it back. A sprite without a material gets a copy of the
  // default one, not the shared default itself.
  startingMaterial = sr->sharedMaterial ? sr->sharedMaterial : std::make_shared<kiln::Material>(*kiln::Material::defaultMaterial());
}

void Animation_slide_masked::SetStartValues() {
  kiln::SpriteRenderer* sr = m_spriteRenderer.get();
  if (!sr) return;
  MaskedObject* m = sr->GetComponent<MaskedObject>();
  if (!m) m = sr->gameObject()->AddComponent<MaskedObject>();
  m_maskedObject.reset(m);
  m_progress.set_mask(0);
}

void Animation_slide_masked::SetEndValues() {
  kiln::SpriteRenderer* sr = m_spriteRenderer.get();
  if (!sr) return;
  MaskedObject* m = sr->GetComponent<MaskedObject>();
  if (!m) return;
  // Undoes the mask before the component goes: full fill, then the starting material. The next
  // SetStartValues finds or adds a MaskedObject again.
  m->fill = 1;
  if (startingMaterial) sr->set_material(startingMaterial);
  kiln::Destroy(m);
  m_maskedObject.reset();
}

void Animation_slide_masked::PlayCurrentFrame(float) { m_progress.set_mask(m_progress.real()); }

void ChangeFrameBase::Init(kiln::Transform* mainTransform, kiln::Renderer* mainRenderer) {
  if (!m_settings) m_settings = std::make_shared<AnimationSettings>();
  m_mode = AnimationFrame::Mode::TIMELINE;
  NewProgress();
  m_mainTransform.reset(mainTransform);
  m_mainRenderer.reset(mainRenderer);
  // A finished step waits for its next play; any other idle state starts at once.
  if (m_state != PlaybackState::PLAYING && m_state != PlaybackState::FINISHED) StartPlayback(true);
  SetInitValues();
}

void ChangeFrameBase::Animate(float deltaTime, bool force) {
  if (!force) return;
  ScriptedAnimation::Animate(deltaTime, force);
  // One frame per playback: the step is done, the playback ends here instead of staying
  // "playing" for ever (nothing else ever advances it).
  if (m_state == PlaybackState::PLAYING) {
    // FINISHED lets the controller go on adding the held frame while stayActive holds; after
    // STOPPED a step that is not inverted adds nothing.
    m_state = stay_active ? PlaybackState::FINISHED : PlaybackState::STOPPED;
    SetEndValues();
  }
}

void ChangeFrameBase::SetInitValues() {
  kiln::GameObject* go = ObjectOf(m_mainTransform.get());
  if (!go) return;
  kiln::SkeletonAnimation* sk = go->GetComponent<kiln::SkeletonAnimation>();
  if (sk && !sk->valid()) sk->Initialize(false);
  if (sk && sk->skeleton() && sk->skeleton()->data()) {
    skeletonAnimation.reset(sk);
    // Each of the skeleton's animations counts as one frame.
    m_totalFrames = static_cast<int>(sk->skeleton()->data()->animations.size());
    m_progress.set_frame(START_FRAME);
  } else if ((m_externalClip = FindClip(go))) {
    m_totalFrames = m_externalClip->totalFrames();
    m_externalClip->gotoAndStop(START_FRAME);
    m_progress.set_frame(START_FRAME);
  }
}

void ChangeFrameBase::PlayCurrentFrame(float) {
  int step = m_settings->invert() ? -1 : 1;
  if (kiln::SkeletonAnimation* sk = skeletonAnimation.get()) {
    if (m_totalFrames < 1 || !sk->skeleton()) return;
    // currentFrame counts from 1 and the list from 0, hence the - 1 below: with 3 animations, a
    // forward step from 3 wraps to 1 and picks index 0.
    currentFrame = Wrap(currentFrame + step, m_totalFrames);
    sk->loop = loops();
    sk->set_AnimationName(sk->skeleton()->data()->animations[currentFrame - 1].name);
    return;
  }
  // A clip moves on only once the run is complete, and through m_progress; the skeleton above
  // changes on each call.
  if (m_progress.m_completed >= 1 && m_totalFrames >= 1)
    m_progress.set_frame(Wrap(m_progress.m_frame + step, m_totalFrames));
}

std::shared_ptr<ScriptedAnimation> Animation_change_frame::Copy() const {
  auto copy = std::make_shared<Animation_change_frame>();
  // The settings become an object of their own, so a slot key stamped into the copy leaves the
  // source alone; playback state, clip and skeleton are not carried over.
  copy->set_settings(std::make_shared<AnimationSettings>(m_settings->Copy()));
  return copy;
}

std::shared_ptr<ScriptedAnimation> Animation_change_frame_trophy::Copy() const {
  auto copy = std::make_shared<Animation_change_frame_trophy>();
  copy->set_settings(std::make_shared<AnimationSettings>(m_settings->Copy()));
  return copy;
}

void Animation_random_frame::SetInitValues() {
  if ((m_externalClip = FindClip(ObjectOf(m_mainTransform.get())))) {
    m_totalFrames = m_externalClip->totalFrames();
    m_externalClip->gotoAndStop(START_FRAME);
  }
  m_progress.set_frame(START_FRAME);
}

void Animation_random_frame::PlayCurrentFrame(float) {
  // The current frame is not excluded from the draw, so it can come up again.
  if (m_progress.m_completed >= 1 && m_totalFrames >= 1)
    m_progress.set_frame(EffectsRandom::Range(1, m_totalFrames + 1));
}

void Animation_interact_eyes::SetInitValues() {
  m_settings->set_repeat(0);  // runs endlessly once played
  m_startPosition = m_mainTransform ? m_mainTransform->position() : Vector3();
  m_targetPosition = {};
  m_mousePosition = {};
  // The reach on each axis: amount 100 gives 0.024.
  m_amountDivided = m_settings->amount() * 2.4f / 10000;
}

void Animation_interact_eyes::TrySetTargetPosition() {
  Vector3 pointer = kiln::Input::mousePosition();
  if (pointer == m_mousePosition) return;
  m_mousePosition = pointer;
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return;
  Vector3 w = cam->ScreenToWorldPoint(pointer);
  float m = m_amountDivided;
  // Measured from the position at initialisation, not the shifted one, and cut per axis: with a
  // reach of 0.024, an offset of 3 becomes 0.024 and -0.01 stays.
  m_targetPosition = {kiln::Mathf::Clamp(w.x - m_startPosition.x, -m, m), kiln::Mathf::Clamp(w.y - m_startPosition.y, -m, m), 0};
}

void Animation_interact_eyes::PlayCurrentFrame(float) {
  TrySetTargetPosition();
  Vector3 p = m_progress.m_position;
  // Part of the remaining way covered per frame, whatever time has passed: at speed 25 a gap of
  // 0.024 shrinks to 0.018. The clamp keeps it from shooting past the target.
  float k = kiln::Mathf::Clamp(m_settings->speed() / 100, 0.0f, 1.0f);
  m_progress.set_position(p + (m_targetPosition - p) * k);
}

}  // namespace Quorvik::ScriptedAnimations

QUORVIK_REGISTER_ANIMATION(Animation_blink)
QUORVIK_REGISTER_ANIMATION(Animation_fade)
QUORVIK_REGISTER_ANIMATION(Animation_fill)
QUORVIK_REGISTER_ANIMATION(Animation_hide)
QUORVIK_REGISTER_ANIMATION(Animation_smoke)
QUORVIK_REGISTER_ANIMATION(Animation_slide_masked)
QUORVIK_REGISTER_ANIMATION(Animation_change_frame)
QUORVIK_REGISTER_ANIMATION(Animation_change_frame_trophy)
QUORVIK_REGISTER_ANIMATION(Animation_random_frame)
QUORVIK_REGISTER_ANIMATION(Animation_interact_eyes)
QUORVIK_REGISTER_ANIMATION(Animation_random_eyes)
QUORVIK_REGISTER_ANIMATION(Animation_slide_out_to_top_click)
QUORVIK_REGISTER_ANIMATION(Animation_do_nothing)
QUORVIK_REGISTER_ANIMATION(ScriptedAnimation)
