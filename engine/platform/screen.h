#pragma once
// The display the game draws on: size in pixels, density, safe area and orientation. The player
// sets them from the window (or the simulated device); everything else reads them.
namespace kiln {

struct Screen {
  struct SafeRect {
    float x = 0, y = 0, w = 0, h = 0;
  };
  enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

  static int width();   // 1024 by default
  static int height();  // 768 by default
  // Sizes are kept within 1..kMaxSize, the largest texture the renderer makes.
  static void SetSize(int width, int height);
  static constexpr int kMaxSize = 8192;
  static float dpi();   // 96 by default
  static void SetDpi(float dpi);
  // The full screen unless set; an explicit safe area stays until ClearSafeArea.
  static SafeRect safeArea();
  static void SetSafeArea(SafeRect area);
  static void SetSafeArea(float x, float y, float w, float h) { SetSafeArea(SafeRect{x, y, w, h}); }
  static void ClearSafeArea();
  static ScreenOrientation orientation();  // LandscapeLeft by default
  static void SetOrientation(ScreenOrientation orientation);
  static void ResetForTests();
};

}  // namespace kiln
