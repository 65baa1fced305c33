#pragma once
// The parental gate: before a grown-ups button's action runs, a panel asks for the sum of two
// small numbers and offers several numbers to tap. ParentalGateButtonLock sits on the guarded
// button: its click opens its gate, and it holds the actions run on the right answer, on a
// wrong one and on closing. The gate wires its answer buttons and its close button ("btn_close"
// among its children unless set) to itself when it wakes.
#include <string>
#include <vector>

#include "engine/core/object_context.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace Quorvik {

class ParentalGate;

class ParentalGateButtonLock : public kiln::MonoBehaviour, public kiln::IPointerClickHandler {
  KILN_COMPONENT(ParentalGateButtonLock, kiln::MonoBehaviour)

 public:
  kiln::UIEvent<> onCorrectAnswer, onWrongAnswer, onClose;
  kiln::Ref<ParentalGate> gate;  // the gate this button opens; the scene's first gate when unset

  // A click on the button (or on the object's collider) opens the gate.
  void OnPointerClick(kiln::PointerEventData& e) override;
  void Open();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("gate", &ParentalGateButtonLock::gate);
  }
};

class ParentalGate : public kiln::MonoBehaviour {
  KILN_COMPONENT(ParentalGate, kiln::MonoBehaviour)

 public:
  static constexpr const char* CLOSE_BUTTON_NAME = "btn_close";

  bool parentalGateOn = true;
  std::string questionText = "What is";
  kiln::Ref<kiln::Text> questionObj;
  kiln::Ref<kiln::GameObject> childrenObj;
  std::vector<kiln::Ref<kiln::Button>> answersObj;
  kiln::Ref<kiln::Button> closeButton;
  int min = 1;
  int max = 9;
  float smoothTime = 0.1f;

  kiln::Ref<ParentalGateButtonLock> lockObj;
  std::vector<int32_t> answers;
  int val1 = 0, val2 = 0, result = 0;
  float scale = 0, velocity = 0;

  void Show(ParentalGateButtonLock* lock);
  void SubmitAnswer(kiln::Button* button);
  void Close();
  void Hide();
  void CorrectAnswer();
  void WrongAnswer();
  void GenerateQuestion();
  void AssignAnswerValues();
  void GenerateAnswerValues();
  int GetWrongInt();
  void ResetScale();

  // The operands are drawn from min to this - 1: max, or min + 1 when max <= min.
  int operandEnd() const { return max > min ? max : min + 1; }
  // How many distinct sums the operands give.
  int distinctSums() const { return 2 * (operandEnd() - min) - 1; }
  bool isShowing() const { return childrenObj && childrenObj->activeSelf(); }

  void Awake() override;
  void Start() override;
  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("parentalGateOn", &ParentalGate::parentalGateOn)
        .add("questionText", &ParentalGate::questionText)
        .add("questionObj", &ParentalGate::questionObj)
        .add("childrenObj", &ParentalGate::childrenObj)
        .add("answersObj", &ParentalGate::answersObj)
        .add("closeButton", &ParentalGate::closeButton)
        .add("min", &ParentalGate::min)
        .add("max", &ParentalGate::max)
        .add("smoothTime", &ParentalGate::smoothTime);
  }

 private:
  static kiln::Text* TextOf(kiln::Button* button);
  void SetScale(float s);
  bool wired_ = false;
};

}  // namespace Quorvik
