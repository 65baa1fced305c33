/*
 * The render system draws the whole screen frame; the texture-only path picks out active cameras
 * that have a target texture.
 */
#include "app/frame_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace kiln {

void RenderScreen(RenderTexture& screen) { RenderSystem::RenderFrame(screen); }

void RenderTextureCameras() {
  for (Camera* cam : Camera::allCameras())
    if (cam->targetTexture && cam->gameObject() && cam->gameObject()->activeInHierarchy())
      RenderSystem::RenderCamera(*cam, *cam->targetTexture);
}

}  // namespace kiln
