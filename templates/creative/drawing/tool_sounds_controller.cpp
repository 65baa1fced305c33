/*
 * Starts and stops a tool's sounds from two sources, dragging and trigger contacts. Both lead to
 * PlayUseSound, which tests the tool's box against the registered draw and erase layers. Letting
 * go calls StopUseSound at once, while leaving a trigger calls it a second later. Start must have
 * set tool and boxCollider, or no layer counts as touched.
 */
#include "templates/creative/drawing/tool_sounds_controller.h"

#include "engine/core/game_object.h"
#include "engine/data/field_io.h"
#include "engine/physics/physics2d.h"
#include "scene/audio_player.h"
#include "templates/creative/drawing/draw_layer.h"
#include "templates/creative/drawing/erase_layer.h"

namespace Vellum {

void ToolSoundsController::Start() {
  tool.reset(GetComponent<Tool>());
  kiln::BoxCollider2D* box = GetComponent<kiln::BoxCollider2D>();
  if (!box) box = gameObject()->AddComponent<kiln::BoxCollider2D>();
  boxCollider.reset(box);
}

bool ToolSoundsController::Touches(kiln::BoxCollider2D* layerCollider) const {
  return layerCollider && boxCollider && kiln::Physics2D::IsTouching(layerCollider, boxCollider.get());
}

void ToolSoundsController::PlayToolUseSound() {
  kiln::AudioSource* s = audioSource.get();
  // A source that is already playing is left alone, so repeated contacts don't restart the clip.
  if (!useSound || !s || s->isPlaying()) return;
  s->set_clip(useSound);
  s->Play();
}

void ToolSoundsController::PlayUseSound() {
  Tool* t = tool.get();
  if (!t || !t->active) return;
  for (auto& ref : DrawLayer::drawLayers()) {
    DrawLayer* l = ref.get();
    if (!l || !Touches(l->boxCollider.get())) continue;
    PlayToolUseSound();
    if (l->toolRelation == t->layerRelation && l->useSound && l->audioSource && !l->audioSource->isPlaying())
      l->audioSource->Play();
  }
  for (auto& ref : EraseLayer::eraseLayers()) {
    EraseLayer* l = ref.get();
    if (!l || !Touches(l->boxCollider.get())) continue;
    PlayToolUseSound();
    if (l->useSound && l->audioSource && !l->audioSource->isPlaying()) l->audioSource->Play();
  }
  // Reached with or without a touched layer, so an active tool also sounds in the open.
  PlayToolUseSound();
}

void ToolSoundsController::StopUseSound() {
  Tool* t = tool.get();
  bool active = t && t->active;
  // An active tool still touching some layer keeps everything playing, for example when it leaves
  // one layer while over another. The relation isn't tested here.
  if (active) {
    for (auto& l : DrawLayer::drawLayers())
      if (l && Touches(l->boxCollider.get())) return;
    for (auto& l : EraseLayer::eraseLayers())
      if (l && Touches(l->boxCollider.get())) return;
  }
  if (useSound && audioSource) audioSource->Stop();
  for (auto& ref : DrawLayer::drawLayers()) {
    DrawLayer* l = ref.get();
    // Without an active tool every draw layer's sound stops, and the short circuit keeps a null t
    // from being read.
    if (l && l->useSound && l->audioSource && (!active || l->toolRelation == t->layerRelation)) l->audioSource->Stop();
  }
  for (auto& ref : EraseLayer::eraseLayers())
    if (EraseLayer* l = ref.get(); l && l->useSound && l->audioSource) l->audioSource->Stop();
}

void ToolSoundsController::OnBeginDrag(kiln::PointerEventData&) {
  PlayUseSound();
  if (toolHoldSound.hasClip())
    AudioPlayer::PlayAudioClip(toolHoldSound.audioClip, audioSource.get(), toolHoldSound.audioVoulme,
                               toolHoldSound.soundEndCheck, true);
}

void ToolSoundsController::OnEndDrag(kiln::PointerEventData&) {
  StopUseSound();
  // StopUseSound may return early or skip the source when there is no use sound, so the hold sound
  // is stopped separately.
  if (toolHoldSound.hasClip() && audioSource) audioSource->Stop();
}

void ToolSoundsController::OnTriggerEnter2D(kiln::Collider2D*) { PlayUseSound(); }

void ToolSoundsController::OnTriggerExit2D(kiln::Collider2D*) {
  kiln::Ref<ToolSoundsController> self(this);
  // Contacts are tested again when the delay ends, so a tool back on a layer by then keeps its
  // sound.
  Invoke([self] { if (self) self->StopUseSound(); }, 1.0f);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::ToolSoundsController)
