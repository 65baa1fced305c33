/*
 * Puts a sum question between a click on a guarded button and that button's action. Open finds a
 * gate and passes its lock to Show, which remembers it, opens the panel and draws a question. A
 * tap goes through SubmitAnswer to the lock's right or wrong event, and the panel is then hidden.
 * A gate remembers one lock at a time, so the latest Show decides whose events run.
 */
#include "core/parental_gate.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"

namespace Quorvik {

void ParentalGateButtonLock::OnPointerClick(kiln::PointerEventData&) { Open(); }

void ParentalGateButtonLock::Open() {
  ParentalGate* g = gate.get();
  if (!g) {
    g = kiln::FindObjectOfType<ParentalGate>(true);
    // The gate found is stored, so later clicks need no search.
    gate.reset(g);
  }
  if (!g) {
    kiln::Debug::LogWarning("ParentalGateButtonLock: no parental gate in the scene; " + gameObject()->name + " stays locked");
    return;
  }
  g->Show(this);
}

void ParentalGate::Awake() {
  // A second run would add the listeners again, and one tap would then submit its answer twice.
  if (wired_) return;
  wired_ = true;
  for (const kiln::Ref<kiln::Button>& b : answersObj) {
    kiln::Button* button = b.get();
    if (!button) continue;
    kiln::Ref<kiln::Button> ref = b;
    button->onClick.AddListener([this, ref] {
      if (ref) SubmitAnswer(ref.get());
    });
  }
  if (!closeButton) {
    for (kiln::Button* b : GetComponentsInChildren<kiln::Button>(true))
      if (b->gameObject()->name == CLOSE_BUTTON_NAME) {
        closeButton.reset(b);
        break;
      }
  }
  if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
}

void ParentalGate::Start() { Hide(); }

void ParentalGate::Show(ParentalGateButtonLock* lock) {
  // Stored before the switch is tested, because CorrectAnswer invokes the event of this lock even
  // when no question is asked.
  lockObj.reset(lock);
  if (!parentalGateOn) {
    CorrectAnswer();
    return;
  }
  ResetScale();
  if (childrenObj) childrenObj->SetActive(true);
  GenerateQuestion();
}

void ParentalGate::GenerateQuestion() {
  // The upper bound is exclusive: with min 1 and max 9 each operand is 1 to 8, and the sum 2 to
  // 16.
  val1 = kiln::Random::Range(min, operandEnd());
  val2 = kiln::Random::Range(min, operandEnd());
  result = val1 + val2;
  if (questionObj) questionObj->text = questionText + " " + std::to_string(val1) + " + " + std::to_string(val2) + " = ?";
  AssignAnswerValues();
}

void ParentalGate::AssignAnswerValues() {
  GenerateAnswerValues();
  for (size_t i = 0; i < answersObj.size() && i < answers.size(); ++i)
    if (kiln::Text* text = TextOf(answersObj[i].get())) text->text = std::to_string(answers[i]);
}

void ParentalGate::GenerateAnswerValues() {
  // The right sum goes in first so that GetWrongInt can avoid it. Sorting then places it by size:
  // 9 with wrong sums 12 and 4 is shown as 4, 9, 12.
  answers.assign(1, result);
  for (size_t i = 1; i < answersObj.size(); ++i) answers.push_back(GetWrongInt());
  std::sort(answers.begin(), answers.end());
}

int ParentalGate::GetWrongInt() {
  // Too few distinct sums for the buttons: a redraw could never end, so the next number above
  // the largest answer so far stands in.
  if (distinctSums() < static_cast<int>(answersObj.size())) {
    // With min 1 and max 2 the only sum is 2, so three buttons get 2, 3 and 4.
    int largest = answers.empty() ? result : *std::max_element(answers.begin(), answers.end());
    return std::max(largest, result) + 1;
  }
  // This ends because there are at least as many distinct sums as buttons, and fewer answers than
  // buttons are taken so far.
  for (;;) {
    int sum = kiln::Random::Range(min, operandEnd()) + kiln::Random::Range(min, operandEnd());
    if (sum != result && std::find(answers.begin(), answers.end(), sum) == answers.end()) return sum;
  }
}

kiln::Text* ParentalGate::TextOf(kiln::Button* button) {
  return button ? button->GetComponentInChildren<kiln::Text>(true) : nullptr;
}

void ParentalGate::SubmitAnswer(kiln::Button* button) {
  kiln::Text* text = TextOf(button);
  // The label is compared, not the button's position; a button without a text counts as wrong.
  if (text && text->text == std::to_string(result)) CorrectAnswer();
  else WrongAnswer();
}

void ParentalGate::CorrectAnswer() {
  if (lockObj) lockObj->onCorrectAnswer.Invoke();
  Hide();
}

void ParentalGate::WrongAnswer() {
  if (lockObj) lockObj->onWrongAnswer.Invoke();
  Hide();
}

void ParentalGate::Close() {
  if (lockObj) lockObj->onClose.Invoke();
  Hide();
}

void ParentalGate::Hide() {
  if (childrenObj) childrenObj->SetActive(false);
}

void ParentalGate::ResetScale() {
  scale = 0;
  SetScale(0);
}

void ParentalGate::SetScale(float s) { transform()->set_localScale(kiln::Vector3(s, s, s)); }

void ParentalGate::Update() {
  // Eases the scale from 0 towards 1 after each Show, and velocity carries the motion between
  // frames. Unscaled time keeps the panel growing while game time is stopped.
  scale = kiln::Mathf::SmoothDamp(scale, 1.0f, velocity, smoothTime, kiln::Time::unscaledDeltaTime());
  SetScale(scale);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ParentalGateButtonLock)
KILN_REGISTER(Quorvik::ParentalGate)
