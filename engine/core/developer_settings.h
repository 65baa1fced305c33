// Developer settings: switches for the people who build the game, never shown to players.
//
// "desktop editor": the game behaves as it does inside the maker's editor, for the code that
// does something else there (extra checks, editor-only shortcuts). Off by default; the
// player's --desktop-editor turns it on.
#pragma once

namespace kiln {

struct DeveloperSettings {
  static bool desktopEditor() { return desktopEditor_; }
  static void SetDesktopEditor(bool on) { desktopEditor_ = on; }
  // The common spelling of the same question.
  static bool isEditor() { return desktopEditor_; }

 private:
  static inline bool desktopEditor_ = false;
};

}  // namespace kiln
