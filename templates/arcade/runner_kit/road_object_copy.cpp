/*
 * Builds a clone piece by piece from a data object, one function for each kind of component.
 * NewObjectAt comes first and supplies the inactive object; the copy functions then add their
 * component to it, and do nothing when the data object has no such component. They add without
 * looking for an existing one, so each is meant to run once per clone. PictureSize stands apart
 * and only measures.
 */
#include "templates/arcade/runner_kit/road_object_copy.h"

#include "effects/particle_preset_controller.h"
#include "effects/scripted_animation_controller.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/copy_fields.h"
#include "engine/render/sprite_renderer.h"

namespace Vellum::RoadObjectCopy {

using Quorvik::Particles::ParticlePresetController;
using Quorvik::Particles::ParticlesController;
using Quorvik::Particles::ParticleSlot;
using Quorvik::ScriptedAnimations::ScriptedAnimationController;
using Quorvik::ScriptedAnimations::ScriptedAnimationSlot;

kiln::GameObject* NewObjectAt(const kiln::GameObject* data, const std::string& name) {
  kiln::GameObject* go = kiln::GameObject::Create(name);
  // Switched off before any component is added, so that none wakes half filled. A null data object
  // still yields an empty inactive object.
  go->SetActive(false);
  if (!data) return go;
  go->layer = data->layer;
  kiln::Transform* from = data->transform();
  kiln::Transform* t = go->transform();
  t->set_position(from->position());
  t->set_localScale(from->localScale());
  t->set_rotation(from->rotation());
  return go;
}

bool CopyPicture(const kiln::GameObject* data, kiln::GameObject* clone) {
  if (!data || !clone) return false;
  // The sprite wins when the data object has both kinds of picture.
  if (auto* from = data->GetComponent<kiln::SpriteRenderer>()) {
    auto* r = clone->AddComponent<kiln::SpriteRenderer>();
    r->sprite = from->sprite;
    r->color = from->color;
    r->sortingLayerName = from->sortingLayerName;
    r->sortingOrder = from->sortingOrder;
    return true;
  }
  auto* skel = data->GetComponent<kiln::SkeletonAnimation>();
  if (!skel) return false;
  auto* a = clone->AddComponent<kiln::SkeletonAnimation>();
  if (!skel->skeletonDataAsset) return true;  // nothing more to copy
  a->skeletonDataAsset = skel->skeletonDataAsset;
  a->initialSkinName = skel->initialSkinName;
  a->loop = true;
  a->timeScale = skel->timeScale;
  // The asset and skin have to be set before this builds the skeleton, and the skeleton has to
  // exist before SetAnimation starts an animation on it.
  a->Initialize(true);
  // The animation playing now comes first and the configured AnimationName is the fallback. With
  // both empty, none is started.
  std::string name = skel->currentAnimationName();
  if (name.empty()) name = skel->AnimationName;
  if (!name.empty()) {
    a->AnimationName = name;
    a->SetAnimation(0, name, true);
  }
  if (auto* from = data->GetComponent<kiln::SkeletonRenderer>()) kiln::AddComponentCopy(clone, from);
  else clone->AddComponent<kiln::SkeletonRenderer>();
  return true;
}

PlayObj* CopyPlayObj(const kiln::GameObject* data, kiln::GameObject* clone, bool subtype) {
  PlayObj* from = data ? data->GetComponent<PlayObj>() : nullptr;
  if (!from || !clone) return nullptr;
  auto* p = clone->AddComponent<PlayObj>();
  p->imgID = from->imgID;
  // Without the flag the clone keeps the default subtype, for the caller to set.
  if (subtype) p->subtype = from->subtype;
  p->clickSound = from->clickSound;
  p->endSound = from->endSound;
  p->idleSound = from->idleSound;
  p->startSound = from->startSound;
  p->touchEndSound = from->touchEndSound;
  p->touchStartSound = from->touchStartSound;
  p->isCloned = true;
  return p;
}

void CopyAnimationSlots(const kiln::GameObject* data, kiln::GameObject* clone) {
  auto* from = data ? data->GetComponent<ScriptedAnimationController>() : nullptr;
  if (!from || !clone) return;
  auto* c = clone->AddComponent<ScriptedAnimationController>();
  // Every animation is copied, so a clone plays its own; slots without an animation are skipped.
  for (const ScriptedAnimationSlot& s : from->m_animationsSlots)
    if (s.m_animation) c->SetAnimation(s.m_key, s.m_animation->Copy());
}

void CopyParticleSlots(const kiln::GameObject* data, kiln::GameObject* clone, ParticleCopy how) {
  auto* from = data ? data->GetComponent<ParticlePresetController>() : nullptr;
  if (!from || !clone) return;
  auto* c = clone->AddComponent<ParticlePresetController>();
  for (const ParticleSlot& s : from->m_particleSlots) {
    // With shared slots, a change to an effect through one clone shows for the data object and its
    // other clones too.
    if (how == ParticleCopy::SharedSlots) {
      c->AddSlot(s);
      continue;
    }
    ParticleSlot slot;
    slot.m_eventKey = s.m_eventKey;
    if (ParticlesController* model = s.particlesController()) {
      if (auto* copy = kiln::AddComponentCopy(clone, model)) {
        copy->speed = model->speed * 10;  // the model's start already took a tenth
        copy->tParent.reset(clone->transform());
        slot.set_particlesController(copy);
      }
    }
    // A slot without an effect is still added, with its key only.
    c->AddSlot(slot);
  }
}

kiln::Vector2 PictureSize(const kiln::GameObject* go) {
  if (!go) return {};
  kiln::Vector3 s = go->transform()->localScale();
  if (auto* r = go->GetComponent<kiln::SpriteRenderer>(); r && r->sprite) {
    kiln::Vector2 size = r->sprite->size();
    // A sprite of 2 by 1 at scale 1.5 gives 3 by 1.5. The scale is the local one, so a scaled
    // parent is not counted.
    return {size.x * s.x, size.y * s.y};
  }
  if (auto* r = go->GetComponent<kiln::MeshRenderer>()) {
    // Bounds are already in world units, so the scale is not applied again.
    kiln::Vector3 b = r->bounds().size();
    return {b.x, b.y};
  }
  return {};
}

}  // namespace Vellum::RoadObjectCopy
