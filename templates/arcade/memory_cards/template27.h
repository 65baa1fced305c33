// Template27: the memory-card scene. The cards are shuffled face down onto a square board;
// the player turns two at a time, a pair with the same front stays open and pays coins and
// experience, an unequal pair turns back after half a second. The last pair wins the scene.
#pragma once

#include <vector>

#include "engine/routine/routine.h"
#include "scene/template.h"

namespace Vellum {

class Template27Card;

class Template27 : public Template {
  KILN_COMPONENT(Template27, Template)

 public:
  static constexpr float GAME_BOUNDS_X = 2.6f;
  static constexpr float GAME_BOUNDS_Y = 2.6f;
  static constexpr float CARD_GAP = 0.1f;

  int rows = 0;
  int columns = 0;
  std::vector<kiln::Ref<Template27Card>> cards;  // still in play
  int giveCoins = 10;
  int giveExp = 10;
  float cardSize = 1;
  kiln::Ref<Template27Card> selectedCard;
  int cardsFlipped = 0;

  void Start() override;
  void Shuffle();
  void CheckCardSize();
  void PlaceCards();
  bool CanFlipCard();
  void CardFlippedBack();
  void CardSelected(Template27Card* card);
  kiln::Routine FlipBack(kiln::Ref<Template27Card> card);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("rows", &Template27::rows)
        .add("columns", &Template27::columns)
        .add("cards", &Template27::cards)
        .add("giveCoins", &Template27::giveCoins)
        .add("giveExp", &Template27::giveExp);
  }
};

}  // namespace Vellum
