/*
 * Makes a shape cuttable, counts its cuts and pays for it once. Start prepares the collider, body
 * and cut subscribers; each cut then raises sliceNum, and Update pays when the count has passed
 * slices while a tool is active. The template can also call GiveCoins, so both callers check
 * awarded first.
 */
#include "templates/creative/knife/template42_layer.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/platform/debug.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "templates/creative/knife/template42.h"
#include "templates/creative/knife/template42_tool.h"

namespace Vellum {

void Template42Layer::Start() {
  // A second run would subscribe again and count each cut twice.
  if (started_) return;
  started_ = true;
  gameObject()->layer = SCENE_LAYER;
  allTools.clear();
  for (Template42Tool* t : kiln::FindObjectsOfType<Template42Tool>()) allTools.emplace_back(t);
  // An assigned collider is used as it is; only one created here is made a trigger.
  if (!layerCollider) {
    auto* c = gameObject()->AddComponent<kiln::PolygonCollider2D>();
    c->set_isTrigger(true);
    layerCollider.reset(c);
  }
  if (!rb) {
    auto* body = GetComponent<kiln::Rigidbody2D>();
    if (!body) body = gameObject()->AddComponent<kiln::Rigidbody2D>();
    body->set_bodyType(kiln::RigidbodyType2D::Dynamic);
    body->set_useFullKinematicContacts(true);
    // Without gravity the shape doesn't fall, and the drag values below slow any movement or spin
    // it picks up.
    body->set_gravityScale(0);
    body->set_drag(4);
    body->set_angularDrag(20);
    rb.reset(body);
  }
  playObj.reset(GetComponent<PlayObj>());
  EnsureCuttable();
  kiln::Ref<Template42Layer> self(this);
  Subscribe([self](const std::vector<kiln::GameObject*>*) {
    Template42Layer* l = self.get();
    if (!l) return;
    // Without its template the cut is silent; it still counts.
    if (Template42* t = l->template42.get()) t->PlaySound(l->slicedSound);
    else kiln::Debug::LogWarning("Template42Layer: " + l->gameObject()->name + " has no template42; its cut plays no sound");
  });
  Subscribe([self](const std::vector<kiln::GameObject*>*) {
    if (Template42Layer* l = self.get()) ++l->sliceNum;
  });
}

Template42Tool* Template42Layer::FindActiveTool() {
  for (const kiln::Ref<Template42Tool>& t : allTools)
    if (t && t->active) return t.get();
  return nullptr;
}

void Template42Layer::GiveCoins() {
  kiln::Vector3 at = transform()->position();
  // A missing wallet or progress object is skipped, yet the layer is still marked as paid.
  if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinsValue, at);
  if (LevelProgress* l = LevelProgress::instance()) l->AddExp(expValue, at);
  awarded = true;
}

void Template42Layer::Update() {
  if (awarded) return;
  // Becomes empty when no tool is active, so a finished layer waits here for a held one.
  activeTool.reset(FindActiveTool());
  if (activeTool && isLayerCompleted()) GiveCoins();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template42Layer)
