/*
 * Advances an animation only while something rubs the layer's box. Each Update picks the active
 * tool, or the finger where the scene has no tools, and calls AnimationStep on contact or Pause
 * otherwise. When a step reports the end, Complete marks the layer finished and pays out. The
 * flags started and invertedAnim carry the animation's progress from one step to the next.
 */
#include "templates/creative/rubbing/template34_layer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "scene/audio_player.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "scene/template.h"
#include "templates/creative/drawing/draw_layer.h"
#include "templates/creative/rubbing/template34_tool.h"

namespace Vellum {

void Template34Layer::Start() {
  gameObject()->layer = DrawLayer::LAYER;
  allTools.clear();
  for (Template34Tool* t : kiln::FindObjectsOfType<Template34Tool>()) allTools.emplace_back(t);
  kiln::BoxCollider2D* box = GetComponent<kiln::BoxCollider2D>();
  if (!box) box = gameObject()->AddComponent<kiln::BoxCollider2D>();
  boxCollider.reset(box);
  auto* source = gameObject()->AddComponent<kiln::AudioSource>();
  source->playOnAwake = false;
  audioSource.reset(source);
  playObj.reset(GetComponent<PlayObj>());
  StartCoroutine(PrimeAnimation());
}

kiln::Routine Template34Layer::PrimeAnimation() {
  if (PlayObj* p = playObj.get()) p->PlaySlotAnimation(PlayObj::INTERACTIVE);
  co_await kiln::EndOfFrame{};
  // The PlayObj is looked up again because it may have gone during the wait.
  if (PlayObj* p = playObj.get()) p->StopSlotAnimation(PlayObj::INTERACTIVE);
}

void Template34Layer::PlayEraseSound() {
  kiln::AudioSource* s = audioSource.get();
  // Steps call this frame after frame; a clip that is still playing is left to finish rather than
  // restarted.
  if (!eraseSound || !s || s->isPlaying()) return;
  s->set_clip(eraseSound);
  s->set_loop(false);
  s->set_volume(eraseSoundVolume);
  s->Play();
}

void Template34Layer::Pause() {
  if (audioSource) audioSource->Stop();
  if (PlayObj* p = playObj.get()) p->PauseSlotAnimation(PlayObj::INTERACTIVE);
}

bool Template34Layer::AnimationStep() {
  PlayObj* p = playObj.get();
  // Without an animator the step reports unfinished, so rubbing alone cannot complete such a
  // layer.
  if (!p || !p->hasAnimator() || !p->scriptedAnimator()) return true;
  if (p->scriptedAnimator()->HasPlayingExcept(false, {})) return true;
  int percent = p->AnimationSlotCompletedPercentage(PlayObj::INTERACTIVE);
  // The direction is noted before the first play. A reversed run reads for example -100, -60, 0:
  // the first call starts it, the second resumes it, and the third ends it.
  if (percent == -100) invertedAnim = true;
  if (!started) {
    p->PlaySlotAnimation(PlayObj::INTERACTIVE);
    PlayEraseSound();
    started = true;
    return true;
  }
  if ((percent >= -99 && percent <= -1) || (percent >= 1 && percent <= 99)) {
    p->ResumeSlotAnimation(PlayObj::INTERACTIVE);
    PlayEraseSound();
    return true;
  }
  if (percent >= 100) return false;
  // Zero is ambiguous: a forward animation has not advanced yet, while a reversed one has reached
  // its end.
  return !invertedAnim;
}

void Template34Layer::Complete() {
  isLayerCompleted = true;
  if (rewarded) return;
  rewarded = true;
  kiln::Vector3 pos = transform()->position();
  if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinsValue, pos);
  if (LevelProgress* l = LevelProgress::instance()) l->AddExp(expValue, pos);
  if (correctSound) AudioPlayer::PlayAudioClip(correctSound, nullptr, correctSoundVolume, false, false);
  if (Template* t = Template::activeInstance()) t->IncreaseStatusBarOnCorrectAction();
}

void Template34Layer::Update() {
  activeTool.reset(nullptr);
  for (auto& t : allTools)
    if (t && t->active) {
      activeTool = t;
      drawSize = t->toolScale * 100;
      toolOffset = t->areaOffset;
      // When several tools are active, the first in the list wins.
      break;
    }
  if (isLayerCompleted) {
    Pause();
    return;
  }
  if (Template34Tool* t = activeTool.get()) {
    kiln::Vector3 w = t->transform()->TransformPoint({toolOffset.x, toolOffset.y, 0});
    kiln::Vector2 p{w.x, w.y};
    kiln::Collider2D* toolBox = t->boxCollider.get();
    // The colliders alone decide contact; the point p serves only to measure how far the tool
    // moved.
    if (boxCollider && toolBox && kiln::Physics2D::IsTouching(boxCollider.get(), toolBox)) {
      bool incomplete = AnimationStep();
      // A tool that moved more than 0.01 units since the last frame takes a second step: from x
      // 1.00 to 1.03 gives 3, which is above 1.
      if (incomplete && kiln::Vector2::Distance(lastToolPos, p) * 100 > 1) incomplete = AnimationStep();
      if (!incomplete) Complete();
    } else {
      Pause();
    }
    // Stored without contact too, so the first touch is measured from the previous frame and not
    // from an old rub.
    lastToolPos = p;
    return;
  }
  // Finger rubbing: only in scenes without rub tools.
  kiln::Camera* cam = kiln::Camera::main();
  bool over = false;
  if (cam && boxCollider) {
    kiln::Vector3 w = cam->ScreenToWorldPoint(kiln::Input::mousePosition());
    over = boxCollider->OverlapPoint({w.x, w.y});
  }
  if (over && kiln::Input::GetMouseButton(0)) {
    if (PlayObj* po = playObj.get()) po->PlayParticle(PlayObj::HOLD);
    if (allTools.empty() && !AnimationStep()) {
      Complete();
      return;
    }
    // Returning here skips the Pause below, which would halt the animation just advanced. Where
    // tools exist, the finger only triggers the particle and then falls through to Pause.
    if (allTools.empty()) return;
  }
  Pause();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template34Layer)
