// InputField through scripted pointer, key and typed-text input: caret, selection, submit,
// focus loss, cancel, password mask, content types, clipboard.
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/ui/gui_utility.h"
#include "ui_play_fixture.h"

namespace kiln {
namespace {

// Every field made by MakeField reports into the same three vectors, so with two fields on the
// canvas the recorded events of both are mixed in the order they fire. Tests with a second field
// have to count with that in mind.
class InputFieldTest : public test::UIPlayTest {
 protected:
  // The base set-up runs first, because the canvas and the field are built on what it prepares.
  // GUIUtility is reset as well, since some tests expect the clipboard to be empty at their start.
  // The offset of 20 puts the field's centre at y = 48 + 20 = 68, the height that Focus taps.
  void SetUp() override {
    UIPlayTest::SetUp();
    GUIUtility::ResetForTests();
    canvas = MakeCanvas();
    field = MakeField("Name", {0, 20});
  }
  // A 100 x 20 field centred at `pos` from the canvas centre (64, 48).
  InputField* MakeField(const char* name, Vector2 pos) {
    // Both anchors sit at the canvas centre, so the size given is the real size: the default field
    // covers x 14 to 114 and y 58 to 78.
    RectTransform* rt = Child(canvas->gameObject(), name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {100, 20});
    rt->gameObject()->AddComponent<Image>()->color = Color::white();
    auto* f = rt->gameObject()->AddComponent<InputField>();
    // The label is stretched over the field and made 8 narrower, which leaves 4 free on either
    // side: it runs from x = 18 to x = 110 for a field centred at 64. The pointer tests rely on
    // these numbers.
    RectTransform* label = Child(rt->gameObject(), "Text", {0, 0}, {1, 1}, {0, 0}, {-8, 0});
    auto* t = label->gameObject()->AddComponent<Text>();
    t->fontSize = 12;
    t->alignment = TextAnchor::MiddleLeft;
    // Neither text takes pointer hits, so a press lands on the field's own Image.
    t->raycastTarget = false;
    RectTransform* ph = Child(rt->gameObject(), "Placeholder", {0, 0}, {1, 1}, {0, 0}, {-8, 0});
    auto* p = ph->gameObject()->AddComponent<Text>();
    p->text = "Enter name...";
    p->raycastTarget = false;
    f->textComponent = t;
    f->placeholder = p;
    f->Awake();  // the text component is set after the field woke
    f->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    f->onSubmit.AddListener([this](const std::string& s) { submits.push_back(s); });
    f->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    return f;
  }
  // A tap on the field named by its centre's screen y.
  static std::string TapAt(float x, float y, int frame = 1) {
    // The result is a bare JSON object without the array brackets, so a caller can join more
    // events to it, as the paste test does.
    return R"({"frame": )" + std::to_string(frame) + R"(, "type": "tap", "x": )" + std::to_string(x) +
           R"(, "y": )" + std::to_string(y) + "}";
  }
  // Runs the press that starts an edit. Because that press also selects the whole text, typing
  // straight after Focus replaces what was there.
  void Focus() { Play("[" + TapAt(64, 68) + "]", 3); }

  Canvas* canvas = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> changes, submits, ends;
};

// After "hello" the caret is at 5; two left arrows take it to 3, and the "X" put in there gives
// "helXlo" with the caret behind it at 4.
TEST_F(InputFieldTest, TypingPutsTextAtTheCaret) {
  Focus();
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), field->gameObject());
  EXPECT_TRUE(Input::textInputActive());
  // Focus alone does not hide the placeholder; it goes only once there is text.
  EXPECT_TRUE(field->placeholder->enabled());
  Play(R"([{"frame": 1, "type": "text", "text": "hello"}, {"frame": 2, "type": "key", "key": "LeftArrow"},
           {"frame": 4, "type": "key", "key": "LeftArrow"}, {"frame": 6, "type": "text", "text": "X"}])", 8);
  EXPECT_EQ(field->text(), "helXlo");
  EXPECT_EQ(field->caretPosition(), 4);
  EXPECT_EQ(field->textComponent->text, "helXlo");
  EXPECT_FALSE(field->placeholder->enabled());
  // Caret moves raise no change event: two insertions give two entries, although two arrow keys
  // came between them.
  EXPECT_EQ(changes, (std::vector<std::string>{"hello", "helXlo"}));
  // Home, Delete; End, Backspace.
  Play(R"([{"frame": 1, "type": "key", "key": "Home"}, {"frame": 3, "type": "key", "key": "Delete"},
           {"frame": 5, "type": "key", "key": "End"}, {"frame": 7, "type": "key", "key": "Backspace"}])", 9);
  // Home and Delete take the "h", End and Backspace take the final "o", so four characters are
  // left and the caret stands behind the last.
  EXPECT_EQ(field->text(), "elXl");
  EXPECT_EQ(field->caretPosition(), 4);
  // Typing keeps to UTF-8 characters, not bytes.
  Play(R"([{"frame": 1, "type": "text", "text": "é"}, {"frame": 2, "type": "key", "key": "Backspace"}])", 4);
  // The accented letter is more than one byte long, so a Backspace that removed a single byte
  // would leave a broken sequence behind "elXl".
  EXPECT_EQ(field->text(), "elXl");
}

