// RenderSystem: draws a frame. Every enabled camera renders in depth order into its target
// texture or the screen; then the overlay passes (screen-space UI) draw on the screen. Other
// modules add passes: a camera pass runs after a camera's renderers, an overlay pass once per
// frame after all cameras.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/render_context.h"
#include "engine/render/render_texture.h"

namespace kiln {

struct RenderSystem {
  // Renders a frame into `screen`, which also becomes RenderTexture::screen() (read back by
  // ReadPixels while no render target is active). The screen is cleared to opaque black first.
  static void RenderFrame(const std::shared_ptr<RenderTexture>& screen);
  // The same for a screen the caller owns; it must outlive reads of RenderTexture::screen().
  static void RenderFrame(RenderTexture& screen);

  // Draws one camera's view into a target now.
  static void RenderCamera(Camera& camera, Texture& target);

  using CameraPass = std::function<void(Camera& camera, const RenderContext& ctx)>;
  using OverlayPass = std::function<void(Texture& screen)>;
  // Passes run in order of their `order` (then of adding). Returns an id for RemovePass.
  static int AddCameraPass(CameraPass pass, int order = 0);
  static int AddOverlayPass(OverlayPass pass, int order = 0);
  static void RemovePass(int id);

  static Camera* currentCamera();
  static uint64_t framesRendered();
};

}  // namespace kiln
