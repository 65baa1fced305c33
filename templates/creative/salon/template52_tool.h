// Template52Tool: a salon tool, dragged over the strands. Each kind adds its action to
// ToolMethods, which a strand runs while the tool touches it and the pointer is held; the base
// action plays the tool's sound. A tool may be locked behind coins or an ad; once its lock is
// bought, the unlock is saved for the scene (unless the lock is consumable).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "effects/particles_controller.h"
#include "engine/audio/audio_clip.h"
#include "scene/movable_tool.h"

namespace Vellum {

class Template52;
class Template52Layer;

class Template52Tool : public MovableTool, public kiln::IPointerUpHandler, public kiln::IPointerExitHandler {
  KILN_COMPONENT(Template52Tool, MovableTool)

 public:
  enum GameState : int32_t { ENABLED = 0, DISABLED = 1 };
  using Action = std::function<void(Template52Layer*)>;

  int32_t state = ENABLED;
  kiln::Ref<Template52> template52;
  kiln::Ref<Quorvik::Particles::ParticlesController> particles;
  std::shared_ptr<kiln::AudioClip> sound_action, tool_sound;
  std::vector<Action> ToolMethods;
  kiln::Ref<ToolLock> draggableLock;

  void Start() override;
  void OnBeginDrag(kiln::PointerEventData& e) override;
  void OnDrag(kiln::PointerEventData& e) override;
  void OnEndDrag(kiln::PointerEventData& e) override;
  void OnPointerUp(kiln::PointerEventData& e) override;
  void OnPointerExit(kiln::PointerEventData& e) override;
  void Update() override;
  void PlayActionSound();
  void SavePurchases();
  bool LockActive() const;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("template52", &Template52Tool::template52)
        .add("particles", &Template52Tool::particles)
        .add("sound_action", &Template52Tool::sound_action)
        .add("tool_sound", &Template52Tool::tool_sound);
  }
};

}  // namespace Vellum