TEST_F(InputFieldTest, ShiftArrowsSelectAndTypingReplacesTheSelection) {
  field->SetTextWithoutNotify("abcdef");
  Focus();
  // The press that starts the edit selects everything.
  EXPECT_EQ(field->selectedText(), "abcdef");
  // End drops the full selection and puts the caret at 6. Shift is held from frame 3 to frame 8,
  // around both arrows, so the anchor stays at 6 while the focus moves to 4.
  Play(R"([{"frame": 1, "type": "key", "key": "End"}, {"frame": 3, "type": "key_down", "key": "LeftShift"},
           {"frame": 4, "type": "key", "key": "LeftArrow"}, {"frame": 6, "type": "key", "key": "LeftArrow"},
           {"frame": 8, "type": "key_up", "key": "LeftShift"}])", 10);
  EXPECT_EQ(field->selectionAnchorPosition(), 6);
  EXPECT_EQ(field->selectionFocusPosition(), 4);
  // The selected text reads from left to right even though the focus lies before the anchor.
  EXPECT_EQ(field->selectedText(), "ef");
  Play(R"([{"frame": 1, "type": "text", "text": "Z"}])", 2);
  EXPECT_EQ(field->text(), "abcdZ");
  // A left arrow on a selection goes to its start; Ctrl+A selects all; Backspace clears it.
  Play(R"([{"frame": 1, "type": "key_down", "key": "LeftControl"}, {"frame": 2, "type": "key", "key": "A"},
           {"frame": 4, "type": "key_up", "key": "LeftControl"}, {"frame": 5, "type": "key", "key": "Backspace"}])", 7);
  // Control is released before Backspace arrives, so the key acts as a plain Backspace on the
  // selection made by Ctrl+A.
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->placeholder->enabled());
}

TEST_F(InputFieldTest, APressWhileEditingPutsTheCaretUnderThePointer) {
  field->SetTextWithoutNotify("abcdef");
  Focus();
  // The text starts at x = 64 - 50 + 4 = 18; put the caret after "ab".
  float x = 18 + field->textComponent->MeasureWidth("ab") + 1;
  // Focus has already begun the edit, so this second tap places the caret instead of selecting
  // everything. The extra 1 in x puts the pointer just past the "b", close to the boundary after
  // it.
  Play("[" + TapAt(x, 68) + "]", 3);
  EXPECT_EQ(field->caretPosition(), 2);
  EXPECT_EQ(field->selectedText(), "");
  // A drag from there to the end selects "cdef".
  std::string drag = R"([{"frame": 1, "type": "down", "x": )" + std::to_string(x) + R"(, "y": 68},
    {"frame": 2, "type": "move", "x": 110, "y": 68}, {"frame": 3, "type": "up", "x": 110, "y": 68}])";
  // The press fixes the anchor at 2 and the move carries the focus along. x = 110 is the label's
  // right edge, where the focus ends up at 6, behind the last character.
  Play(drag, 4);
  EXPECT_EQ(field->selectedText(), "cdef");
}

