// Fonts: a TrueType file checked and, when taken, asked for metrics, glyphs and kerning.
#include <vector>

#include "engine/render/font.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/quiet_log.h"

KILN_FUZZ_TARGET(font) {
  kiln::fuzz::QuietLog();
  auto font = kiln::Font::LoadFromMemory("fuzz", std::vector<uint8_t>(data, data + size));
  if (!font->valid()) return 0;
  font->LineHeight(24);
  for (uint32_t cp : {uint32_t('A'), uint32_t('g'), uint32_t(0xE9), uint32_t(0x4E2D), uint32_t(0x1F600)}) {
    font->GetGlyph(cp, 24);
    font->Kerning(cp, 'V', 24);
  }
  return 0;
}
