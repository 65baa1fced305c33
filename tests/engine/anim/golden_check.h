// Golden-image check of the animation tests: the committed PNGs under tests/engine/anim/golden/.
// Run with KILN_UPDATE_GOLDEN=1 to write them after a deliberate change, look, and commit.
#pragma once

#include <gtest/gtest.h>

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

inline void WritePng(const std::string& path, const Texture& img) {
  Texture2D copy(img.width(), img.height());
  std::copy(img.pixels(), img.pixels() + img.width() * img.height(), copy.pixels());
  auto bytes = copy.EncodeToPNG();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Channels may differ by 3 (rounding); anything more fails and writes the actual image.
inline void ExpectMatchesGolden(const Texture& img, const std::string& name) {
  std::string path = std::string(KILN_SOURCE_DIR) + "/tests/engine/anim/golden/" + name + ".png";
  if (const char* u = std::getenv("KILN_UPDATE_GOLDEN"); u && std::string(u) == "1") {
    WritePng(path, img);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::string out = std::string(KILN_GOLDEN_OUT) + "/" + name + ".png";
  if (!in) {
    WritePng(out, img);
    ADD_FAILURE() << "no golden " << path << " (run with KILN_UPDATE_GOLDEN=1 to create it)";
    return;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Texture2D golden;
  ASSERT_TRUE(golden.LoadImage(bytes)) << path;
  bool same = golden.width() == img.width() && golden.height() == img.height();
  int bad = 0;
  if (same)
    for (int i = 0; i < img.width() * img.height(); ++i) {
      Color32 a = img.pixels()[i], b = golden.pixels()[i];
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      bad += d > 3;
    }
  if (!same || bad > 0) {
    WritePng(out, img);
    ADD_FAILURE() << name << ": " << (same ? std::to_string(bad) + " pixels differ" : std::string("size differs"))
                  << "; actual image written to " << out;
  }
}

}  // namespace kiln::test
