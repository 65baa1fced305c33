/*
 * Runs a serving game in which clients come one at a time, each with a random order that the
 * player rebuilds from the menu foods. NewClient starts NewOrder, which ends in PlaceOrder; foods
 * the player makes arrive through AddFoodToList in spawnedFoods. GiveCoinsForFood compares the two
 * lists, pays, and starts ClientExitFromScene, whose last step raises clientServed and so lets
 * NewClient go on. Money piles hold the game in STAT_COLLECTING_MONEY until they are collected.
 * orderFoods and spawnedFoods are shared by nearly all steps, so the order in which they are
 * filled and cleared matters.
 */
#include "templates/arcade/serving/template48.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/debug.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "scene/audio_player.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "templates/arcade/serving/slot_wait.h"
#include "templates/arcade/serving/template48_client.h"
#include "templates/arcade/serving/template48_food.h"
#include "templates/arcade/serving/template48_food_cont.h"
#include "templates/arcade/serving/template48_food_target.h"
#include "templates/arcade/serving/template48_money.h"

namespace Vellum {

namespace {
// Null for a missing object or component. The area helpers below then give 0, which stacks such an
// item by its bare position.
const Template48FoodCont* ContOf(const PlayObj* p) { return p ? p->GetComponent<Template48FoodCont>() : nullptr; }
float AreaMaxY(const PlayObj* p) {
  const Template48FoodCont* c = ContOf(p);
  return c ? c->areaMaxY : 0;
}
float AreaMinY(const PlayObj* p) {
  const Template48FoodCont* c = ContOf(p);
  return c ? c->areaMinY : 0;
}
// Puts a scene object's logical and real position together (the object applies the logical
// one every frame).
void Place(PlayObj* p, kiln::Vector3 world) {
  p->transform()->set_position(world);
  p->m_position = world;
}
}  // namespace

void Template48::Awake() {
  Template::Awake();
  if (orderCard) orderCard->gameObject()->SetActive(false);
  for (const auto& m : moneyList) {
    if (!m) continue;
    if (PlayObj* p = m->GetComponent<PlayObj>()) {
      // Refs instead of raw pointers, so a tap that arrives after the scene or the pile is gone
      // does nothing.
      kiln::Ref<Template48> self(this);
      kiln::Ref<Template48Money> pile(m.get());
      p->onClick.AddListener([self, pile] {
        if (self && pile) self->CollectCoins(pile.get());
      });
    }
    m->gameObject()->SetActive(false);
  }
}

void Template48::Start() {
  Template::Start();
  if (trashBin) trashBin->gameObject()->SetActive(false);
  clients.clear();
  for (Template48Client* c : kiln::FindObjectsOfType<Template48Client>()) clients.emplace_back(c);
  for (const auto& c : clients) c->gameObject()->SetActive(false);
  menuFoods.clear();
  for (Template48Food* f : kiln::FindObjectsOfType<Template48Food>()) {
    menuFoods.emplace_back(f);
    kiln::Ref<Template48> self(this);
    // The food reports each new item here, together with whether it was dragged straight to the
    // client.
    f->spawnedFoodEvent.push_back([self](PlayObj* item, bool direct) {
      if (self) self->AddFoodToList(item, direct);
    });
    if (f->foodType == Template48Food::BOTTOM_FOOD) {
      bottomFoods.emplace_back(f);
      hasBottomFood = true;
    } else if (f->foodType == Template48Food::MID_FOOD) {
      midFoods.emplace_back(f);
    } else {
      topFoods.emplace_back(f);
    }
  }
  // The client list has to be filled by now, because NewClient gives up on an empty one.
  StartCoroutine(NewClient());
  // Without piles, rewards are paid at once, and this is the place they are paid at.
  if (moneyList.empty())
    if (auto* target = kiln::FindObjectOfType<Template48FoodTarget>()) moneyPosition = target->transform()->position();
  if (kiln::GameObject* clear = kiln::GameObject::Find("btn_clear")) {
    // ThrownAwayFood tests dropped food against this box, so the button serves both as a tap
    // target and as a place to throw food away.
    auto* box = clear->AddComponent<kiln::BoxCollider2D>();
    box->set_isTrigger(true);
    btnClear.reset(box);
    auto* rb = clear->GetComponent<kiln::Rigidbody2D>();
    if (!rb) rb = clear->AddComponent<kiln::Rigidbody2D>();
    rb->set_bodyType(kiln::RigidbodyType2D::Kinematic);
    rb->set_useFullKinematicContacts(true);
    audioSource.reset(clear->AddComponent<kiln::AudioSource>());
    if (PlayObj* p = clear->GetComponent<PlayObj>()) {
      kiln::Ref<Template48> self(this);
      p->onClick.AddListener([self] {
        if (self) self->RemoveLastFood();
      });
    }
  } else {
    kiln::Debug::Log("Template48::Start: the scene has no \"btn_clear\"; the plate cannot be cleared");
  }
  // Foods stay locked until an order is on the card. NewOrder waits for the end of a frame before
  // PlaceOrder unlocks them, so this line does not undo that.
  DisableFoods(false);
}

void Template48::Update() {
  Template::Update();
  // Done before the state test below, so play goes on in the same frame in which the last pile is
  // collected.
  if (state == STAT_COLLECTING_MONEY) {
    if (IsMoneyCollected()) state = STAT_ENABLED;
  }
  if (state != STAT_ENABLED) return;
  // Only the number of items triggers the check; whether they are the right ones is decided in
  // GiveCoinsForFood. That call empties orderFoods, so one order is not paid twice.
  if (autocomplete && !orderFoods.empty() && spawnedFoods.size() == orderFoods.size()) {
    // Has to come before ConsumeFoods, which clears the list being compared.
    GiveCoinsForFood();
    ConsumeFoods(true);
  }
  // Reached only in STAT_ENABLED, so the money of the last client is collected before the scene
  // ends.
  if (clientServed == clientsAmount) PlayEndAnimationsAndSounds();
}

Template48Client* Template48::currentClient() const {
  // The index is tested because the list can be empty; a client that was destroyed gives null as
  // well.
  if (clientIndex < 0 || clientIndex >= static_cast<int>(clients.size())) return nullptr;
  return clients[clientIndex].get();
}

kiln::Routine Template48::NewClient() {
  if (clients.empty() && clientsAmount > 0) {
    kiln::Debug::Log("Template48::NewClient: the scene has no client; nobody comes");
    co_return;
  }
  // The number of the client being served, counted from 0. It starts at -1 so that the first pass
  // does not wait: clientServed is 0, an order starts and the number becomes 0. The loop then
  // idles until ClientExitFromScene raises clientServed to 1.
  int clientNumber = -1;
  while (clientServed != clientsAmount) {
    if (clientServed == clientNumber || state == STAT_COLLECTING_MONEY) {
      co_await kiln::NextFrame{};
      continue;
    }
    spawnedFoods.clear();
    StartCoroutine(NewOrder());
    ++clientNumber;
  }
}

kiln::Routine Template48::NewOrder() {
  // The index stays the same until the client has left, and currentClient relies on that. The same
  // client may be drawn again for the next order.
  clientIndex = kiln::Random::Range(0, static_cast<int>(clients.size()));
  kiln::Ref<Template48Client> client(currentClient());
  kiln::Ref<PlayObj> cp(client ? client->playObj.get() : nullptr);
  if (client) {
    client->gameObject()->SetActive(true);
    if (cp) {
      // A client that comes back may still have its leaving animation active.
      cp->StopSlotAnimation(PlayObj::END);
      cp->TriggerEvent(PlayObj::START);
    }
    // Only the renderer is switched off, so START can begin while the client is unseen. It is
    // shown at the end of the frame, which avoids a flash of its resting pose.
    SetVisible(client->gameObject(), false);
  }
  co_await kiln::EndOfFrame{};
  if (client) SetVisible(client->gameObject(), true);
  if (cp && cp->HasAnimationSlot(PlayObj::START)) co_await WaitForSlot(cp, PlayObj::START, "Template48::NewOrder");
  kiln::Ref<PlayObj> card = orderCard;
  if (card) {
    card->StopSlotAnimation(PlayObj::END);
    card->gameObject()->SetActive(true);
    SetVisible(card->gameObject(), false);
  }
  co_await kiln::EndOfFrame{};
  if (card) {
    SetVisible(card->gameObject(), true);
    // Each client has its own spot for the card; without a client the card stays where it is.
    kiln::Vector2 area = client ? client->orderCardArea : kiln::Vector2{card->m_position.x, card->m_position.y};
    Place(card.get(), {area.x, area.y, card->transform()->position().z});
    if (card->HasAnimationSlot(PlayObj::START)) {
      card->TriggerEvent(PlayObj::START);
      co_await WaitForSlot(card, PlayObj::START, "Template48::NewOrder");
    }
  }
  PlaceOrder();
}

void Template48::PlaceOrder() {
  orderFoods.clear();
  // The upper end of the range is exclusive, hence the + 1: a minimum of 2 and a maximum of 4 give
  // 2, 3 or 4 items.
  int n = kiln::Random::Range(minIngredientsAmount, maxIngredientsAmount + 1);
  if (menuFoods.empty()) n = 0;
  const bool byType = !bottomFoods.empty() && !topFoods.empty();
  for (int i = 0; i < n; ++i) {
    float offset = i == 0 ? 0 : orderFoodOffsetY;
    const std::vector<kiln::Ref<Template48Food>>* list = &menuFoods;
    if (byType) {
      // With four items the order is bottom, middle, middle, top. A single item is a bottom food,
      // because this case is tested first.
      if (i == 0) list = &bottomFoods;
      else if (i == n - 1) list = &topFoods;
      else list = midFoods.empty() ? &menuFoods : &midFoods;  // a scene without middle foods draws from all
    }
    RandomFood(i, offset, *list);
  }
  if (orderFoods.empty()) {
    kiln::Debug::Log("Template48::PlaceOrder: an order without items (no menu foods or an empty range)");
  }
  kiln::GameObject* holder = kiln::GameObject::Create("order_foods");
  cont.reset(holder);
  bool any = false;
  float left = 0, right = 0, low = 0, high = 0;
  for (const auto& f : orderFoods) {
    if (!f) continue;
    kiln::Vector3 p = f->transform()->position();
    kiln::Vector3 s = f->transform()->localScale();
    kiln::Vector2 size;
    if (auto* sr = f->GetComponent<kiln::SpriteRenderer>(); sr && sr->sprite) size = sr->sprite->size();
    float hw = size.x * 0.5f * s.x, hh = size.y * 0.5f * s.y;
    if (!any) {
      left = p.x - hw, right = p.x + hw, low = p.y - hh, high = p.y + hh;
      any = true;
    } else {
      left = std::min(left, p.x - hw), right = std::max(right, p.x + hw);
      low = std::min(low, p.y - hh), high = std::max(high, p.y + hh);
    }
  }
  // The holder goes to the middle of the box around all items before they are attached, so that
  // scaling it shrinks them around their common centre.
  holder->transform()->set_position({(left + right) / 2, (low + high) / 2, holder->transform()->position().z});
  for (const auto& f : orderFoods)
    if (f) f->transform()->SetParent(holder->transform(), true);
  float s = 1;
  if (orderCard) {
    kiln::Vector2 cs;
    if (auto* sr = orderCard->GetComponent<kiln::SpriteRenderer>(); sr && sr->sprite) cs = sr->sprite->size();
    kiln::Vector3 cscale = orderCard->transform()->localScale();
    float h = high - low, w = right - left;
    // The room on the card divided by the size of the stack, with one unit of height left free.
    // For a card of 5 by 6 and a stack of 4 by 8, a is 5 / 8 = 0.625 and b is 5 / 4 = 1.25, so the
    // scale is 0.625. An empty extent gives 1 and avoids a division by zero.
    float a = h > 0 ? std::fabs(cs.y * cscale.y - 1) / h : 1, b = w > 0 ? std::fabs(cs.x * cscale.x) / w : 1;
    s = std::min(a, b);
    if (s > 1 || s < 0) s = 1;
    // The stack is never enlarged and never shrunk below half, so a very tall order can reach past
    // the card.
    s = std::max(s, 0.5f);
  }
  holder->transform()->set_localScale({s, s, 1});
  // The first child of the card marks the spot for the foods; a card without children is used
  // itself. With no card the holder stays where it was built.
  kiln::Transform* anchor = orderCard ? (orderCard->transform()->GetChild(0) ? orderCard->transform()->GetChild(0)
                                                                              : orderCard->transform())
                                      : nullptr;
  if (anchor) {
    kiln::Vector3 a = anchor->position();
    holder->transform()->set_position({a.x, a.y, holder->transform()->position().z});
  }
  // The items keep the places their holder gave them.
  for (const auto& f : orderFoods) {
    if (!f) continue;
    f->m_position = f->transform()->position();
    f->m_scale = f->transform()->localScale();
  }
  // The argument is the new touchesEnabled value, so true unlocks the foods.
  DisableFoods(true);
  // Comes after the general unlock, which would otherwise cancel the locks it sets.
  FirstItemRule();
}

PlayObj* Template48::RandomFood(int i, float offsetY, const std::vector<kiln::Ref<Template48Food>>& list) {
  std::vector<Template48Food*> live;
  // Dead refs are left out before the draw, so every number drawn stands for an existing food.
  for (const auto& f : list)
    if (f) live.push_back(f.get());
  if (live.empty()) return nullptr;
  Template48Food* food = live[kiln::Random::Range(0, static_cast<int>(live.size()))];
  PlayObj* copy = food->SpawnFood();
  food->PlayOrderSound();
  if (!copy) return nullptr;
  orderFoods.emplace_back(copy);
  if (auto* sr = copy->GetComponent<kiln::SpriteRenderer>()) {
    if (food->spriteRenderer) sr->sprite = food->spriteRenderer->sprite;
    sr->sortingOrder = 2;
  }
  kiln::Vector3 p = copy->transform()->position();
  // Puts the lower edge of the item on the upper edge of the one before: an offset of 1.5 and an
  // areaMinY of -0.5 give y = 2. With an areaMaxY of 0.5 the next offset is 2.5. Decorations keep
  // the height they were spawned at.
  if (i != 0 && !food->decorateItem) p.y = offsetY - food->areaMinY;
  p.z = -0.1f * i;
  Place(copy, p);
  orderFoodOffsetY = p.y + food->areaMaxY;
  return copy;
}

void Template48::AddFoodToList(PlayObj* item, bool draggedDirectly) {
  if (!item) return;
  const Template48FoodCont* fc = ContOf(item);
  const bool bottom = fc && fc->foodType == Template48Food::BOTTOM_FOOD;
  const bool decoration = fc && fc->decorateItem;
  // A new bottom food, or any food when stacking is off, replaces the items of its own type. The
  // new item itself is spared in case it is already listed.
  if (bottom || !stacking) {
    const int type = fc ? fc->foodType : -1;
    for (auto it = spawnedFoods.begin(); it != spawnedFoods.end();) {
      PlayObj* p = it->get();
      const Template48FoodCont* c = ContOf(p);
      if (p && p != item && c && c->foodType == type) {
        kiln::Destroy(p->gameObject());
        it = spawnedFoods.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::erase_if(spawnedFoods, [](const kiln::Ref<PlayObj>& p) { return !p; });
  // Counted after the replacement, so an item that was just removed does not take up a place in
  // the stack.
  const size_t n = spawnedFoods.size();
  if (decoration || bottom || n == 0) {
    if (!foodCont) {
      kiln::GameObject* h = kiln::GameObject::Create("food_cont");
      kiln::Vector3 at = orderCard ? orderCard->transform()->position() : kiln::Vector3{};
      h->transform()->set_position(at);
      foodCont.reset(h);
    }
    if (bottom) {
      kiln::Vector3 p = item->transform()->position();
      Place(item, {p.x, p.y, 0});
    }
  }
  // World position is kept, so attaching the item does not move it.
  if (foodCont) item->transform()->SetParent(foodCont->transform(), true);
  if (auto* sr = item->GetComponent<kiln::SpriteRenderer>()) sr->sortingOrder = 2;
  if (!decoration && !bottom && n > 0) {
    PlayObj* top = spawnedFoods.back().get();
    kiln::Vector3 p = item->transform()->position();
    // Stacks on the last item: with that one at y 1, its areaMaxY 0.4 and the new areaMinY -0.3,
    // the result is 1.7. An item without a sprite renderer goes to 0.
    p.y = item->GetComponent<kiln::SpriteRenderer>() ? top->transform()->position().y + AreaMaxY(top) - AreaMinY(item) : 0;
    // The depth goes down by 0.1 per item: -0.4 with one item below, -0.5 with two.
    p.z = (-3.f - static_cast<float>(n)) / 10;
    Place(item, p);
  }
  // The bottom food goes to the front whenever it arrives, so index 0 lines up with index 0 of the
  // order, and back() remains the item to stack on.
  if (bottom) spawnedFoods.insert(spawnedFoods.begin(), kiln::Ref<PlayObj>(item));
  else spawnedFoods.emplace_back(item);
  draggedDirectlyToClient = draggedDirectly;
  // Lifts the lock of FirstItemRule now that an item has been served.
  DisableFoods(true);
}

kiln::Vector3 Template48::SpawnPosition(kiln::Transform* transf, kiln::GameObject* go) {
  kiln::Vector3 base = transf ? transf->position() : kiln::Vector3{};
  std::erase_if(spawnedFoods, [](const kiln::Ref<PlayObj>& p) { return !p; });
  // Without stacking, or on an empty plate, the food appears at the given transform itself.
  if (!stacking || spawnedFoods.empty()) return base;
  PlayObj* top = spawnedFoods.back().get();
  auto* sr = go ? go->GetComponent<kiln::SpriteRenderer>() : nullptr;
  if (sr) sr->sortingOrder = 2;
  const PlayObj* gp = go ? go->GetComponent<PlayObj>() : nullptr;
  kiln::Vector3 tp = top->transform()->position();
  // Without a sprite renderer the lower edge of the new item is not taken into account, and it is
  // placed by its centre.
  return {base.x, sr ? tp.y + AreaMaxY(top) - AreaMinY(gp) : tp.y + AreaMaxY(top), tp.z};
}

void Template48::RemoveLastFood() {
  std::erase_if(spawnedFoods, [](const kiln::Ref<PlayObj>& p) { return !p; });
  if (!spawnedFoods.empty()) {
    kiln::Destroy(spawnedFoods.back()->gameObject());
    spawnedFoods.pop_back();
  }
  // An empty plate starts over, so the rule about the first item applies again.
  if (spawnedFoods.empty()) FirstItemRule();
}

void Template48::RemoveFood(PlayObj* playObj) {
  // Only takes the item off the list; unlike RemoveLastFood it does not destroy the object.
  std::erase_if(spawnedFoods, [&](const kiln::Ref<PlayObj>& p) { return !p || p.get() == playObj; });
  if (spawnedFoods.empty()) FirstItemRule();
}

void Template48::FirstItemRule() {
  // Applies only without stacking and when the scene has a bottom food; otherwise the player could
  // be left with nothing to start with.
  if (!stacking && hasBottomFood && firstItemMustBeBottomFood) {
    DisableFoodsByType(Template48Food::MID_FOOD);
    DisableFoodsByType(Template48Food::TOP_FOOD);
  }
}

bool Template48::Touching(kiln::Collider2D* a, kiln::Collider2D* b) {
  if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) return false;
  if (kiln::Physics2D::IsTouching(a, b)) return true;
  // The fallback compares the bounding boxes in x and y and ignores z. Shared edges count, so 0 to
  // 2 touches 2 to 3. It is coarser than the physics test: round or rotated shapes can match while
  // only their boxes overlap.
  kiln::Bounds x = a->bounds(), y = b->bounds();
  kiln::Vector3 a0 = x.min(), a1 = x.max(), b0 = y.min(), b1 = y.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y;
}

// Tells whether the food was dropped on the clear button or the trash bin, and plays the drop
// sound if so. Removing the food is left to the caller.
bool Template48::ThrownAwayFood(kiln::Collider2D* collider) {
  auto drop = [this] {
    AudioPlayer::PlayAudioClip(onFoodDropSound.audioClip, audioSource.get(), onFoodDropSound.audioVoulme,
                               onFoodDropSound.soundEndCheck, false);
  };
  if (Touching(collider, btnClear.get())) {
    drop();
    return true;
  }
  if (trashBinCollider && Touching(collider, trashBinCollider.get())) {
    drop();
    ShowTrashBin(false);
    return true;
  }
  return false;
}

bool Template48::FoodDraggedDirectlyToClient(kiln::Collider2D* collider) {
  // Handing food straight to the client is only possible while the order has fewer than two items.
  if (orderFoods.size() >= 2) return false;
  Template48Client* c = currentClient();
  if (!c || !c->gameObject()->activeInHierarchy()) return false;
  for (kiln::Collider2D* own : c->GetComponents<kiln::Collider2D>())
    if (Touching(own, collider)) return true;
  return false;
}

void Template48::ShowTrashBin(bool show) {
  if (!trashBin) return;
  if (show) {
    trashBin->gameObject()->SetActive(true);
    trashBin->TriggerEvent(PlayObj::START);
  } else if (trashBin->HasAnimationSlot(PlayObj::END)) {
    // The object stays active here, because switching it off would cut the END animation short.
    trashBin->TriggerEvent(PlayObj::END);
  } else {
    trashBin->gameObject()->SetActive(false);
  }
}

void Template48::DisableFoods(bool enable) {
  for (const auto& f : menuFoods)
    if (f) f->touchesEnabled = enable;
}

void Template48::DisableFoodsByType(int type) {
  for (const auto& f : menuFoods)
    if (f && f->foodType == type) f->touchesEnabled = false;
}

void Template48::SetVisible(kiln::GameObject* go, bool visible) {
  if (!go) return;
  // Works on the renderer and not on the game object, so animations and routines of the object
  // keep running while it is hidden.
  if (auto* sr = go->GetComponent<kiln::SpriteRenderer>()) sr->set_enabled(visible);
  else if (auto* mr = go->GetComponent<kiln::MeshRenderer>()) mr->set_enabled(visible);
}

void Template48::GiveCoinsForFood() {
  const size_t o = orderFoods.size(), p = spawnedFoods.size();
  // A destroyed item counts as -1.
  auto img = [](const kiln::Ref<PlayObj>& r) { return r ? r->imgID : -1; };
  size_t m = 0;
  // With stacking the position counts as well: item i of the plate has to match item i of the
  // order. Without it, a match anywhere on the plate is enough.
  if (stacking) {
    for (size_t i = 0; i < std::min(o, p); ++i)
      if (img(orderFoods[i]) == img(spawnedFoods[i])) ++m;
  } else {
    for (const auto& of : orderFoods)
      if (std::any_of(spawnedFoods.begin(), spawnedFoods.end(), [&](const kiln::Ref<PlayObj>& s) { return img(s) == img(of); }))
        ++m;
  }
  Template48Client* client = currentClient();
  PlayObj* cp = client ? client->playObj.get() : nullptr;
  // For an order of four, four matches on a plate of four are perfect and three are good, while
  // two are wrong, since two is not more than half. Four matches on a plate of five are only good.
  if (o == p && m == o) {
    lastOutcome = PERFECT_ORDER;
    if (cp) cp->TriggerEvent(PlayObj::PERFECT);
    if (client) Template48Client::PlaySound(client->perfectSound);
    coinValue = giveCoins;
    expValue = giveExp;
    GiveCoins();
  } else if (static_cast<double>(m) > 0.5 * static_cast<double>(o) && m >= 1) {
    lastOutcome = GOOD_ORDER;
    if (cp) cp->TriggerEvent(PlayObj::CORRECT);
    if (client) Template48Client::PlaySound(client->goodSound);
    coinValue = giveCoins / 2;
    expValue = giveExp / 2;
    GiveCoins();
  } else {
    lastOutcome = WRONG_ORDER;
    if (cp) cp->TriggerEvent(PlayObj::WRONG);
    if (client) Template48Client::PlaySound(client->wrongSound);
  }
  // The order goes only after the comparison above; while orderFoods is empty, Update does not
  // judge again.
  DestroyOrder();
  StartCoroutine(ClientExitFromScene());
  DisableFoods(false);
}

void Template48::DestroyOrder() {
  if (cont) kiln::Destroy(cont.get());
  cont.reset(nullptr);
  for (const auto& f : orderFoods)
    if (f) kiln::Destroy(f->gameObject());
  orderFoods.clear();
}

void Template48::ConsumeFoods(bool animate) {
  for (const auto& f : spawnedFoods) {
    if (!f) continue;
    // Food handed straight to the client disappears at once, without the END animation.
    if (f->HasAnimationSlot(PlayObj::END) && animate && !draggedDirectlyToClient) StartCoroutine(FadeOutSpawnedFood(f));
    else kiln::Destroy(f->gameObject());
  }
  spawnedFoods.clear();
  for (Template48FoodCont* c : kiln::FindObjectsOfType<Template48FoodCont>()) c->set_enabled(false);
}

// The ref is held by value, because ConsumeFoods clears the list while this routine still waits.
// It is tested again after the waits, as the food may be destroyed meanwhile.
kiln::Routine Template48::FadeOutSpawnedFood(kiln::Ref<PlayObj> food) {
  co_await kiln::WaitForSeconds{0.5f};
  if (!food) co_return;
  food->TriggerEvent(PlayObj::END);
  if (food->HasAnimationSlot(PlayObj::END)) co_await WaitForSlot(food, PlayObj::END, "Template48::FadeOutSpawnedFood");
  if (food) kiln::Destroy(food->gameObject());
}

void Template48::Pay(kiln::Vector3 at) {
  if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinValue, at);
  if (LevelProgress* l = LevelProgress::instance()) l->AddExp(expValue, at);
}

void Template48::GiveCoins() {
  std::vector<Template48Money*> piles;
  for (const auto& m : moneyList)
    if (m) piles.push_back(m.get());
  // With no piles to tap, the reward is paid right away and the state does not change.
  if (piles.empty()) {
    Pay(moneyPosition);
    return;
  }
  piles.front()->GiveCoins();
  // A full reward brings out every pile, a halved one only the first: with giveCoins at 10, a good
  // order sets coinValue to 5 and the loop does not run.
  for (size_t i = 1; i < piles.size() && coinValue == giveCoins; ++i) piles[i]->GiveCoins();
  state = STAT_COLLECTING_MONEY;
}

void Template48::CollectCoins(Template48Money* pile) {
  if (pile && pile->payPending) {
    // Cleared before paying, so another tap on the same pile does not pay again.
    pile->payPending = false;
    Pay(moneyPosition);
  }
  if (state == STAT_COLLECTING_MONEY && IsMoneyCollected()) state = STAT_ENABLED;
}

bool Template48::IsMoneyCollected() const {
  // Inactive piles do not hold up the game, which matters because Awake switches them all off and
  // a good order may bring out just one.
  for (const auto& m : moneyList)
    if (m && !m->collected && m->gameObject()->activeInHierarchy()) return false;
  return true;
}

kiln::Routine Template48::ClientExitFromScene() {
  kiln::Ref<PlayObj> card = orderCard;
  if (card) {
    if (card->HasAnimationSlot(PlayObj::END)) {
      card->TriggerEvent(PlayObj::END);
      co_await WaitForSlot(card, PlayObj::END, "Template48::ClientExitFromScene");
    } else {
      card->gameObject()->SetActive(false);
    }
  }
  // Still the client of this order, since no new one is drawn before the counter below moves.
  kiln::Ref<Template48Client> client(currentClient());
  kiln::Ref<PlayObj> cp(client ? client->playObj.get() : nullptr);
  if (cp) {
    cp->TriggerEvent(PlayObj::END);
    if (cp->HasAnimationSlot(PlayObj::END)) co_await WaitForSlot(cp, PlayObj::END, "Template48::ClientExitFromScene");
  }
  if (cp) {
    // The reactions to the order are stopped before the client is switched off, so they do not
    // linger when it returns.
    cp->StopParticle(PlayObj::CORRECT);
    cp->StopParticle(PlayObj::WRONG);
    cp->StopParticle(PlayObj::PERFECT);
  }
  if (client) client->gameObject()->SetActive(false);
  else kiln::Debug::Log("Template48::ClientExitFromScene: the client is gone; counted as served");
  // Raised last, and also when the client is gone: NewClient waits for this number, and without it
  // no further client would come.
  ++clientServed;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template48)
