// Template52: the hair salon, a free-play scene. Salon tools (Template52Tool) are dragged over
// the strands (Template52Layer): the comb turns them along its stroke, the dryer blows them
// away from itself, the shaper gives them another look, the resetter their first one back,
// and the scissors cut them through the slicing kit (the part farther from the root falls).
// Tools may be locked behind coins or an ad; unlocks are saved per scene. The scene sets no
// goal: its buttons and links lead on.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "scene/template.h"

namespace Vellum {

class Template52Layer;
class Template52Tool;

class Template52 : public Template {
  KILN_COMPONENT(Template52, Template)

 public:
  std::vector<kiln::Ref<Template52Tool>> tools;
  std::vector<kiln::Ref<Template52Layer>> hair;
  kiln::Ref<kiln::AudioSource> audioSource;
  float scissors_force = 10;
  bool show_cut_trail = true;
  std::vector<int> unlockedDraggablesList;

  void Start() override;
  Template52Tool* FindTool(const kiln::Transform* t) const;
  // The average position of the strands that still exist; none when no strand is left.
  std::optional<kiln::Vector2> GetHairCenter() const;
  void PlaySound(const std::shared_ptr<kiln::AudioClip>& clip);
  void StopSound();
  std::string PurchasedDraggablesKey() const { return "Scene_id_" + sceneID + "_Purchased_Draggables"; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("tools", &Template52::tools).add("scissors_force", &Template52::scissors_force).add("show_cut_trail", &Template52::show_cut_trail);
  }
};

}  // namespace Vellum
