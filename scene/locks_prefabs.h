// LocksPrefabs: the badge templates of the locks on items made at run time, read from the
// packed resource "LocksPrefabs" ("resources/LocksPrefabs.json" under the data folder). Each
// badge names an object file that is loaded once as a prefab and copied for every badge:
//   {"type": "LocksPrefabs", "adLock": "resources/prefabs/locks/ad_lock.json",
//    "coinsLock": "...", "consumableCoinsLock": "...", "levelLock": "..."}
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/data/field_io.h"

namespace Vellum {

class LocksPrefabs {
 public:
  static constexpr const char* RESOURCE = "LocksPrefabs";

  std::string adLock, coinsLock, consumableCoinsLock, levelLock;  // object files under the data folder
  std::string coinsTextFont;                                       // carried, not used

  // The prefab root of a badge, or nullptr (a badge without a file, or a file that does not load).
  kiln::GameObject* AdLock() const { return Prefab(adLock); }
  kiln::GameObject* CoinsLock() const { return Prefab(coinsLock); }
  kiln::GameObject* ConsumableCoinsLock() const { return Prefab(consumableCoinsLock); }
  kiln::GameObject* LevelLock() const { return Prefab(levelLock); }

  // The asset, read on every call (it is small); nullptr with one log line when the resource
  // is missing or is not such an asset.
  static std::shared_ptr<LocksPrefabs> Load();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("adLock", &LocksPrefabs::adLock)
        .add("coinsLock", &LocksPrefabs::coinsLock)
        .add("consumableCoinsLock", &LocksPrefabs::consumableCoinsLock)
        .add("levelLock", &LocksPrefabs::levelLock)
        .add("coinsTextFont", &LocksPrefabs::coinsTextFont);
  }

 private:
  static kiln::GameObject* Prefab(const std::string& path);
};

}  // namespace Vellum
