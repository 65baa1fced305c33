#pragma once
// A file written now and flushed to the disk later. Start writes the bytes into the file and
// sets their flush going without waiting for it; Finish waits until they are on the disk. A
// writer that puts several files on disk starts them all and then finishes each, so that the
// flushes overlap one another and whatever the writer does in between.
#include <initializer_list>
#include <string>
#include <string_view>

namespace kiln {

class StartedWrite {
 public:
  StartedWrite() = default;
  StartedWrite(const StartedWrite&) = delete;
  StartedWrite& operator=(const StartedWrite&) = delete;
  ~StartedWrite();  // closes a file not finished; its bytes may not be on the disk then

  // Creates (or empties) `path` and writes the pieces into it one after the other. False when
  // the file could not be made or not all bytes went in; Finish then fails as well.
  bool Start(const std::string& path, std::initializer_list<std::string_view> pieces);
  // Waits until the bytes are on the disk and closes the file. True when Start wrote them all
  // and they reached the disk.
  bool Finish();

 private:
  int fd_ = -1;
  bool written_ = false;
};

}  // namespace kiln
