// Golden-image checks. Each golden is a committed PNG under tests/engine/render/golden/. A test
// image that differs is written to <build>/.../golden_actual/<name>.png for a look.
// To create or refresh goldens after a deliberate change of the pictures, run the tests with
// KILN_UPDATE_GOLDEN=1 in the environment, look at the new PNGs, and commit them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/texture2d.h"

#ifndef KILN_GOLDEN_OUT
#define KILN_GOLDEN_OUT "golden_actual"
#endif

namespace kiln::test {

inline std::string GoldenDir() { return std::string(KILN_SOURCE_DIR) + "/tests/engine/render/golden"; }

inline void WritePng(const std::string& path, const Texture& img) {
  Texture2D copy(img.width(), img.height());
  std::copy(img.pixels(), img.pixels() + img.width() * img.height(), copy.pixels());
  auto bytes = copy.EncodeToPNG();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Pixels may differ by a small rounding amount (max 3 per channel); anything more fails.
// `dir` is the folder of the committed goldens.
inline void ExpectMatchesGoldenIn(const std::string& dir, const Texture& img, const std::string& name) {
  std::string path = dir + "/" + name + ".png";
  const char* update = std::getenv("KILN_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    WritePng(path, img);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    WritePng(std::string(KILN_GOLDEN_OUT) + "/" + name + ".png", img);
    ADD_FAILURE() << "no golden " << path << " (run with KILN_UPDATE_GOLDEN=1 to create it)";
    return;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Texture2D golden;
  ASSERT_TRUE(golden.LoadImage(bytes)) << path;
  bool same = golden.width() == img.width() && golden.height() == img.height();
  int bad = 0, worst = 0;
  if (same) {
    for (int i = 0; i < img.width() * img.height(); ++i) {
      Color32 a = img.pixels()[i], b = golden.pixels()[i];
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      worst = std::max(worst, d);
      bad += d > 3;
    }
  }
  if (!same || bad > 0) {
    std::string out = std::string(KILN_GOLDEN_OUT) + "/" + name + ".png";
    WritePng(out, img);
    ADD_FAILURE() << name << ": " << (same ? std::to_string(bad) + " pixels differ (worst " + std::to_string(worst) + ")"
                                           : std::string("size differs")) << "; actual image written to " << out;
  }
}

inline void ExpectMatchesGolden(const Texture& img, const std::string& name) {
  ExpectMatchesGoldenIn(GoldenDir(), img, name);
}

}  // namespace kiln::test
