// SkeletalSmartController: dresses a skeleton with the player's saved creation pictures by
// giving named slots a copy of their attachment that draws the picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/render/sprite.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class SkeletalSmartController : public kiln::MonoBehaviour {
  KILN_COMPONENT(SkeletalSmartController, kiln::MonoBehaviour)

 public:
  struct SmartController {
    std::string slot;     // slot name
    std::string smartID;  // id of a saved creation picture; white space is ignored
    template <class T>
    static void Fields(kiln::FieldTable<T>& t) {
      t.add("slot", &SmartController::slot).add("smartID", &SmartController::smartID);
    }
  };
  std::vector<SmartController> smartSlots;

  // The saved picture "smart/smartObj_<id>.png" of the data folder as a sprite; null when
  // missing, unreadable or a single row.
  static std::shared_ptr<kiln::Sprite> LoadSmartTexture(const std::string& smartID);
  // The slot's attachment, copied to draw the sprite, replaces it in this skeleton's own copy
  // of the "default" skin (other skeletons of the same data keep theirs); the slots go back to
  // their setup pose and the skeleton is posed at once. An unknown slot is logged.
  void ApplySlotSprite(const std::string& slotName, std::shared_ptr<kiln::Sprite> sprite);

  void Start() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("smartSlots", &SkeletalSmartController::smartSlots);
  }

 private:
  std::shared_ptr<kiln::Skin> ownSkin_;
};

}  // namespace Vellum
