// InputField: a one-line (or multi-line) text box edited with typed text.
// - A press on the field selects it (EventSystem selection) and starts the edit: text input is
//   switched on, the whole text is selected (onFocusSelectAll), and typed text replaces the
//   selection or goes in at the caret. A press while editing puts the caret under the pointer;
//   a drag selects. Shift with the arrows, Home and End extends the selection; Ctrl+A selects
//   all, Ctrl+C / Ctrl+X / Ctrl+V copy, cut and paste through the system clipboard (not for
//   passwords).
// - Return submits a single-line field (and a MultiLineSubmit one): onSubmit, then the edit
//   ends with onEndEdit. A press elsewhere (losing the selection) also ends the edit with
//   onEndEdit. Escape puts back the text the edit began with and ends the edit.
// - onValueChanged runs on every change of the text except set without notify.
// - contentType filters what may be typed (IntegerNumber, DecimalNumber, Alphanumeric, Pin);
//   Password and Pin show each character as asteriskChar. characterLimit > 0 caps the length.
// The field shows its text through textComponent (placeholder while empty) and draws the
// caret and the selection itself over its own graphic, inside the text's rect. Caret and
// selection places are measured on one line.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/input/key_code.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace kiln {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  KILN_COMPONENT(InputField, Selectable)

 public:
  enum class ContentType { Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4,
                           Name = 5, EmailAddress = 6, Password = 7, Pin = 8, Custom = 9 };
  enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  InputType inputType = InputType::Standard;
  LineType lineType = LineType::SingleLine;
  int characterLimit = 0;
  std::string asteriskChar = "*";
  float caretBlinkRate = 0.85f;
  int caretWidth = 1;
  bool customCaretColor = false;
  Color caretColor{0.196f, 0.196f, 0.196f, 1};
  Color selectionColor{0.659f, 0.808f, 1.0f, 0.753f};
  bool readOnly = false;
  bool onFocusSelectAll = true;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onSubmit;
  UIEvent<const std::string&> onEndEdit;

  std::string text() const;
  void set_text(const std::string& value) { SetText(value, true); }
  void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }
  bool isFocused() const { return focused_; }
  bool wasCanceled() const { return wasCanceled_; }
  bool isPassword() const { return inputType == InputType::Password || contentType == ContentType::Password || contentType == ContentType::Pin; }

  // Caret and selection in characters: the selection runs between the anchor and the focus
  // (the caret); they are equal when nothing is selected.
  int caretPosition() const { return focus_; }
  void set_caretPosition(int p);
  int selectionAnchorPosition() const { return anchor_; }
  void set_selectionAnchorPosition(int p);
  int selectionFocusPosition() const { return focus_; }
  void set_selectionFocusPosition(int p);
  std::string selectedText() const;

  void ActivateInputField();
  void DeactivateInputField();

  // What the text component shows: the text (masked for passwords) with the composition at
  // the caret.
  std::string displayedText() const;
  // Caret and selection rectangles in the text component's local space (empty size: none).
  Rect CaretRect() const;
  Rect SelectionRect() const;
  bool caretVisible() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnSelect(PointerEventData& e) override;
  void OnDeselect(PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("textComponent", &InputField::textComponent)
        .add("placeholder", &InputField::placeholder)
        .add("text", [](const Json& j, T& o, FieldContext& c) { std::string v; if (FieldIO<std::string>::Read(j, v, c)) o.SetTextWithoutNotify(v); },
             [](const T& o, FieldContext& c) { return FieldIO<std::string>::Write(o.text(), c); })
        .add("contentType", &InputField::contentType)
        .add("inputType", &InputField::inputType)
        .add("lineType", &InputField::lineType)
        .add("characterLimit", &InputField::characterLimit)
        .add("asteriskChar", &InputField::asteriskChar)
        .add("caretBlinkRate", &InputField::caretBlinkRate)
        .add("caretWidth", &InputField::caretWidth)
        .add("customCaretColor", &InputField::customCaretColor)
        .add("caretColor", &InputField::caretColor)
        .add("selectionColor", &InputField::selectionColor)
        .add("readOnly", &InputField::readOnly)
        .add("onFocusSelectAll", &InputField::onFocusSelectAll);
  }

 private:
  void SetText(const std::string& value, bool notify);
  void Changed();  // after an edit: label, blink, onValueChanged
  void UpdateLabel();
  void Insert(const std::u32string& s);
  void DeleteSelection();
  bool HasSelection() const { return anchor_ != focus_; }
  void MoveTo(int p, bool extend);
  bool Accepts(char32_t c, int at) const;
  void HandleKey(KeyCode key);
  void Submit();
  int IndexAt(const PointerEventData& e) const;
  float PrefixWidth(int chars) const;  // of the displayed text, in text units
  float AlignOffset() const;
  void EnsureCaretGraphic();

  std::u32string text_;
  std::u32string original_;
  int anchor_ = 0, focus_ = 0;
  bool focused_ = false;
  bool wasCanceled_ = false;
  bool selectAllOnThisPress_ = false;
  double blinkStart_ = 0;
};

// Draws an InputField's selection and caret; added to the field's object when it wakes.
class InputFieldCaret : public Graphic {
  KILN_COMPONENT(InputFieldCaret, Graphic)

 public:
  InputFieldCaret() { raycastTarget = false; }
  void Draw(const UIDrawContext& ctx) override;
  bool Raycast(Vector2) const override { return false; }
  template <class T>
  static void Fields(FieldTable<T>& t) { Base::Fields(t); }
};

}  // namespace kiln
