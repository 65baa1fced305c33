/*
 * Reads and writes clipboard text through SDL while its video subsystem is up. Each write also
 * goes to a mutex-guarded copy, which answers when SDL cannot.
 */
#include "engine/ui/gui_utility.h"

#include <SDL.h>

#include <mutex>

namespace kiln {

namespace {
struct Buffer {
  std::mutex mutex;
  std::string text;
};
Buffer& Fallback() {
  static Buffer b;
  return b;
}
bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

std::string GUIUtility::systemCopyBuffer() {
  if (SystemClipboard()) {
    if (char* t = SDL_GetClipboardText()) {
      std::string out(t);
      SDL_free(t);
      // An empty result is believed only if SDL also reports no text; otherwise the local copy
      // answers.
      if (!out.empty() || !SDL_HasClipboardText()) return out;
    }
  }
  std::lock_guard lock(Fallback().mutex);
  return Fallback().text;
}

void GUIUtility::set_systemCopyBuffer(const std::string& text) {
  {
    std::lock_guard lock(Fallback().mutex);
    Fallback().text = text;
  }
  if (SystemClipboard()) SDL_SetClipboardText(text.c_str());
}

void GUIUtility::ResetForTests() {
  std::lock_guard lock(Fallback().mutex);
  Fallback().text.clear();
}

}  // namespace kiln
