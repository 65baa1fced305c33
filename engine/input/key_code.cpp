/*
 * Maps key names to key codes and back through one table that is built on first use and only read
 * after that. Both directions scan it from the front and stop at the first match. Lookup by name
 * ignores case and accepts two shorthands that are not labels in the table: a single digit and
 * "back".
 */
#include "engine/input/key_code.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace kiln {
namespace {

const std::vector<std::pair<const char*, KeyCode>>& Names() {
  static const std::vector<std::pair<const char*, KeyCode>> names = [] {
    std::vector<std::pair<const char*, KeyCode>> v = {
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab}, {"Return", KeyCode::Return},
        {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Delete", KeyCode::Delete},
        {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow},
        {"RightArrow", KeyCode::RightArrow}, {"LeftArrow", KeyCode::LeftArrow},
        {"Home", KeyCode::Home}, {"End", KeyCode::End}, {"PageUp", KeyCode::PageUp}, {"PageDown", KeyCode::PageDown},
        {"LeftShift", KeyCode::LeftShift}, {"RightShift", KeyCode::RightShift},
        {"LeftControl", KeyCode::LeftControl}, {"RightControl", KeyCode::RightControl},
        {"LeftAlt", KeyCode::LeftAlt}, {"RightAlt", KeyCode::RightAlt},
        {"Mouse0", KeyCode::Mouse0}, {"Mouse1", KeyCode::Mouse1}, {"Mouse2", KeyCode::Mouse2}};
    static const char* alpha[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                  "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
    // Relies on Alpha0 to Alpha9 having consecutive values in KeyCode. The loops below need the
    // same of A to Z and F1 to F12.
    for (int i = 0; i < 10; ++i) v.push_back({alpha[i], KeyCode(int(KeyCode::Alpha0) + i)});
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i) v.push_back({letters[i], KeyCode(int(KeyCode::A) + i)});
    static const char* fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 12; ++i) v.push_back({fkeys[i], KeyCode(int(KeyCode::F1) + i)});
    return v;
  }();
  return names;
}

std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

KeyCode KeyCodeFromName(const std::string& name) {
  std::string n = Lower(name);
  if (n == "back") return KeyCode::Escape;
  // "7" gives Alpha0 + 7, the same key as "Alpha7" from the table.
  if (n.size() == 1 && std::isdigit(static_cast<unsigned char>(n[0])))
    return KeyCode(int(KeyCode::Alpha0) + (n[0] - '0'));
  for (const auto& [label, key] : Names())
    if (Lower(label) == n) return key;
  return KeyCode::None;
}

// The label comes back in the table's spelling, so KeyCodeFromName turns it into the same key
// again; "None" is no label and gives None.
std::string KeyCodeName(KeyCode key) {
  for (const auto& [label, k] : Names())
    if (k == key) return label;
  return "None";
}

}  // namespace kiln
