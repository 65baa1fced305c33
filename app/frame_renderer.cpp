#include "app/frame_renderer.h"

#include "engine/render/render_system.h"

namespace kiln {

void RenderScreen(RenderTexture& screen) { RenderSystem::RenderFrame(screen); }

}  // namespace kiln
