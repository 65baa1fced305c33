// ReadableTexture: a copy of any texture whose pixels the CPU can read and change, made by
// drawing it into a temporary render target and reading that back.
#pragma once

#include <memory>

namespace kiln {
class Texture;
class Texture2D;
}  // namespace kiln

namespace Quorvik {

struct ReadableTexture {
  // A new texture of the same size with the texture's pixels; nullptr for a missing texture.
  static std::shared_ptr<kiln::Texture2D> MakeTextureReadable(const kiln::Texture* texture);
};

}  // namespace Quorvik
