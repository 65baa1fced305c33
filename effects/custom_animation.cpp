/*
 * Moves an object in a straight line when its event arrives, with sprite masking set up first. A
 * trigger, or Awake for START, calls the kind's PrepareMask, which ends in SetStartAndTarget;
 * Update then steps towards targetPosition until it is reached. Start, target and steps all go
 * through BasePosition and SetBasePosition, so they act on the same position.
 */
#include "effects/custom_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/texture2d.h"
#include "engine/routine/time.h"

namespace Quorvik::ScriptedAnimations {

void CustomSlide::Awake() {
  // Must come before PrepareMask, which moves the object through playObj.
  playObj.reset(GetComponent<Vellum::PlayObj>());
  if (animationType == EventKey::START) {
    PrepareMask();
    isCustomAnimPlaying = true;
  }
}

void CustomSlide::TriggerAnimation(EventKey key) {
  if (key != animationType) return;
  isCustomAnimPlaying = true;
  PrepareMask();
}

kiln::Vector3 CustomSlide::BasePosition() const {
  if (Vellum::PlayObj* p = playObj.get()) return p->m_position;
  return transform()->position();
}

void CustomSlide::SetBasePosition(kiln::Vector3 pos) {
  if (Vellum::PlayObj* p = playObj.get())
    p->m_position = pos;
  else
    transform()->set_position(pos);
}

// With the object at (5, 1), anchor (-2, 0) and direction (2, 0), the slide starts at (3, 1) and
// ends at (5, 1), which takes one second at speed 2.
void CustomSlide::SetStartAndTarget() {
  // Every preparation displaces the current position again.
  kiln::Vector3 p = BasePosition() + kiln::Vector3{anchor.x, anchor.y, 0};
  SetBasePosition(p);
  targetPosition = kiln::Vector2(p.x, p.y) + direction;
}

void CustomSlide::Update() {
  if (!isCustomAnimPlaying) return;
  kiln::Vector3 p = BasePosition();
  kiln::Vector2 cur{p.x, p.y};
  if (kiln::Vector2::Distance(cur, targetPosition) > 0.01f) {
    // MoveTowards does not pass the target, so a long frame lands on it; the next Update then
    // finds the distance within 0.01 and ends the motion. The z value is kept.
    kiln::Vector2 next = kiln::Vector2::MoveTowards(cur, targetPosition, kiln::Time::deltaTime() * speed);
    SetBasePosition({next.x, next.y, p.z});
  } else {
    isCustomAnimPlaying = false;
    isCustomAnimFinished = true;
  }
}

void CustomSlideInMasked::PrepareMask() {
  auto* sr = GetComponent<kiln::SpriteRenderer>();
  if (sr && sr->sprite && sr->sprite->texture()) {
    sr->maskInteraction = kiln::SpriteMaskInteraction::VisibleInsideMask;
    const auto& tex = sr->sprite->texture();
    // The mask covers the object's sprite at its place; the mask object itself is not drawn.
    auto maskTex = std::make_shared<kiln::Texture2D>(tex->width(), tex->height());
    // Every pixel is opaque, so the mask is the texture's full rectangle, not the outline of its
    // picture. The cast makes the product size_t rather than int.
    std::vector<kiln::Color32> opaque(static_cast<size_t>(tex->width()) * tex->height(), kiln::Color32{255, 255, 255, 255});
    maskTex->SetPixels32(opaque);
    auto sprite = kiln::Sprite::Create(maskTex, kiln::Rect(0, 0, float(tex->width()), float(tex->height())), {0.5f, 0.5f},
                                       sr->sprite->pixelsPerUnit());
    // Removes the mask of the previous preparation, so repeated triggers do not pile up mask
    // objects.
    if (kiln::GameObject* old = createdMask_.get()) kiln::Destroy(old);
    kiln::GameObject* m = kiln::GameObject::Create("mask_" + gameObject()->name);
    auto* msr = m->AddComponent<kiln::SpriteRenderer>();
    msr->sprite = sprite;
    msr->color = kiln::Color(0, 0, 0, 0);
    kiln::Vector3 ls = transform()->localScale();
    m->transform()->set_localScale({ls.x * maskSize.x, ls.y * maskSize.y, 0});
    // Placed before SetStartAndTarget applies the anchor, so the mask marks where the object stood
    // and not the displaced start.
    m->transform()->set_position(transform()->position());
    m->AddComponent<kiln::SpriteMask>()->sprite = sprite;
    createdMask_.reset(m);
  }
  // Runs without a sprite or texture too: the object then slides unmasked.
  SetStartAndTarget();
}

void CustomSlideOutToMask::PrepareMask() {
  if (auto* sr = GetComponent<kiln::SpriteRenderer>()) sr->maskInteraction = kiln::SpriteMaskInteraction::VisibleOutsideMask;
  if (kiln::SpriteRenderer* m = mask.get()) {
    kiln::SpriteMask* sm = m->GetComponent<kiln::SpriteMask>();
    // Added only if absent, so later preparations reuse the same SpriteMask.
    if (!sm) sm = m->gameObject()->AddComponent<kiln::SpriteMask>();
    sm->sprite = m->sprite;
  }
  SetStartAndTarget();
}

}  // namespace Quorvik::ScriptedAnimations

// CustomSlide leaves PrepareMask pure virtual and cannot be instantiated, so it has the IMPL macro
// instead of KILN_REGISTER.
KILN_REGISTER(Quorvik::ScriptedAnimations::CustomAnimation)
KILN_COMPONENT_IMPL(Quorvik::ScriptedAnimations::CustomSlide)
KILN_REGISTER(Quorvik::ScriptedAnimations::CustomSlideInMasked)
KILN_REGISTER(Quorvik::ScriptedAnimations::CustomSlideOutToMask)
