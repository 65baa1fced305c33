// UTF-8 <-> code points, for text that is edited character by character. Bad bytes read as
// U+FFFD, so damaged text never stops an edit.
#pragma once

#include <string>

namespace kiln {

std::u32string Utf8ToUtf32(const std::string& s);
std::string Utf32ToUtf8(const std::u32string& s);

}  // namespace kiln
