/*
 * Runs the knife scene: Start gathers the layers and gives them the scene's slice count, and
 * Update waits until they are all complete. With showNextButton set, the button then appears and
 * its click pays and moves on. Otherwise Update waits for the tool's release, copies layer parts
 * to the pieces, pays what is unpaid and plays the ending.
 */
#include "templates/creative/knife/template42.h"

#include "effects/scripted_animation_controller.h"
#include "engine/anim/slice_cutter.h"
#include "engine/core/copy_fields.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/render/camera.h"
#include "templates/creative/knife/template42_layer.h"
#include "templates/creative/knife/template42_tool.h"

namespace Vellum {

using Quorvik::ScriptedAnimations::ScriptedAnimationController;

void Template42::Start() {
  Template::Start();
  allLayers.clear();
  for (Template42Layer* l : kiln::FindObjectsOfType<Template42Layer>()) {
    l->animateOnHold = animateOnHold;
    // Completion needs more cuts than this number: with slices 3, a layer is done on its fourth
    // cut.
    l->slices = slices;
    allLayers.emplace_back(l);
  }
  if (kiln::GameObject* next = kiln::GameObject::Find("btn_next")) {
    btnNext.reset(next->GetComponent<PlayObj>());
    next->SetActive(false);
    if (PlayObj* p = btnNext.get()) {
      // Listeners added earlier are removed so that they don't run alongside this one.
      p->onClick.RemoveAllListeners();
      kiln::Ref<Template42> self(this);
      p->onClick.AddListener([self] {
        if (self) self->OnNextButtonCLick();
      });
    }
  }
  kiln::AudioSource* a = GetComponent<kiln::AudioSource>();
  if (!a) {
    a = gameObject()->AddComponent<kiln::AudioSource>();
    a->playOnAwake = false;
  }
  audioSource.reset(a);
  // The kit's pieces take the layers' other components, not their scene-object parts.
  for (kiln::SliceCutter* c : kiln::FindObjectsOfType<kiln::SliceCutter>())
    c->options.copyComponent = [](const kiln::Component& x) { return SliceableTemplate::CopiesToPieces(x); };
}

bool Template42::IsSceneCompleted() const {
  for (const kiln::Ref<Template42Layer>& l : allLayers)
    if (l && !l->isLayerCompleted()) return false;
  return true;
}

void Template42::PlaySound(const std::shared_ptr<kiln::AudioClip>& clip) {
  if (clip && audioSource) audioSource->PlayOneShot(clip);
}

void Template42::PayDoneLayers() {
  // GiveCoins sets awarded, so calling this again doesn't pay a layer twice.
  for (const kiln::Ref<Template42Layer>& l : allLayers)
    if (l && l->isLayerCompleted() && !l->awarded) l->GiveCoins();
}

void Template42::OnNextButtonCLick() {
  // On the button path Update returns before its own payment, so layers still unpaid are paid
  // here.
  PayDoneLayers();
  Template::OnNextButtonCLick();
}

void Template42::CopyLayerPartsToPieces() {
  for (kiln::Sliceable* s : kiln::FindObjectsOfType<kiln::Sliceable>()) {
    auto* layer = dynamic_cast<Template42Layer*>(s->receiver.get());
    if (!layer) continue;  // the cut source is gone
    kiln::GameObject* piece = s->gameObject();
    if (piece == layer->gameObject()) continue;  // a whole layer keeps its own parts
    if (PlayObj* p = layer->GetComponent<PlayObj>()) kiln::AddComponentCopy(piece, p);
    if (auto* c = layer->GetComponent<ScriptedAnimationController>()) kiln::AddComponentCopy(piece, c);
  }
}

void Template42::Update() {
  Template::Update();
  if (state != STAT_ENABLED || !IsSceneCompleted()) return;
  bool held = false;
  // An awarded layer stops refreshing activeTool, so the tool's own active flag has to be checked
  // as well.
  for (const kiln::Ref<Template42Layer>& l : allLayers)
    if (l && l->activeTool && l->activeTool->active) held = true;
  if (showNextButton) {
    if (PlayObj* p = btnNext.get()) p->gameObject()->SetActive(true);
    // Leaving the enabled state keeps later updates from getting past the first test.
    state = STAT_WAITING_NEXT;
    return;
  }
  if (held) return;
  // The pieces must have their play object and animations before the ending is played.
  CopyLayerPartsToPieces();
  // A cut that completed a layer on the release frame found no held tool: it is paid here.
  PayDoneLayers();
  PlayEndAnimationsAndSounds();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template42)
