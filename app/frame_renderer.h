// Draws one frame of the game into the screen target.
#pragma once

namespace kiln {
class RenderTexture;
void RenderScreen(RenderTexture& screen);
}  // namespace kiln
