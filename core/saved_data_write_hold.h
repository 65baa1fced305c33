#pragma once
// While a SavedDataWriteHold lives, the saved-data store's and FileWrapper's writes are held
// back: making one waits until every write already queued is on disk, and writes asked for
// meanwhile are dropped (logged). Used while the game state on disk is copied or replaced, so
// that a queued save of the old state never lands on the restored files.
#include "core/file_wrapper.h"
#include "core/saved_data.h"
#include "core/saved_data_files.h"

namespace Quorvik {

class SavedDataWriteHold {
 public:
  SavedDataWriteHold() : outer_(SavedDataFiles::WritesHeld()) {
    SavedDataFiles::WaitForPendingSaves(SavedData::PENDING_SAVES_WAIT_SECONDS);
    FileWrapper::WaitForIdle(SavedData::PENDING_SAVES_WAIT_SECONDS);
    SavedDataFiles::SetWritesHeld(true);
    FileWrapper::SetWritesHeld(true);
  }
  ~SavedDataWriteHold() { Release(); }
  // Ends the hold early (before SavedData::Init, which saves). Nested holds keep the outer one.
  void Release() {
    if (released_ || outer_) return;
    released_ = true;
    SavedDataFiles::SetWritesHeld(false);
    FileWrapper::SetWritesHeld(false);
  }
  SavedDataWriteHold(const SavedDataWriteHold&) = delete;
  SavedDataWriteHold& operator=(const SavedDataWriteHold&) = delete;

 private:
  bool outer_;
  bool released_ = false;
};

}  // namespace Quorvik
