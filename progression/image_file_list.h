// ImageFileList: reads the saved photos back as sprites ("_from_vellum" photos of the earlier
// edition at 50 pixels per unit, others at 100). Files that yield no bytes or no image are
// skipped with a log line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/field_io.h"
#include "engine/render/sprite.h"

namespace Quorvik {

class ImageFileList : public kiln::Behaviour {
  KILN_COMPONENT(ImageFileList, kiln::Behaviour)

 public:
  std::vector<std::string> fileNames;
  std::vector<std::string> paths;  // full path of each returned sprite's file

  std::vector<std::shared_ptr<kiln::Sprite>> GetAllImageFiles(bool all);
};

}  // namespace Quorvik