// Submit and end of edit are separate events, and Return raises both, once each. The text sent in
// frame 4 comes after the edit is over and must leave "Ann" as it is.
TEST_F(InputFieldTest, ReturnSubmitsAndEndsTheEdit) {
  Focus();
  Play(R"([{"frame": 1, "type": "text", "text": "Ann"}, {"frame": 2, "type": "key", "key": "Return"},
           {"frame": 4, "type": "text", "text": "ignored"}])", 6);
  EXPECT_EQ(submits, (std::vector<std::string>{"Ann"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Ann"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(Input::textInputActive());
  EXPECT_EQ(field->text(), "Ann");
  // A click on the still-selected field edits again.
  Play("[" + TapAt(64, 68) + "]", 3);
  EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditWithoutSubmit) {
  InputField* other = MakeField("Other", {0, -20});
  Focus();
  Play(R"([{"frame": 1, "type": "text", "text": "Bo"}])", 2);
  // The second field's centre is at y = 48 - 20 = 28. One tap both ends the first edit and begins
  // the next.
  Play("[" + TapAt(64, 28) + "]", 3);  // on the other field
  EXPECT_EQ(ends, (std::vector<std::string>{"Bo"}));
  EXPECT_TRUE(submits.empty());
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(other->isFocused());
  Play("[" + TapAt(5, 5) + "]", 3);  // on nothing: the other one ends too
  EXPECT_FALSE(other->isFocused());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  // The second entry comes from the other field, which shares the vector and ended without
  // anything typed.
  EXPECT_EQ(ends.size(), 2u);
}

// Focus selects "keep", so typing replaces it whole. Escape then restores it, and that counts as a
// change of its own: listeners hear "lost" and then "keep", and the end event carries the restored
// text.
TEST_F(InputFieldTest, EscapePutsBackTheTextTheEditBeganWith) {
  field->SetTextWithoutNotify("keep");
  Focus();
  Play(R"([{"frame": 1, "type": "text", "text": "lost"}, {"frame": 2, "type": "key", "key": "Escape"}])", 4);
  EXPECT_EQ(field->text(), "keep");
  EXPECT_TRUE(field->wasCanceled());
  EXPECT_EQ(ends, (std::vector<std::string>{"keep"}));
  EXPECT_EQ(changes, (std::vector<std::string>{"lost", "keep"}));
}

// The mask affects only what the text component shows; text() keeps the real characters. With
// "s3cret" and the two composed letters, 6 + 2 = 8 mask characters are shown, while the
// composition is not yet part of text().
TEST_F(InputFieldTest, PasswordShowsMaskCharactersAndIsNeverCopied) {
  field->contentType = InputField::ContentType::Password;
  Focus();
  Play(R"([{"frame": 1, "type": "text", "text": "s3cret"}])", 2);
  EXPECT_EQ(field->text(), "s3cret");
  EXPECT_EQ(field->textComponent->text, "******");
  field->asteriskChar = "•";
  Play(R"([{"frame": 1, "type": "compose", "text": "ka", "cursor": 2}])", 2);
  EXPECT_EQ(field->textComponent->text, "••••••••");  // the composition is masked too
  // The empty compose event clears the composition before the shortcuts are tried. Cut must do
  // nothing at all here: it neither fills the clipboard nor removes the selected text.
  Play(R"([{"frame": 1, "type": "compose", "text": "", "cursor": 0}, {"frame": 2, "type": "key_down", "key": "LeftControl"},
           {"frame": 3, "type": "key", "key": "A"}, {"frame": 5, "type": "key", "key": "C"},
           {"frame": 7, "type": "key", "key": "X"}, {"frame": 9, "type": "key_up", "key": "LeftControl"}])", 10);
  EXPECT_EQ(GUIUtility::systemCopyBuffer(), "");
  EXPECT_EQ(field->text(), "s3cret");
}

TEST_F(InputFieldTest, CopyCutAndPasteGoThroughTheClipboard) {
  InputField* other = MakeField("Other", {0, -20});
  field->SetTextWithoutNotify("copy me");
  Focus();  // all selected
  Play(R"([{"frame": 1, "type": "key_down", "key": "LeftControl"}, {"frame": 2, "type": "key", "key": "C"},
           {"frame": 4, "type": "key_up", "key": "LeftControl"}])", 5);
  EXPECT_EQ(GUIUtility::systemCopyBuffer(), "copy me");
  Play("[" + TapAt(64, 28) + R"(, {"frame": 3, "type": "key_down", "key": "LeftControl"},
           {"frame": 4, "type": "key", "key": "V"}, {"frame": 6, "type": "key", "key": "V"},
           {"frame": 8, "type": "key_up", "key": "LeftControl"}])", 9);
  // The caret stands behind the pasted text after the first paste, so the second is appended to
  // it.
  EXPECT_EQ(other->text(), "copy mecopy me");
  GUIUtility::set_systemCopyBuffer("line one\nline two");
  Play(R"([{"frame": 1, "type": "key_down", "key": "LeftControl"}, {"frame": 2, "type": "key", "key": "A"},
           {"frame": 4, "type": "key", "key": "V"}, {"frame": 6, "type": "key_up", "key": "LeftControl"}])", 7);
  EXPECT_EQ(other->text(), "line oneline two");  // one line: the break is left out
}

