/*
 * Edits the text as UTF-32, so that caret and selection are plain indexes, and converts to UTF-8
 * for the label, the events and the clipboard. While the field is focused, Update passes queued
 * input to HandleKey or Insert, whose edits end in Changed. ActivateInputField and
 * DeactivateInputField bracket an edit: the first keeps the text for Escape and starts text input,
 * the second stops it and fires onEndEdit. Anchor and focus must stay within 0 and the text's
 * length, since erasing and inserting use them unchecked. InputFieldCaret draws what the field's
 * rectangles report.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/routine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui_utility.h"
#include "engine/ui/utf8.h"

namespace kiln {

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool CtrlHeld() { return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl); }
bool ShiftHeld() { return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift); }
}  // namespace

std::string InputField::text() const { return Utf32ToUtf8(text_); }

// Line breaks and excess length are removed before the comparison, so a value that ends up equal
// to the current text changes nothing and fires no event. contentType is not applied here; only
// Insert filters by it.
void InputField::SetText(const std::string& value, bool notify) {
  std::u32string v = Utf8ToUtf32(value);
  if (lineType == LineType::SingleLine) std::erase_if(v, [](char32_t c) { return c == U'\n' || c == U'\r'; });
  if (characterLimit > 0 && int(v.size()) > characterLimit) v.resize(size_t(characterLimit));
  if (v == text_) return;
  text_ = std::move(v);
  // A shorter text could leave the caret or the anchor past its end.
  anchor_ = std::min(anchor_, int(text_.size()));
  focus_ = std::min(focus_, int(text_.size()));
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text());
}

void InputField::set_caretPosition(int p) {
  p = std::clamp(p, 0, int(text_.size()));
  anchor_ = focus_ = p;
  // Restarting the blink shows the caret right after it moves.
  blinkStart_ = Time::unscaledTimeAsDouble();
}
void InputField::set_selectionAnchorPosition(int p) { anchor_ = std::clamp(p, 0, int(text_.size())); }
void InputField::set_selectionFocusPosition(int p) {
  focus_ = std::clamp(p, 0, int(text_.size()));
  blinkStart_ = Time::unscaledTimeAsDouble();
}

std::string InputField::selectedText() const {
  int a = std::min(anchor_, focus_), b = std::max(anchor_, focus_);
  return Utf32ToUtf8(text_.substr(size_t(a), size_t(b - a)));
}

void InputField::EnsureCaretGraphic() {
  if (!gameObject() || GetComponent<InputFieldCaret>()) return;
  gameObject()->AddComponent<InputFieldCaret>();
}

void InputField::Awake() {
  Selectable::Awake();
  EnsureCaretGraphic();
  if (Text* t = textComponent.get()) t->supportRichText = false;
  UpdateLabel();
}

void InputField::OnEnable() { UpdateLabel(); }

void InputField::OnDisable() {
  // Ends the edit before the base class is disabled, so text input is switched off and onEndEdit
  // still runs.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::ActivateInputField() {
  // Does nothing during an edit, so a second call cannot overwrite the text that Escape restores.
  if (focused_ || !isActiveAndEnabled() || !IsInteractable() || !textComponent.get()) return;
  focused_ = true;
  wasCanceled_ = false;
  original_ = text_;
  Input::StartTextInput();
  if (onFocusSelectAll) {
    anchor_ = 0;
    focus_ = int(text_.size());
  } else {
    anchor_ = focus_ = int(text_.size());
  }
  blinkStart_ = Time::unscaledTimeAsDouble();
  UpdateLabel();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a handler that calls this again returns at once and onEndEdit
  // fires only once. It also makes UpdateLabel leave out an unfinished composition.
  focused_ = false;
  anchor_ = focus_;
  Input::StopTextInput();
  UpdateLabel();
  onEndEdit.Invoke(text());
}

void InputField::OnSelect(PointerEventData&) {
  bool was = focused_;
  ActivateInputField();
  // Set only if this selection began the edit. OnPointerDown uses it up to skip one caret
  // placement, which would undo the select-all.
  selectAllOnThisPress_ = !was && focused_;
}

void InputField::OnDeselect(PointerEventData&) { DeactivateInputField(); }

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerButton::Left) return;
  // The press that started the edit keeps its select-all; later presses place the caret.
  if (selectAllOnThisPress_) {
    selectAllOnThisPress_ = false;
    return;
  }
  if (!focused_) return;
  MoveTo(IndexAt(e), ShiftHeld());
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // Selected but no longer editing (after a submit): a click edits again.
  if (!focused_ && EventSystem::currentSelectedGameObject() == gameObject()) {
    ActivateInputField();
    // The press is already over, so the next one must be free to place the caret.
    selectAllOnThisPress_ = false;
  }
}

void InputField::OnBeginDrag(PointerEventData& e) {
  if (!focused_ || e.button != PointerButton::Left) return;
  // A drag is reported after the pointer has moved, so the anchor is taken from where the button
  // went down.
  PointerEventData pressed = e;
  pressed.position = e.pressPosition;
  anchor_ = IndexAt(pressed);
  set_selectionFocusPosition(IndexAt(e));
}

void InputField::OnDrag(PointerEventData& e) {
  if (!focused_ || e.button != PointerButton::Left) return;
  set_selectionFocusPosition(IndexAt(e));
}

void InputField::OnEndDrag(PointerEventData&) {}

// Measures what is shown, not text_, so mask characters and the composition count. A count past
// the end is cut to the whole string.
float InputField::PrefixWidth(int chars) const {
  Text* t = textComponent.get();
  if (!t || chars <= 0) return 0;
  std::u32string shown = Utf8ToUtf32(displayedText());
  chars = std::min(chars, int(shown.size()));
  return t->MeasureWidth(Utf32ToUtf8(shown.substr(0, size_t(chars))));
}

float InputField::AlignOffset() const {
  Text* t = textComponent.get();
  if (!t || !t->rectTransform()) return 0;
  // The remainder by 3 is the horizontal alignment (0 left, 1 centre, 2 right); CaretRect and
  // SelectionRect use the quotient for the vertical one.
  int h = int(t->alignment) % 3;
  if (h == 0) return 0;
  float spare = t->rectTransform()->rect().width - t->MeasureWidth(displayedText());
  return h == 1 ? spare * 0.5f : spare;
}

// Compares the pointer with the width of every prefix and takes the nearest. With prefix widths 0,
// 10 and 20, x = 14 gives index 1; a tie at 15 also gives 1, because only a smaller distance
// replaces the best. When the position cannot be worked out, the caret's own index comes back and
// nothing moves.
int InputField::IndexAt(const PointerEventData& e) const {
  Text* t = textComponent.get();
  RectTransform* rt = t ? t->rectTransform() : nullptr;
  if (!rt) return focus_;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.position, UICameraFor(rt), local)) return focus_;
  float x = local.x - rt->rect().x - AlignOffset();
  int n = int(text_.size()), best = 0;
  float bestDist = std::fabs(x);
  for (int i = 1; i <= n; ++i) {
    float d = std::fabs(x - PrefixWidth(i));
    if (d < bestDist) { bestDist = d; best = i; }
  }
  return best;
}

std::string InputField::displayedText() const {
  std::u32string shown;
  if (isPassword()) {
    std::u32string star = Utf8ToUtf32(asteriskChar.empty() ? "*" : asteriskChar);
    // One mask character for each character of the text keeps caret indexes valid; only the first
    // character of asteriskChar is used.
    shown.assign(text_.size(), star[0]);
  } else {
    shown = text_;
  }
  const std::string& comp = Input::compositionString();
  if (focused_ && !comp.empty()) {
    std::u32string c = Utf8ToUtf32(comp);
    if (isPassword()) c.assign(c.size(), shown.empty() ? U'*' : Utf8ToUtf32(asteriskChar.empty() ? "*" : asteriskChar)[0]);
    // The composition is inserted for display only; text_ stays as it is until text arrives as an
    // event.
    shown.insert(size_t(std::clamp(focus_, 0, int(shown.size()))), c);
  }
  return Utf32ToUtf8(shown);
}

void InputField::UpdateLabel() {
  std::string shown = displayedText();
  if (Text* t = textComponent.get()) t->text = shown;
  // Tests the shown text, so the placeholder also disappears while a composition is open in an
  // empty field.
  if (Graphic* p = placeholder.get()) p->set_enabled(shown.empty());
}

// Judges one character against the text as it stands, with at as the index it would take. Insert
// asks again for each character, so earlier ones count.
bool InputField::Accepts(char32_t c, int at) const {
  if (c == U'\r') return false;
  if (c == U'\n') return lineType == LineType::MultiLineNewline;
  if (c < 0x20 || c == 0x7f) return false;
  switch (contentType) {
    case ContentType::IntegerNumber:
      // A minus may only go in front, and only once: 5 with the caret at 0 can become -5, but not
      // --5.
      return IsDigit(c) || (c == U'-' && at == 0 && (text_.empty() || text_[0] != U'-'));
    case ContentType::DecimalNumber:
      if (c == U'.') return text_.find(U'.') == std::u32string::npos;
      return IsDigit(c) || (c == U'-' && at == 0 && (text_.empty() || text_[0] != U'-'));
    case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Pin: return IsDigit(c);
    default: return true;
  }
}

void InputField::DeleteSelection() {
  int a = std::min(anchor_, focus_), b = std::max(anchor_, focus_);
  text_.erase(size_t(a), size_t(b - a));
  anchor_ = focus_ = a;
}

void InputField::Insert(const std::u32string& s) {
  if (readOnly) return;
  // Removing a selection counts as a change even if no new character is accepted. It also comes
  // before the limit check, so at a limit of 3, typing x over the b of abc gives axc.
  bool changed = HasSelection();
  if (changed) DeleteSelection();
  for (char32_t c : s) {
    if (characterLimit > 0 && int(text_.size()) >= characterLimit) break;
    // Refused characters are skipped and the rest still go in: pasting 1.2.3 into an empty decimal
    // field leaves 1.23.
    if (!Accepts(c, focus_)) continue;
    text_.insert(text_.begin() + focus_, c);
    anchor_ = ++focus_;
    changed = true;
  }
  // Reports once for the whole string, so a paste fires a single onValueChanged.
  if (changed) Changed();
}

void InputField::Changed() {
  blinkStart_ = Time::unscaledTimeAsDouble();
  UpdateLabel();
  onValueChanged.Invoke(text());
}

// Moves the focus and, unless extending, brings the anchor along, which drops the selection.
void InputField::MoveTo(int p, bool extend) {
  focus_ = std::clamp(p, 0, int(text_.size()));
  if (!extend) anchor_ = focus_;
  blinkStart_ = Time::unscaledTimeAsDouble();
}

void InputField::Submit() {
  // Runs while the field is still focused. If a handler ends the edit itself, the call below does
  // nothing.
  onSubmit.Invoke(text());
  DeactivateInputField();
}

void InputField::HandleKey(KeyCode key) {
  bool ctrl = CtrlHeld(), shift = ShiftHeld();
  int n = int(text_.size());
  switch (key) {
    case KeyCode::Backspace:
      if (readOnly) return;
      if (HasSelection()) DeleteSelection();
      else if (focus_ > 0) { text_.erase(size_t(focus_ - 1), 1); anchor_ = --focus_; }
      else return;
      Changed();
      return;
    case KeyCode::Delete:
      if (readOnly) return;
      if (HasSelection()) DeleteSelection();
      else if (focus_ < n) text_.erase(size_t(focus_), 1);
      else return;
      Changed();
      return;
    case KeyCode::LeftArrow:
      // Without Shift, an arrow collapses the selection to its edge instead of stepping: from
      // 2..5, Left goes to 2 and Right to 5.
      if (HasSelection() && !shift) MoveTo(std::min(anchor_, focus_), false);
      else MoveTo(focus_ - 1, shift);
      return;
    case KeyCode::RightArrow:
      if (HasSelection() && !shift) MoveTo(std::max(anchor_, focus_), false);
      else MoveTo(focus_ + 1, shift);
      return;
    // Places are measured on one line, so Up and Down act as Home and End.
    case KeyCode::Home: case KeyCode::UpArrow: MoveTo(0, shift); return;
    case KeyCode::End: case KeyCode::DownArrow: MoveTo(n, shift); return;
    case KeyCode::Return:
      if (lineType == LineType::MultiLineNewline) Insert(U"\n");
      else Submit();
      return;
    case KeyCode::Escape:
      // Set before the events, so their handlers can tell a cancel from a normal end. The old text
      // is back before DeactivateInputField runs, so onEndEdit receives it.
      wasCanceled_ = true;
      if (text_ != original_) {
        text_ = original_;
        anchor_ = focus_ = int(text_.size());
        Changed();
      }
      DeactivateInputField();
      return;
    default:
      break;
  }
  // The editing and movement keys have returned by now; what remains are shortcuts that need Ctrl.
  if (!ctrl) return;
  if (key == KeyCode::A) {
    anchor_ = 0;
    focus_ = n;
  } else if ((key == KeyCode::C || key == KeyCode::X) && HasSelection() && !isPassword()) {
    GUIUtility::set_systemCopyBuffer(selectedText());
    // A read-only field still copies on Ctrl+X but keeps its text.
    if (key == KeyCode::X && !readOnly) {
      DeleteSelection();
      Changed();
    }
  } else if (key == KeyCode::V) {
    Insert(Utf8ToUtf32(GUIUtility::systemCopyBuffer()));
  }
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  std::string composition = Input::compositionString();
  // Loops over a copy, because handlers run inside the loop and may change the queue.
  for (const TextInputEvent& e : std::vector<TextInputEvent>(Input::textEvents())) {
    if (!focused_) break;  // submitted or cancelled: the rest is not for this field
    // Text that comes with Ctrl held is dropped, so a shortcut does not also type its letter.
    if (e.key != KeyCode::None) HandleKey(e.key);
    else if (!CtrlHeld()) Insert(Utf8ToUtf32(e.text));
  }
  // A composition can change without any event, so the label is refreshed every frame of the edit.
  if (focused_) UpdateLabel();
}

bool InputField::caretVisible() const {
  if (!focused_) return false;
  if (caretBlinkRate <= 0) return true;
  double period = 1.0 / caretBlinkRate;
  // The caret shows for the first half of each period: a rate of 0.85 gives about 1.18 s, so 0.59
  // s on and 0.59 s off, counted from the last edit or move. A rate of 0 or less keeps it on.
  double t = std::fmod(Time::unscaledTimeAsDouble() - blinkStart_, period);
  return t < period * 0.5;
}

Rect InputField::CaretRect() const {
  Text* t = textComponent.get();
  RectTransform* rt = t ? t->rectTransform() : nullptr;
  if (!rt || !focused_ || HasSelection()) return Rect();
  Rect r = rt->rect();
  int caret = focus_;
  // Puts the caret behind the composition: at index 1 with two composed characters, it measures a
  // prefix of 3.
  if (!Input::compositionString().empty()) caret += int(Utf8ToUtf32(Input::compositionString()).size());
  float x = r.x + AlignOffset() + PrefixWidth(caret);
  // Estimates one line's height from the font: size 20 with spacing 1 gives 24, never more than
  // the rect.
  float h = std::min(r.height, float(t->fontSize) * 1.2f * std::max(t->lineSpacing, 0.1f));
  int v = int(t->alignment) / 3;
  float y = v == 0 ? r.yMax() - h : v == 1 ? r.center().y - h * 0.5f : r.y;
  return Rect(x, y, float(std::max(caretWidth, 1)), h);
}

Rect InputField::SelectionRect() const {
  Text* t = textComponent.get();
  RectTransform* rt = t ? t->rectTransform() : nullptr;
  if (!rt || !focused_ || !HasSelection()) return Rect();
  Rect r = rt->rect();
  // Taking the smaller index first keeps the width positive when the selection was dragged
  // backwards.
  float x0 = r.x + AlignOffset() + PrefixWidth(std::min(anchor_, focus_));
  float x1 = r.x + AlignOffset() + PrefixWidth(std::max(anchor_, focus_));
  float h = std::min(r.height, float(t->fontSize) * 1.2f * std::max(t->lineSpacing, 0.1f));
  int v = int(t->alignment) / 3;
  float y = v == 0 ? r.yMax() - h : v == 1 ? r.center().y - h * 0.5f : r.y;
  return Rect(x0, y, x1 - x0, h);
}

void InputFieldCaret::Draw(const UIDrawContext& ctx) {
  auto* field = GetComponent<InputField>();
  Text* t = field ? field->textComponent.get() : nullptr;
  if (!field || !t || !field->isFocused() || !t->transform()) return;
  // The text's local space -> this object's local space -> target pixels.
  UIDrawContext c = ctx;
  c.localToPixel = ctx.localToPixel * transform()->worldToLocalMatrix() * t->transform()->localToWorldMatrix();
  DrawParams p = Params(c);
  Rect sel = field->SelectionRect();
  if (sel.width > 0 && sel.height > 0) {
    DrawParams sp = p;
    Color col = field->selectionColor;
    // The colour replaces the one from Params, so the canvas alpha has to be applied again here.
    col.a *= ctx.alpha;
    sp.color = col;
    DrawSpriteRect(c, nullptr, sel, sp);
  }
  Rect caret = field->CaretRect();
  if (caret.height > 0 && field->caretVisible()) {
    DrawParams cp = p;
    Color col = field->customCaretColor ? field->caretColor : t->color;
    col.a *= ctx.alpha;
    cp.color = col;
    DrawSpriteRect(c, nullptr, caret, cp);
  }
}

}  // namespace kiln

KILN_REGISTER(kiln::InputField)
KILN_REGISTER(kiln::InputFieldCaret)
