/*
 * Lays out the memory board and judges the turned cards. Start drops lost references first because
 * sizing and placing use the cards unchecked. In play a card asks CanFlipCard before it turns and
 * calls CardSelected once its front is up; cardsFlipped counts the turns taken and selectedCard
 * holds the first card of the pair. A match clears both at once, a mismatch winds them back
 * through FlipBack.
 */
#include "templates/arcade/memory_cards/template27.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "scene/play_obj.h"
#include "templates/arcade/memory_cards/template27_card.h"

namespace Vellum {

namespace {
void PlayAtCamera(const ZelkSound& s) {
  if (!s.hasClip()) return;
  kiln::Camera* cam = kiln::Camera::main();
  kiln::AudioSource::PlayClipAtPoint(s.audioClip, cam ? cam->transform()->position() : kiln::Vector3{}, s.audioVoulme);
}
}  // namespace

void Template27::Start() {
  Template::Start();
  std::erase_if(cards, [](const kiln::Ref<Template27Card>& c) { return !c; });  // a lost reference plays no part
  Shuffle();
  CheckCardSize();
  PlaceCards();
}

void Template27::Shuffle() {
  const int n = static_cast<int>(cards.size());
  for (int i = 0; i < n; ++i) std::swap(cards[i], cards[kiln::Random::Range(0, n)]);
}

// Measures the first card for all and fits its longer side, gap included, into the 5.2 wide board.
// Example: 4 columns, sprite 1.5 by 1, scale 1: (0.1 + 1.5) * 4 - 5.2 = 1.2 too much, 0.3 a card,
// 0.3 / 1.5 = 0.2, so cardSize becomes 0.8.
void Template27::CheckCardSize() {
  if (cards.empty()) return;
  Template27Card* first = cards.front().get();
  float s = first->transform()->localScale().x;
  cardSize = s;
  if (!first->front) return;
  kiln::Vector2 size = first->front->size();
  const bool alongColumns = size.x > size.y;
  const int n = alongColumns ? columns : rows;
  const float d = alongColumns ? size.x : size.y;
  if (n <= 0 || d <= 0) return;
  float excess = (CARD_GAP + d * s) * n - 2 * GAME_BOUNDS_X;
  if (excess <= 0) return;  // cards are never enlarged
  cardSize = s - (excess / n) / d;
}

void Template27::PlaceCards() {
  if (rows <= 0 || columns <= 0) return;
  const float cw = 2 * GAME_BOUNDS_X / columns, rh = 2 * GAME_BOUNDS_Y / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      size_t i = static_cast<size_t>(c + r * columns);
      if (i >= cards.size()) return;  // the cards ran out
      Template27Card* card = cards[i].get();
      kiln::Transform* t = card->transform();
      kiln::Vector3 scale{cardSize, cardSize, 1};
      // Cell centres, row by row from the top left: 4 columns are 1.3 wide each, so x runs -1.95,
      // -0.65, 0.65, 1.95.
      kiln::Vector3 pos{-GAME_BOUNDS_X + cw / 2 + cw * c, GAME_BOUNDS_Y - rh / 2 - rh * r, t->position().z};
      // The card's own Start may not have filled playObj yet, hence the lookup.
      if (PlayObj* p = card->playObj ? card->playObj.get() : card->GetComponent<PlayObj>()) {
        p->m_scale = scale;
        p->m_position = pos;
      }
      t->set_localScale(scale);
      t->set_position(pos);
    }
}

// Not a plain query: a true answer takes one of the two turns, so call it only when the card will
// really turn.
bool Template27::CanFlipCard() {
  if (cardsFlipped > 1) return false;
  ++cardsFlipped;
  return true;
}

void Template27::CardFlippedBack() { --cardsFlipped; }

void Template27::CardSelected(Template27Card* card) {
  if (!selectedCard) {
    selectedCard.reset(card);
    return;
  }
  Template27Card* first = selectedCard.get();
  if (kiln::Sprite::SameAsset(first->front.get(), card->front.get())) {
    PlayAtCamera(card->correctSound);
    std::erase_if(cards, [&](const kiln::Ref<Template27Card>& c) { return !c || c.get() == first || c.get() == card; });
    first->foundCorrect();
    card->foundCorrect();
    selectedCard.reset(nullptr);
    cardsFlipped = 0;
    if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(giveCoins, {});
    if (LevelProgress* l = LevelProgress::instance()) l->AddExp(giveExp, {});
    if (cards.empty()) PlayEndAnimationsAndSounds();
  } else {
    // Both turns stay taken and selectedCard stays set during the wait, so a third card cannot be
    // opened.
    PlayAtCamera(card->wrongSound);
    StartCoroutine(FlipBack(kiln::Ref<Template27Card>(card)));
  }
}

kiln::Routine Template27::FlipBack(kiln::Ref<Template27Card> card) {
  co_await kiln::WaitForSeconds{0.5f};
  if (card) card->FlipCardBack();
  if (selectedCard) selectedCard->FlipCardBack();
  selectedCard.reset(nullptr);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template27)
