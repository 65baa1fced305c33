/*
 * Holds the shared hook table, built on the first Get().
 */
#include "core/kit_ad_hooks.h"

namespace Quorvik {

KitAdHooks& KitAdHooks::Get() {
  static KitAdHooks hooks;
  return hooks;
}

}  // namespace Quorvik
