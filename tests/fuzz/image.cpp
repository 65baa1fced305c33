// Images: the decoder of textures (PNG, JPEG ... through one call), bounded in size.
#include <string>

#include "engine/render/png_codec.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/quiet_log.h"

KILN_FUZZ_TARGET(image) {
  kiln::fuzz::QuietLog();
  kiln::DecodedImage image;
  std::string error;
  kiln::DecodeImage(data, size, image, error);
  return 0;
}
