#pragma once
// A fresh folder under /tmp for one test, removed afterwards.
#include "tests/support/temp_folder.h"

namespace kiln::test {

struct TempDir : TempFolder {
  TempDir() : TempFolder("kiln_platform") {}
};

}  // namespace kiln::test
