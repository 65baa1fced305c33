#pragma once
// What a load request asks of a banner, and where the panel ad sits: records the hub hands to
// the network services.
namespace Quorvik {

class AdPreferences {
 public:
  enum class BannerSize { SMALL = 0, LARGE = 1, SMART = 2 };
  enum class BannerPosition { TOP = 0, BOTTOM = 1 };

  BannerSize banner_size = BannerSize::SMALL;
  BannerPosition banner_position = BannerPosition::TOP;
};

// The offset of the panel ad, in screen pixels.
struct AdOffset {
  int x = 0;
  int y = 0;
  static AdOffset GetDefault() { return {}; }
  bool operator==(const AdOffset&) const = default;
};

}  // namespace Quorvik
