// Draws one frame of the game into the screen target.
#pragma once

namespace kiln {
class RenderTexture;
void RenderScreen(RenderTexture& screen);
// Renders only the cameras that draw into textures (a frame whose screen nobody sees).
void RenderTextureCameras();
}  // namespace kiln
