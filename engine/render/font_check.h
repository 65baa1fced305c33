// Checks of a TrueType file's structure before the font library reads it: the font library
// trusts every offset in the file, so a damaged or hostile file would make it read out of
// bounds. The table directory, the tables the library uses and the glyph locations must all
// lie inside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kiln {

// The offset of the first font in the file (0, or its place in a collection), or -1 with the
// reason in `error` when the file is not a sound TrueType font.
int CheckedFontOffset(const uint8_t* data, size_t size, std::string& error);

}  // namespace kiln
