#pragma once
// How the kit root reaches the advertising subsystem without the core linking it: the ad module
// installs its hub and its ads-per-minute tracker here when it is loaded. With no ad module the
// root runs without ads (every hook empty, the hub's state reads 0).
#include <functional>

namespace Quorvik {

struct KitAdHooks {
  std::function<void()> hub_init;
  std::function<void()> hub_update;
  std::function<void(bool)> hub_pause;
  std::function<int()> hub_state;
  std::function<void()> tracker_init;
  std::function<void()> tracker_update;
  std::function<void()> tracker_save;

  static KitAdHooks& Get();  // one instance in quorvik_core
};

}  // namespace Quorvik
