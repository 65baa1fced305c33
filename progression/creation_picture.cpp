/*
 * Helpers that keep picture offsets as text settings, rebuild transparent pixels from two captures
 * and write the finished PNG to disk.
 */
#include "progression/creation_picture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/math_utils.h"
#include "core/saved_data.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "scene/invariant_number.h"

namespace Quorvik {

std::string CreationPicture::Folder() { return kiln::Application::persistentDataPath() + "/smart/"; }

float CreationPicture::ReadOffset(int id, char axis) {
  const std::string key = OffsetKey(id, axis);
  // For id 12 and axis x the key is "resource_12_offset_x".
  return SavedData::HasKey(key) ? MathUtils::ParseFloat(SavedData::GetString(key), 0) : 0.0f;
}

void CreationPicture::WriteOffset(int id, char axis, float value) {
  SavedData::SetString(OffsetKey(id, axis), Vellum::InvariantFloatText(value));
}

kiln::Color32 CreationPicture::Recover(kiln::Color32 b, kiln::Color32 w) {
  // In 8-bit units: alpha = black.red - white.red + 255; colour = black / alpha, rounded.
  const int alpha = std::clamp(int(b.r) - int(w.r) + 255, 0, 255);
  // Handled apart because the division below would be by zero.
  if (alpha == 0) return {0, 0, 0, 0};
  if (alpha == 255) return {b.r, b.g, b.b, 255};
  // Adding alpha / 2 rounds to nearest. Red 100 on black and 155 on white give alpha 200 and
  // colour (25500 + 100) / 200 = 128. The cap keeps a channel brighter than alpha from wrapping
  // around in 8 bits.
  auto channel = [alpha](uint8_t c) { return static_cast<uint8_t>(std::min(255, (c * 255 + alpha / 2) / alpha)); };
  return {channel(b.r), channel(b.g), channel(b.b), static_cast<uint8_t>(alpha)};
}

bool CreationPicture::Write(const std::string& who, const std::string& path, const std::vector<uint8_t>& png) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // A folder that could not be created shows up here as a failed open. The flush brings errors of
  // buffered data to light before success is reported.
  if (!out || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())) || !out.flush()) {
    kiln::Debug::LogWarning(who + ": cannot write " + path);
    return false;
  }
  return true;
}

// 2.5 gives 2 and 3.5 gives 4 in the default rounding mode.
int CreationPicture::Nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace Quorvik
