// Template55Clickable: an object to find and tap in the find-and-tap scene; taps count only
// while it is active. Template55Indicator: the picture of what to find, marked when found.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/render/sprite.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class Template55;

class Template55Indicator : public kiln::MonoBehaviour {
  KILN_COMPONENT(Template55Indicator, kiln::MonoBehaviour)

 public:
  // Matched against Template55Clickable::objID; several indicators may carry the same id.
  std::string objectLink;
  std::shared_ptr<kiln::Sprite> clickedCorrectSprite;
  // Set by Clicked and not cleared again; in sequence mode the template passes over marked
  // indicators.
  bool isClicked = false;

  void Start() override;
  void Clicked();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("objectLink", &Template55Indicator::objectLink)
        .add("clickedCorrectSprite", &Template55Indicator::clickedCorrectSprite);
  }
};

class Template55Clickable : public kiln::MonoBehaviour, public kiln::IPointerClickHandler {
  KILN_COMPONENT(Template55Clickable, kiln::MonoBehaviour)

 public:
  // Empty: a tap marks no indicator, though it is still reported to the template.
  std::string objID;
  // activeSprite is shown on Activate, and also after a tap when there is no clickedSprite.
  std::shared_ptr<kiln::Sprite> activeSprite, clickedSprite;
  // Not a scene field: the template sets it, and clears it again when a tap is reported.
  bool isActive = false;
  bool bringItemOnTop = false;
  // Takes effect after the template has handled the tap; Activate switches the colliders on.
  bool disableCollidersOnClick = false;
  // Left out of the template's list, so the template does not open it and its taps do nothing.
  bool fake = false;
  kiln::Ref<Template55> template55;
  // May be given in the scene; it changes during play when one object answers several indicators.
  kiln::Ref<Template55Indicator> indicator;

  void Start() override;
  void OnPointerClick(kiln::PointerEventData& e) override;
  void Tapped();
  void Activate();
  void DisableColliders();
  void FindActiveIndicator();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("objID", &Template55Clickable::objID)
        .add("activeSprite", &Template55Clickable::activeSprite)
        .add("clickedSprite", &Template55Clickable::clickedSprite)
        .add("bringItemOnTop", &Template55Clickable::bringItemOnTop)
        .add("disableCollidersOnClick", &Template55Clickable::disableCollidersOnClick)
        .add("fake", &Template55Clickable::fake)
        .add("indicator", &Template55Clickable::indicator);
  }
};

}  // namespace Vellum
