#include "engine/platform/json_plain_run.h"

#include <gtest/gtest.h>

#include <string>

namespace kiln {
namespace {

// Every text length around the eight-byte blocks, with each kind of byte a JSON string must
// escape or check (and the plain bytes next to them) at every place: the run ends right there.
TEST(JsonPlainRun, EndsAtTheFirstByteThatIsNotPlainWhereverItIs) {
  const unsigned char stops[] = {0x00, 0x01, 0x1f, '"', '\\', 0x80, 0xc3, 0xff};
  const unsigned char plain[] = {' ', '!', '#', '[', ']', 0x7f, 'a', '~'};
  for (size_t size = 0; size <= 20; ++size) {
    std::string text(size, 'x');
    for (unsigned char p : plain) {
      text.assign(size, static_cast<char>(p));
      EXPECT_EQ(JsonPlainRun(text.data(), size), size) << "plain byte " << int(p) << ", size " << size;
    }
    for (size_t at = 0; at < size; ++at) {
      for (unsigned char stop : stops) {
        text.assign(size, 'x');
        text[at] = static_cast<char>(stop);
        if (at + 1 < size) text[size - 1] = '"';  // a later stop does not count
        EXPECT_EQ(JsonPlainRun(text.data(), size), at) << "byte " << int(stop) << " at " << at << " of " << size;
      }
    }
  }
}

}  // namespace
}  // namespace kiln
