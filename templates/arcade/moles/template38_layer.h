// Template38Layer: one pop-up object of the mole scene. It waits hidden below its place, rises
// along its up axis on a speed curve, stays and sinks back; a tap sends it down fast.
#pragma once

#include <memory>

#include "engine/anim/animation_curve.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/routine.h"

namespace kiln {
class Collider2D;
class MeshRenderer;
class SpriteRenderer;
}  // namespace kiln

namespace Vellum {

class PlayObj;
class Template38;

class Template38Layer : public kiln::MonoBehaviour, public kiln::IPointerDownHandler {
  KILN_COMPONENT(Template38Layer, kiln::MonoBehaviour)

 public:
  kiln::Ref<Template38> template38;
  kiln::Ref<PlayObj> playObj;
  std::shared_ptr<kiln::AudioClip> correct_sound, wrong_sound;
  float movementDistance = 1;
  // Moves per second, not distance: 2 makes the rise last half a second.
  float movementSpeed = 1;
  // Replaces movementSpeed for the sink after a tap; the next raise restores it.
  float tapped_speed = 5;
  kiln::AnimationCurve speedCurve;  // no keys: linear
  // Seconds the object stays up; Template38's field of the same name is the pause between raises.
  float display_time = 1;
  // True: the renderers are switched on and off. False: the START and END animations of PlayObj
  // are played.
  bool customShowingUpMethod = false;
  kiln::Ref<kiln::MeshRenderer> mesh;
  kiln::Ref<kiln::SpriteRenderer> sprite;
  // Off while the object is hidden, so that it takes no taps there.
  kiln::Ref<kiln::Collider2D> collider;
  // Paid on each counted tap, whatever the subtype of the object.
  int coinsValue = 1, expValue = 1;

  kiln::Vector3 finalPosition, initialPosition;
  float currentSpeed = 1;
  // Share of the current move already done, 0 to 1; must be 0 when a move starts.
  float mole_time_mark = 0;
  // Already true once ShowUp is called, before anything is seen; the template raises only objects
  // where it is false.
  bool visible = false;
  // Holds from a tap until the next raise.
  bool clicked = false;

  void Start() override;
  void Init();
  void ShowUp();
  void SetVisible(bool on);
  void PlayStartEndAnimation(bool start);
  bool IsVisible() const { return visible; }
  void GiveCoins();
  void OnPointerDown(kiln::PointerEventData& e) override;
  // Hides the object the way it shows up.
  void Hide();
  kiln::Routine ShowingUpRoutine();
  kiln::Routine LerpPosition(kiln::Vector3 start, kiln::Vector3 end, bool hideAtEnd);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("template38", &Template38Layer::template38)
        .add("playObj", &Template38Layer::playObj)
        .add("correct_sound", &Template38Layer::correct_sound)
        .add("wrong_sound", &Template38Layer::wrong_sound)
        .add("movementDistance", &Template38Layer::movementDistance)
        .add("movementSpeed", &Template38Layer::movementSpeed)
        .add("tapped_speed", &Template38Layer::tapped_speed)
        .add("speedCurve", &Template38Layer::speedCurve)
        .add("display_time", &Template38Layer::display_time)
        .add("customShowingUpMethod", &Template38Layer::customShowingUpMethod)
        .add("mesh", &Template38Layer::mesh)
        .add("sprite", &Template38Layer::sprite)
        .add("collider", &Template38Layer::collider)
        .add("coinsValue", &Template38Layer::coinsValue)
        .add("expValue", &Template38Layer::expValue);
  }

 private:
  void PlaceAt(kiln::Vector3 p);
  // show_ is the whole rise, stay and sink; sink_ is the one after a tap. Both are stopped before
  // either starts anew.
  kiln::CoroutineHandle show_, sink_;
  bool initialized_ = false;
};

}  // namespace Vellum
