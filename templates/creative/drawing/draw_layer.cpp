/*
 * Paints a mask along the path of the active tool and watches how much of the picture it shows.
 * Awake installs the fade and Start builds the pixel copy, mask and measure; each Update then
 * picks the tool, stamps, measures one block and advances a running fade, in that order, so a
 * check sees the same frame's stamp. Completion passes through two flags: playingFadeAnimation
 * holds off further checks during the fade, and isDone ends them for good.
 */
#include "templates/creative/drawing/draw_layer.h"

#include <algorithm>
#include <cmath>

#include "effects/animation_kinds.h"
#include "effects/scripted_animation_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "scene/template.h"
#include "templates/creative/common/readable_texture.h"

namespace Vellum {

// A static inside the function is built on first use, so the list exists whichever layer wakes
// first.
std::vector<kiln::Ref<DrawLayer>>& DrawLayer::drawLayers() {
  static std::vector<kiln::Ref<DrawLayer>> layers;
  return layers;
}

void DrawLayer::Awake() {
  if (kiln::GameObject* ref = referenceSprite.get()) {
    if (PlayObj* p = ref->GetComponent<PlayObj>()) playObj.reset(p);
    // The picture's fade-in, played in its INTERACTIVE slot when the layer completes.
    using namespace Quorvik::ScriptedAnimations;
    auto* controller = ref->GetComponent<ScriptedAnimationController>();
    if (!controller) controller = ref->AddComponent<ScriptedAnimationController>();
    auto settings = std::make_shared<AnimationSettings>("fade", "interactive_ani", 1.2f, 100.0f, 1.0f, 0.0f, false, false,
                                                        true, false, false, false, kiln::Vector2{}, kiln::Vector2{},
                                                        kiln::Vector2{});
    settings->slot = PlayObj::INTERACTIVE;
    if (auto fade = AnimationKinds::Create(settings)) controller->SetAnimation(PlayObj::INTERACTIVE, fade);
  }
  auto& list = drawLayers();
  std::erase_if(list, [](const kiln::Ref<DrawLayer>& l) { return !l; });
  list.emplace_back(this);
}

void DrawLayer::OnDestroy() {
  std::erase_if(drawLayers(), [this](const kiln::Ref<DrawLayer>& l) { return !l || l.get() == this; });
}

void DrawLayer::Start() {
  gameObject()->layer = LAYER;
  // Tools are gathered once, here; one created later is not seen by Update.
  allTools.clear();
  for (Tool* t : kiln::FindObjectsOfType<Tool>()) allTools.emplace_back(t);
  if (useSound) {
    auto* s = gameObject()->AddComponent<kiln::AudioSource>();
    s->playOnAwake = false;
    s->set_clip(useSound);
    s->set_loop(true);
    s->set_volume(useSoundVolume);
    audioSource.reset(s);
  }
  boxCollider.reset(GetComponent<kiln::BoxCollider2D>());

  kiln::GameObject* ref = referenceSprite.get();
  kiln::SpriteRenderer* refRenderer = ref ? ref->GetComponent<kiln::SpriteRenderer>() : nullptr;
  // Leaving here keeps refTex null, which Update tests before it stamps or measures.
  if (!refRenderer || !refRenderer->sprite || !refRenderer->sprite->texture()) {
    kiln::Debug::LogWarning("DrawLayer::Start: " + name() + " has no reference sprite with a picture; it never completes");
    return;
  }
  layerSpriteRenderer.reset(refRenderer);
  const auto& sprite = refRenderer->sprite;
  pixelsPerUnit_ = sprite->pixelsPerUnit();
  refTex = ReadableTexture::MakeTextureReadable(sprite->texture().get());
  kiln::Vector3 refScale = ref->transform()->localScale();
  // A picture mirrored by a negative x scale gets mirrored pixels and a positive scale instead: it
  // looks the same, while mask columns and world x run the same way. isFlipped records that the
  // scale must be turned back for the fade, which draws the original sprite.
  if (refScale.x < 0) {
    refTex = ReadableTexture::FlippedCopy(refTex.get(), true, false);
    ref->transform()->set_localScale({-refScale.x, refScale.y, refScale.z});
    isFlipped = true;
  }
  // The layer lies where the picture lies and shows the revealed part of it.
  mask.Start(*refTex, false);
  meshRend.reset(ShowOverReference(*gameObject(), *ref, *refRenderer, mask, pixelsPerUnit_));

  // The settings must be copied before completion.Start, which sizes its tables and counts pixels
  // by blocksResolution and maxBlockCount.
  completion.blocksResolution = blocksResolution;
  completion.completionThresh = completionThresh;
  completion.grayscaleSensitivity = grayscaleSensitivity;
  completion.maxBlockCount = maxBlockCount;
  completion.Start(refTex->pixels(), refTex->width(), refTex->height());
  // The whole picture shows from the start.
  if (showOnStart) mask.Fill(true);
}

void DrawLayer::PlayDrawEffect() {
  PlayObj* p = playObj.get();
  if (p && !p->ParticleIsPlaying(PlayObj::INTERACTIVE)) p->LoopParticle(PlayObj::INTERACTIVE);
}

void DrawLayer::StopDrawEffect() {
  if (PlayObj* p = playObj.get()) p->StopParticle(PlayObj::INTERACTIVE);
}

// With toolScale 1 drawSize is 100, so a textureSize of 128 gives 0.64 x 100 / 128 = 0.5 units, or
// 50 pixels at 100 per unit and scale 1. A layer scaled by 2 needs only 25, as its pixels are
// twice as large in the world. A zero size or scale gives radius 0.
float DrawLayer::StampRadius() const {
  // A 128-pixel stamp at 100 pixels per unit scaled by drawSize / textureSize, in picture pixels.
  float worldRadius = textureSize > 0 ? 0.64f * drawSize / textureSize : 0;
  if (isErasing) worldRadius /= 1.1f;
  float scale = std::fabs(transform()->lossyScale().x);
  return scale > 0 ? worldRadius * pixelsPerUnit_ / scale : 0;
}

// The tool's depth is replaced by the layer's, so only x and y matter. The local origin is the
// picture's centre: on a 200 x 100 mask, local (0.5, 0) at 100 pixels per unit becomes (150, 50).
kiln::Vector2 DrawLayer::WorldToPixel(kiln::Vector3 world) const {
  kiln::Vector3 local = transform()->InverseTransformPoint({world.x, world.y, transform()->position().z});
  return {local.x * pixelsPerUnit_ + mask.width() * 0.5f, local.y * pixelsPerUnit_ + mask.height() * 0.5f};
}

void DrawLayer::StampAt(kiln::Vector3 world) {
  kiln::Vector2 p{world.x, world.y};
  // Moves of up to 0.01 units are skipped, so a tool held still stamps nothing.
  if (kiln::Vector2::Distance(p, lastToolPos) * 100 <= 1) return;
  // A new stroke starts from its own point; otherwise a bar would join it to where the last stroke
  // ended.
  if (!wasDrawing) lastToolPos = p;
  float r = StampRadius();
  mask.Stamp(WorldToPixel({lastToolPos.x, lastToolPos.y, 0}), WorldToPixel(world), r, !isErasing);
  lastToolPos = p;
  wasDrawing = true;
}

void DrawLayer::Update() {
  // The first active tool in the list wins. Its size and offset are read again each frame, so
  // changes to them take effect at once.
  activeTool.reset(nullptr);
  for (auto& t : allTools)
    if (t && t->active) {
      activeTool = t;
      drawSize = t->toolScale * 100;
      toolOffset = t->areaOffset;
      break;
    }
  if (Tool* t = activeTool.get()) {
    isErasing = t->layerRelation != toolRelation;
    if (refTex) StampAt(t->transform()->TransformPoint({toolOffset.x, toolOffset.y, 0}));
  } else {
    wasDrawing = false;
    if (PlayObj* p = playObj.get()) p->StopParticle(PlayObj::INTERACTIVE);
  }
  if (!isDone && shouldCheckIfDone && refTex) {
    if (eraseLayerToComplete) CheckEraseProgress();
    else CheckProgress();
  }
  if (playingFadeAnimation) {
    PlayObj* p = playObj.get();
    // Without a playObj the fade counts as finished, so the layer is done in the same frame.
    // Otherwise the real picture stays off until 10 percent, and the painted one remains until the
    // end.
    int percent = p ? p->AnimationSlotCompletedPercentage(PlayObj::INTERACTIVE) : 100;
    kiln::SpriteRenderer* real = layerSpriteRenderer.get();
    if (percent >= 100) {
      isDone = true;
      playingFadeAnimation = false;
      if (meshRend) meshRend->set_enabled(false);
      // Without a fade animation the picture is simply shown.
      if (real) real->set_enabled(true);
    } else if (percent >= 10 && real && !real->enabled()) {
      real->set_enabled(true);
    }
  }
}

void DrawLayer::CheckProgress() {
  // isDone is set only when the fade ends, so without this test a layer still above its threshold
  // would pay again every frame.
  if (playingFadeAnimation) return;
  if (completion.CheckProgress(mask.shown()->pixels(), kiln::Time::deltaTime())) Complete();
}

void DrawLayer::CheckEraseProgress() {
  if (playingFadeAnimation) return;
  if (!completion.CheckEraseProgress(mask.shown()->pixels())) return;
  if (meshRend) meshRend->set_enabled(false);
  // There is no fade in this mode: isDone is set at once, which stops Update from coming back here
  // and keeps the payment single.
  isDone = true;
  Pay();
  if (PlayObj* p = playObj.get()) p->StopParticle(PlayObj::ON_ERASE);
  if (boxCollider) boxCollider->set_enabled(false);
  RaiseStatusOnce();
}

void DrawLayer::Complete() {
  if (autoComplete) {
    PlayFadeInAnimation();
    Pay();
  }
  // A layer that does not complete by itself is checked on, but raises the bars only once.
  RaiseStatusOnce();
}

void DrawLayer::RaiseStatusOnce() {
  if (statusRaised) return;
  // Set before the template is looked up, so the one chance is spent even when no template is
  // active.
  statusRaised = true;
  if (Template* t = Template::activeInstance()) t->IncreaseStatusBarOnCorrectAction();
}

// Has no guard of its own: its callers must see to it that it runs once. The same coinValue serves
// as coins and as experience.
void DrawLayer::Pay() {
  kiln::Vector3 pos = transform()->position();
  if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinValue, pos);
  if (LevelProgress* l = LevelProgress::instance()) l->AddExp(coinValue, pos);
}

void DrawLayer::PlayFadeInAnimation() {
  if (!autoComplete) return;
  if (PlayObj* p = playObj.get()) p->TriggerEvent(PlayObj::INTERACTIVE);
  playingFadeAnimation = true;
  if (kiln::SpriteRenderer* real = layerSpriteRenderer.get()) {
    real->set_enabled(false);
    real->gameObject()->SetActive(true);
    // Turns back the scale that Start made positive. It must run only once, since a second call
    // would mirror the picture again.
    if (isFlipped) {
      kiln::Vector3 s = real->transform()->localScale();
      real->transform()->set_localScale({-s.x, s.y, s.z});
    }
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::DrawLayer)
