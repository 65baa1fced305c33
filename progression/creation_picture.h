// Shared steps of the creation renderers: the pictures' folder and file names, the offset keys
// (written with "." so that a locale change never misreads them), and the alpha recovery from a
// capture on black and one on white.
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"

namespace Quorvik {

struct CreationPicture {
  // The data folder's "smart" folder, ending in "/".
  static std::string Folder();
  static std::string PicturePath(const std::string& id) { return Folder() + "smartObj_" + id + ".png"; }
  static std::string OffsetKey(int id, char axis) { return "resource_" + std::to_string(id) + "_offset_" + axis; }
  // The stored offset under that key, read tolerantly; 0 when missing.
  static float ReadOffset(int id, char axis);
  static void WriteOffset(int id, char axis, float value);
  // alpha = black.red - white.red + 1; colour = black / alpha, or transparent black.
  static kiln::Color32 Recover(kiln::Color32 onBlack, kiln::Color32 onWhite);
  // Writes PNG bytes; false with one log line ("<who>: ...") on a file error.
  static bool Write(const std::string& who, const std::string& path, const std::vector<uint8_t>& png);
  // Rounds to the nearest integer, halves to even.
  static int Nearest(double v);
};

}  // namespace Quorvik
