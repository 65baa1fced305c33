/*
 * Runs the rules of the tap scene: it collects the clickables and indicators, opens clickables for
 * tapping and decides after a reported tap whether to go on or win. In sequence mode control
 * circles from FindNextActive through Activate and the clickable's Tapped to Clicked and back. The
 * scene is won once the clickables list is empty or no clickable answers the next indicator.
 */
#include "templates/arcade/click_in_order/template55.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "scene/bars_container.h"
#include "scene/game_manager.h"
#include "templates/arcade/click_in_order/template55_clickable.h"

namespace Vellum {

void Template55::Awake() {
  Template::Awake();
  Timer* t = kiln::FindObjectOfType<Timer>(true);
  if (timer != 0) {
    if (GameManager* gm = GameManager::instance()) gm->timerEnabled = true;
    if (auto* bars = kiln::FindObjectOfType<BarsContainer>()) bars->Init();
    timerObj.reset(t);
    if (t) t->AddTime(static_cast<float>(timer));
  } else if (t) {
    t->transform()->set_position({0, 25, 0});  // out of view
  }
}

void Template55::Start() {
  Template::Start();
  for (Template55Clickable* c : kiln::FindObjectsOfType<Template55Clickable>())
    if (!c->fake) clickables.emplace_back(c);
  for (Template55Indicator* i : kiln::FindObjectsOfType<Template55Indicator>()) indicators.emplace_back(i);
  if (mustClickInSequence) {
    FindNextActive();
  } else {
    // Only the flag is set here; the sprite, animation and colliders of Activate belong to
    // sequence mode.
    for (const auto& c : clickables) c->isActive = true;
  }
}

// Takes the unmarked indicator with the greatest z; on a tie the earlier one in the list stays.
// With z values 1, 3 and 2 the order is 3, 2, 1.
void Template55::FindNextActive() {
  Template55Indicator* best = nullptr;
  for (const auto& i : indicators)
    if (i && !i->isClicked && (!best || i->transform()->position().z > best->transform()->position().z))
      best = i.get();
  if (best) activeIndicator.reset(best);
  Template55Clickable* next = FindClickable(activeIndicator.get());
  active.reset(next);
  if (next) next->Activate();
  else Win();
}

Template55Clickable* Template55::FindClickable(Template55Indicator* indicator) {
  if (!indicator) return nullptr;
  for (const auto& c : clickables)
    if (c && c->objID == indicator->objectLink) {
      c->indicator.reset(indicator);
      return c.get();
    }
  return nullptr;
}

void Template55::Clicked(Template55Clickable* clickable) {
  clickable->isActive = false;
  auto leave = [&] {
    std::erase_if(clickables, [&](const kiln::Ref<Template55Clickable>& r) { return !r || r.get() == clickable; });
  };
  // Without a sequence one tap is enough. In sequence a clickable stays while Tapped could link it
  // to another open indicator: with two indicators of one id it leaves at the second tap.
  if (!mustClickInSequence) leave();
  else if (!clickable->indicator || clickable->indicator->isClicked) leave();
  if (clickables.empty()) Win();
  else if (mustClickInSequence) FindNextActive();
}

void Template55::Win() {
  if (GameManager* gm = GameManager::instance()) gm->timerEnabled = false;
  if (Timer* t = timerObj.get()) kiln::Destroy(t->gameObject());
  timerObj.reset(nullptr);
  PlayEndAnimationsAndSounds();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template55)
