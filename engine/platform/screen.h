#pragma once
// The display the game draws on: size in pixels, density, safe area, orientation, display
// cutouts and the device's orientation. The player sets them from the window (or the simulated
// device, or its command line); everything else reads them.
#include <string>
#include <vector>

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

  // How the device is held; face up, face down and unknown are not screen orientations.
  enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };
  static DeviceOrientation deviceOrientation();  // LandscapeLeft by default
  static void SetDeviceOrientation(DeviceOrientation orientation);
  // Parses "portrait", "portrait_upside_down", "landscape_left", "landscape_right", "face_up",
  // "face_down", "unknown"; false for anything else.
  static bool ParseDeviceOrientation(const std::string& text, DeviceOrientation& out);

  // Display cutouts (notches) in screen pixels, origin bottom left; none by default.
  static std::vector<SafeRect> cutouts();
  static void SetCutouts(std::vector<SafeRect> rects);
  // Parses "x,y,w,h" (numbers, w and h above 0); false for anything else.
  static bool ParseCutout(const std::string& text, SafeRect& out);
  static void ResetForTests();
};

}  // namespace kiln
