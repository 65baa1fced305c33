/*
 * Cuts a shown picture away under one tool and pays when little is left. Start copies the picture
 * and fills the mask; while the tool is active, Update stamps first and then measures one block,
 * so nothing is measured while the tool rests. The trigger callbacks only start and stop the
 * ON_ERASE effect and have no part in the cutting.
 */
#include "templates/creative/drawing/erase_layer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/platform/debug.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "templates/creative/common/readable_texture.h"
#include "templates/creative/drawing/draw_layer.h"

namespace Vellum {

// Shared by all erase layers; Awake adds to it and OnDestroy removes, both dropping dead
// references on the way.
std::vector<kiln::Ref<EraseLayer>>& EraseLayer::eraseLayers() {
  static std::vector<kiln::Ref<EraseLayer>> layers;
  return layers;
}

void EraseLayer::Awake() {
  auto& list = eraseLayers();
  std::erase_if(list, [](const kiln::Ref<EraseLayer>& l) { return !l; });
  list.emplace_back(this);
}

void EraseLayer::OnDestroy() {
  std::erase_if(eraseLayers(), [this](const kiln::Ref<EraseLayer>& l) { return !l || l.get() == this; });
}

void EraseLayer::Start() {
  gameObject()->layer = DrawLayer::LAYER;
  if (useSound) {
    auto* s = gameObject()->AddComponent<kiln::AudioSource>();
    s->playOnAwake = false;
    s->set_clip(useSound);
    s->set_loop(true);
    s->set_volume(useSoundsVolume);
    audioSource.reset(s);
  }
  // One tool is taken, and its scale and offset are read only here, so later changes to them do
  // not reach this layer.
  if (Tool* t = kiln::FindObjectOfType<Tool>()) {
    tool.reset(t);
    eraseSize = t->toolScale * 64;
    toolOffset = t->areaOffset;
  }
  boxCollider.reset(GetComponent<kiln::BoxCollider2D>());
  kiln::GameObject* ref = referenceSprite.get();
  if (ref) playObj.reset(ref->GetComponent<PlayObj>());
  kiln::SpriteRenderer* refRenderer = ref ? ref->GetComponent<kiln::SpriteRenderer>() : nullptr;
  if (!refRenderer || !refRenderer->sprite || !refRenderer->sprite->texture()) {
    kiln::Debug::LogWarning("EraseLayer::Start: " + name() + " has no reference sprite with a picture; it never completes");
    // texture stays null on this path, and Update then neither stamps nor measures.
    return;
  }
  pixelsPerUnit_ = refRenderer->sprite->pixelsPerUnit();
  texture = ReadableTexture::MakeTextureReadable(refRenderer->sprite->texture().get());
  if (ref->transform()->localScale().x < 0) texture = ReadableTexture::FlippedCopy(texture.get(), true, false);
  // The mask starts filled, so the whole picture shows until stamps clear it.
  mask.Start(*texture, true);
  meshRend.reset(ShowOverReference(*gameObject(), *ref, *refRenderer, mask, pixelsPerUnit_));
  completion.maxBlockCount = maxBlockCount;
  completion.completionThresh = completionThresh;
  completion.grayscaleSensitivity = grayscaleSensitivity;
  // No reference picture is passed: the erase check looks only at what is shown, not at the
  // picture's own pixel counts.
  completion.Start(nullptr, texture->width(), texture->height());
}

// With toolScale 1 eraseSize is 64, so a texture size of 128 gives 0.64 x 64 / 128 = 0.32 units,
// or 32 pixels at 100 per unit and scale 1.
float EraseLayer::StampRadius() const {
  float worldRadius = eraseTextureSize > 0 ? 0.64f * eraseSize / eraseTextureSize : 0;
  float scale = std::fabs(transform()->lossyScale().x);
  return scale > 0 ? worldRadius * pixelsPerUnit_ / scale : 0;
}

kiln::Vector2 EraseLayer::WorldToPixel(kiln::Vector3 world) const {
  kiln::Vector3 local = transform()->InverseTransformPoint({world.x, world.y, transform()->position().z});
  return {local.x * pixelsPerUnit_ + mask.width() * 0.5f, local.y * pixelsPerUnit_ + mask.height() * 0.5f};
}

void EraseLayer::StampAt(kiln::Vector3 world) {
  kiln::Vector2 p{world.x, world.y};
  if (kiln::Vector2::Distance(p, lastToolPos) * 100 <= 1) return;
  // The first stamp after a pause joins to itself, so no bar is cut across from the previous
  // stroke.
  if (!wasDrawing) lastToolPos = p;
  mask.Stamp(WorldToPixel({lastToolPos.x, lastToolPos.y, 0}), WorldToPixel(world), StampRadius(), false);
  lastToolPos = p;
  wasDrawing = true;
}

void EraseLayer::Update() {
  Tool* t = tool.get();
  if (t && t->active) {
    if (texture) StampAt(t->transform()->TransformPoint({toolOffset.x, toolOffset.y, 0}));
    // With the default 0.98 and 9 blocks no corner can be left out: eight dark blocks give 0.889,
    // so the ninth must be about 82 percent dark too. isDone then stops the check, so the payment
    // is made once.
    if (!isDone && texture && completion.CheckEraseProgress(mask.shown()->pixels())) {
      if (meshRend) meshRend->set_enabled(false);
      isDone = true;
      kiln::Vector3 pos = transform()->position();
      if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinValue, pos);
      if (LevelProgress* l = LevelProgress::instance()) l->AddExp(coinValue, pos);
      if (PlayObj* p = playObj.get()) p->StopParticle(PlayObj::ON_ERASE);
      if (boxCollider) boxCollider->set_enabled(false);
    }
  } else {
    // Ends the stroke, and stops the effect even if the tool is let go while still over the layer.
    wasDrawing = false;
    if (PlayObj* p = playObj.get()) p->StopParticle(PlayObj::ON_ERASE);
  }
}

void EraseLayer::OnTriggerEnter2D(kiln::Collider2D*) {
  if (PlayObj* p = playObj.get()) p->TriggerEvent(PlayObj::ON_ERASE);
}

void EraseLayer::OnTriggerExit2D(kiln::Collider2D*) {
  if (PlayObj* p = playObj.get()) p->StopParticle(PlayObj::ON_ERASE);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::EraseLayer)
