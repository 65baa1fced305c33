#include "app/frame_renderer.h"

#include "engine/render/render_texture.h"

namespace kiln {

void RenderScreen(RenderTexture& screen) {
  // Until cameras render, the frame is a plain dark background.
  Color32* p = screen.pixels();
  for (int i = 0, n = screen.width() * screen.height(); i < n; ++i) p[i] = Color32{20, 24, 32, 255};
  screen.MarkChanged();
}

}  // namespace kiln
