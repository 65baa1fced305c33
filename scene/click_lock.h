// ClickLock: a lock on a scene object that keeps its clicks closed until it opens (a coin
// price, ads to watch). The scene-object lock implements it; a scene object asks the first
// one on itself or its children: a click on a locked object only asks the lock to open, and
// when the lock opens it calls its unlock callback.
#pragma once

#include "scene/callback.h"

namespace Vellum {

class ClickLock {
 public:
  virtual ~ClickLock() = default;
  virtual bool isLocked() const = 0;
  virtual void TryUnlock() = 0;
  virtual Callback& unlockCallback() = 0;
};

}  // namespace Vellum
