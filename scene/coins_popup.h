// CoinsPopup and NoVideoWarning: what the locks ask of the get-coins popup and of the warning
// popup (both in the progression module). Each finds the scene's popup by its interface.
#pragma once

#include "engine/core/world.h"

namespace Vellum {

class CoinsPopup {
 public:
  virtual ~CoinsPopup() = default;
  // Plays "get_coins_show", shows the watch-ad button and marks the popup open.
  virtual void Show() = 0;
  virtual bool IsShown() const = 0;

  static CoinsPopup* Find() { return kiln::FindObjectOfType<CoinsPopup>(); }
};

class NoVideoWarning {
 public:
  virtual ~NoVideoWarning() = default;
  virtual void ShowWarning(bool show) = 0;

  // The scene's warning popup shows "no video available", when the scene has one.
  static void Raise() {
    if (NoVideoWarning* w = kiln::FindObjectOfType<NoVideoWarning>()) w->ShowWarning(true);
  }
};

}  // namespace Vellum
