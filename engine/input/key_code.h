// Keys the game reads. Escape doubles as the device's back key.
#pragma once

#include <string>

namespace kiln {

enum class KeyCode {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow,
  Home = 278, End, PageUp, PageDown,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift = 304, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Mouse0 = 323, Mouse1, Mouse2,
};

// "Escape", "Space", "A", "Alpha1", "UpArrow", ... (case-insensitive); also single characters
// "a" and "1" and the alias "Back". KeyCode::None for unknown names.
KeyCode KeyCodeFromName(const std::string& name);
std::string KeyCodeName(KeyCode key);

}  // namespace kiln
