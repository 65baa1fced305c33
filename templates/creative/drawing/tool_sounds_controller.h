// ToolSoundsController: on a drag tool of a drawing or erasing scene, plays the tool's looping
// use sound and the use sounds of the layers it works on while it touches them, a hold sound
// while it is dragged, and stops them when it leaves the layers (a second later) or is let go.
// A draw layer's sound plays only for a tool that paints it (matching relation), an erase
// layer's for any tool. The layers register themselves (DrawLayer::drawLayers,
// EraseLayer::eraseLayers).
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/movable_tool.h"
#include "scene/zelk_sound.h"

namespace Vellum {

class ToolSoundsController : public kiln::MonoBehaviour,
                             public kiln::IBeginDragHandler,
                             public kiln::IEndDragHandler,
                             public kiln::IPhysicsCallbacks {
  KILN_COMPONENT(ToolSoundsController, kiln::MonoBehaviour)

 public:
  ZelkSound toolHoldSound;
  std::shared_ptr<kiln::AudioClip> useSound;
  kiln::Ref<kiln::AudioSource> audioSource;
  kiln::Ref<Tool> tool;
  kiln::Ref<kiln::BoxCollider2D> boxCollider;

  void Start() override;
  void OnBeginDrag(kiln::PointerEventData& e) override;
  void OnEndDrag(kiln::PointerEventData& e) override;
  void OnTriggerEnter2D(kiln::Collider2D* other) override;
  void OnTriggerExit2D(kiln::Collider2D* other) override;

  void PlayUseSound();
  void StopUseSound();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("toolHoldSound", &ToolSoundsController::toolHoldSound)
        .add("useSound", &ToolSoundsController::useSound)
        .add("audioSource", &ToolSoundsController::audioSource);
  }

 private:
  void PlayToolUseSound();
  bool Touches(kiln::BoxCollider2D* layerCollider) const;
};

}  // namespace Vellum
