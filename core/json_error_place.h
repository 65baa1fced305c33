#pragma once
// Where a JSON text stops being valid, told without quoting it: the parser's own messages end
// with the text read last ("last read: ..."), and outside texts (a downloaded configuration, a
// store file) may carry secrets that must not reach a log or a report.
#include <string>

namespace Quorvik {

// "syntax error at byte N" (N counted from 1), or "unexpected end of the text after byte N" for
// a text cut short after its N bytes; "" when the text is valid JSON.
std::string ParseErrorPlace(const std::string& text);
// The same for an error the parser reported at byte `position`.
std::string ParseErrorPlace(size_t position, bool at_end);

}  // namespace Quorvik
