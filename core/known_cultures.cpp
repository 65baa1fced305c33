/*
 * Builds a fixed list of cultures on the first call and returns a reference to that same list
 * afterwards.
 */
#include "core/known_cultures.h"

namespace Quorvik {

const std::vector<kiln::CultureInfo>& KnownCultures() {
  static const std::vector<kiln::CultureInfo> cultures = [] {
    static const char* names[] = {"",      "ar-SA", "cs-CZ", "da-DK", "de-DE", "el-GR", "en-GB",
                                  "en-US", "es-ES", "fi-FI", "fr-FR", "hu-HU", "id-ID", "it-IT",
                                  "ja-JP", "ko-KR", "nb-NO", "nl-NL", "pl-PL", "pt-BR", "ro-RO",
                                  "ru-RU", "sv-SE", "th-TH", "tr-TR", "uk-UA", "vi-VN", "zh-CN"};
    std::vector<kiln::CultureInfo> list;
    // A name without characters selects the invariant culture instead of a lookup by name; the
    // order of names is the order readers try.
    for (const char* name : names) list.push_back(*name ? kiln::Culture::Named(name) : kiln::Culture::Invariant());
    return list;
  }();
  return cultures;
}

}  // namespace Quorvik
