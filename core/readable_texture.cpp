#include "core/readable_texture.h"

#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"

namespace Quorvik {

std::shared_ptr<kiln::Texture2D> ReadableTexture::MakeTextureReadable(const kiln::Texture* texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
  const int w = texture->width(), h = texture->height();
  // The active target is taken before the blit, which makes its destination active: restoring
  // a target read after it would leave the released temporary active.
  auto previous = kiln::RenderTexture::active();
  auto target = kiln::RenderTexture::GetTemporary(w, h, 0);
  kiln::Graphics::Blit(*texture, target);
  kiln::RenderTexture::set_active(target);
  auto readable = std::make_shared<kiln::Texture2D>(w, h);
  readable->ReadPixels(kiln::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
  readable->Apply();
  kiln::RenderTexture::set_active(previous);
  kiln::RenderTexture::ReleaseTemporary(target);
  return readable;
}

}  // namespace Quorvik
