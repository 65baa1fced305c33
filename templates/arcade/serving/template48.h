// Template48: the serving scene. Clients come one at a time with an order card holding a random
// stack of foods; the player builds the same stack on the plate from the menu foods. A full
// plate is judged perfect, good or wrong; a paid order shows money piles to tap (or pays at
// once without piles). The scene ends when clientsAmount clients have been served.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "scene/template.h"
#include "scene/zelk_sound.h"

namespace kiln {
class AudioSource;
class BoxCollider2D;
class Collider2D;
class Transform;
}  // namespace kiln

namespace Vellum {

class Template48Client;
class Template48Food;
class Template48Money;

class Template48 : public Template {
  KILN_COMPONENT(Template48, Template)

 public:
  static constexpr int STAT_COLLECTING_MONEY = 100;
  static constexpr int PERFECT_ORDER = 0, GOOD_ORDER = 1, WRONG_ORDER = 2;

  ZelkSound onFoodDropSound;
  int giveCoins = 0, giveExp = 0;
  int minIngredientsAmount = 1, maxIngredientsAmount = 1;
  int clientsAmount = 1;
  bool stacking = false;
  bool firstItemMustBeBottomFood = false;
  kiln::Ref<PlayObj> trashBin;
  kiln::Ref<kiln::BoxCollider2D> trashBinCollider;
  std::vector<kiln::Ref<Template48Money>> moneyList;
  kiln::Ref<PlayObj> orderCard;
  bool autocomplete = true;

  std::vector<kiln::Ref<Template48Food>> menuFoods, bottomFoods, midFoods, topFoods;
  bool hasBottomFood = false;
  std::vector<kiln::Ref<Template48Client>> clients;
  int clientIndex = 0;
  int clientServed = 0;
  std::vector<kiln::Ref<PlayObj>> orderFoods;
  kiln::Ref<kiln::GameObject> cont;
  float orderFoodOffsetY = 0;
  std::vector<kiln::Ref<PlayObj>> spawnedFoods;
  kiln::Ref<kiln::GameObject> foodCont;
  bool draggedDirectlyToClient = false;
  int coinValue = 0, expValue = 0;
  kiln::Vector3 moneyPosition;
  kiln::Ref<kiln::BoxCollider2D> btnClear;
  kiln::Ref<kiln::AudioSource> audioSource;
  int lastOutcome = -1;  // the last judged order (PERFECT_ORDER ..), -1 before the first

  void Awake() override;
  void Start() override;
  void Update() override;

  // Called by the foods.
  void AddFoodToList(PlayObj* playObj, bool draggedDirectly);
  kiln::Vector3 SpawnPosition(kiln::Transform* transf, kiln::GameObject* go);
  bool ThrownAwayFood(kiln::Collider2D* collider);
  bool FoodDraggedDirectlyToClient(kiln::Collider2D* collider);
  void RemoveFood(PlayObj* playObj);
  void ShowTrashBin(bool show);
  void DisableFoods(bool enable);
  void DisableFoodsByType(int type);
  // An order is on the card (the plate may take foods).
  bool OrderActive() const { return !orderFoods.empty(); }

  void RemoveLastFood();
  void PlaceOrder();
  PlayObj* RandomFood(int i, float offsetY, const std::vector<kiln::Ref<Template48Food>>& list);
  void GiveCoinsForFood();
  void ConsumeFoods(bool animate);
  void DestroyOrder();
  void GiveCoins();
  void CollectCoins(Template48Money* pile);
  bool IsMoneyCollected() const;
  Template48Client* currentClient() const;
  // Two colliders overlap: in contact after the last physics step, or (two static colliders,
  // which the physics step never pairs) their world boxes overlap in x and y.
  static bool Touching(kiln::Collider2D* a, kiln::Collider2D* b);
  static void SetVisible(kiln::GameObject* go, bool visible);

  kiln::Routine NewClient();
  kiln::Routine NewOrder();
  kiln::Routine ClientExitFromScene();
  kiln::Routine FadeOutSpawnedFood(kiln::Ref<PlayObj> food);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("onFoodDropSound", &Template48::onFoodDropSound)
        .add("giveCoins", &Template48::giveCoins)
        .add("giveExp", &Template48::giveExp)
        .add("minIngredientsAmount", &Template48::minIngredientsAmount)
        .add("maxIngredientsAmount", &Template48::maxIngredientsAmount)
        .add("clientsAmount", &Template48::clientsAmount)
        .add("stacking", &Template48::stacking)
        .add("firstItemMustBeBottomFood", &Template48::firstItemMustBeBottomFood)
        .add("trashBin", &Template48::trashBin)
        .add("trashBinCollider", &Template48::trashBinCollider)
        .add("moneyList", &Template48::moneyList)
        .add("orderCard", &Template48::orderCard);
  }

 private:
  void FirstItemRule();
  void Pay(kiln::Vector3 at);
};

}  // namespace Vellum