// A limit of 0 means no limit. A minus sign is kept only at the front of an integer, so "-12a-3.4"
// becomes "-1234", and a decimal keeps its first point only, so "3.1.4x" becomes "3.14".
TEST_F(InputFieldTest, ContentTypesAndTheCharacterLimitFilterTyping) {
  struct Case {
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {InputField::ContentType::Standard, 0, "a b\tc", "a bc"},
      {InputField::ContentType::IntegerNumber, 0, "-12a-3.4", "-1234"},
      {InputField::ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
      {InputField::ContentType::Alphanumeric, 0, "ab_1 2!", "ab12"},
      {InputField::ContentType::Pin, 0, "12-34", "1234"},
      {InputField::ContentType::Standard, 3, "abcdef", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The previous case's edit is ended first, so each row starts a new edit with an empty text
    // and its own type and limit.
    field->DeactivateInputField();
    field->SetTextWithoutNotify("");
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->ActivateInputField();
    // The whole string arrives as one event, so the filter has to work character by character and
    // not accept or refuse the event as a whole. The frame that follows delivers it.
    Input::QueueEvent(RawInputEvent::TextInput(c.typed));
    PlayerLoop::Frames(1);
    EXPECT_EQ(field->text(), c.kept);
  }
}

TEST_F(InputFieldTest, SetTextNotifiesAndSetWithoutNotifyDoesNot) {
  field->SetTextWithoutNotify("quiet");
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(field->textComponent->text, "quiet");
  field->set_text("loud");
  field->set_text("loud");  // unchanged: no event
  EXPECT_EQ(changes, (std::vector<std::string>{"loud"}));
  field->set_text("two\nlines");  // a single-line field drops the break
  EXPECT_EQ(field->text(), "twolines");
  // Damaged UTF-8 reads as replacement characters instead of failing.
  field->SetTextWithoutNotify(std::string("a\xff" "b"));
  EXPECT_EQ(field->text(), "a\xEF\xBF\xBD" "b");
}

TEST_F(InputFieldTest, ClipboardSetAndGet) {
  EXPECT_EQ(GUIUtility::systemCopyBuffer(), "");
  GUIUtility::set_systemCopyBuffer("Logs were copied");
  EXPECT_EQ(GUIUtility::systemCopyBuffer(), "Logs were copied");
  GUIUtility::set_systemCopyBuffer("");
  EXPECT_EQ(GUIUtility::systemCopyBuffer(), "");
}

// With a window system (a display, or the virtual one the test script starts) the clipboard is
// the desktop's, through SDL.
TEST_F(InputFieldTest, ClipboardThroughSdlWhenVideoRuns) {
  // SDL_InitSubSystem returns 0 on success; without a display the test is skipped, not failed.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
  GUIUtility::set_systemCopyBuffer("shared with the desktop");
  // SDL hands over memory that the caller must release with SDL_free, so the text is copied first.
  // The null check matters because a std::string must not be built from a null pointer.
  char* raw = SDL_GetClipboardText();
  std::string fromSdl = raw ? raw : "";
  SDL_free(raw);
  // Writing through SDL directly shows that GUIUtility asks the desktop on each read and does not
  // return the string it was last given.
  SDL_SetClipboardText("set by another program");
  std::string back = GUIUtility::systemCopyBuffer();
  // Both results are already held in strings, so video can be shut down before they are compared.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_EQ(fromSdl, "shared with the desktop");
  EXPECT_EQ(back, "set by another program");
}

}  // namespace
}  // namespace kiln
