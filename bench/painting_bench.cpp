// Colouring and painting against their peers, in one run:
//   flood_fill_vs_opencv: every area of a 2048 x 1536 picture of 2,000 white areas inside
//     5-pixel black outlines filled from its centre, ours (with the fill's jumps) against
//     cv::floodFill on the same pixels and seeds; both must leave the same pixels.
//   brush_stroke_vs_pixman: 1,000 soft stamps of a brush of radius 64 (10 % of the paint over
//     what is there), ours against pixman compositing a solid colour through the same disc at
//     10 % onto the same picture; the pictures must agree within one step per covering stamp
//     (ours keeps the integer part of each mix, pixman rounds).
#include <opencv2/imgproc.hpp>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/paired.h"
#include "templates/creative/colouring/flood_fill.h"
#include "templates/creative/common/colors.h"
#include "templates/creative/painting/brush.h"

namespace {

constexpr int W = 2048, H = 1536, COLS = 50, ROWS = 40, LINE = 5;

struct Page {
  std::vector<uint32_t> pixels;
  std::vector<std::pair<int, int>> seeds;
};

Page MakePage() {
  Page p;
  const uint32_t white = Vellum::Colors::Word({255, 255, 255, 255}), black = Vellum::Colors::Word({0, 0, 0, 255});
  p.pixels.assign(static_cast<size_t>(W) * H, white);
  auto colX = [](int c) { return c * W / COLS; };
  auto rowY = [](int r) { return r * H / ROWS; };
  for (int c = 1; c < COLS; ++c)
    for (int y = 0; y < H; ++y)
      for (int k = 0; k < LINE; ++k) p.pixels[colX(c) + k + y * W] = black;
  for (int r = 1; r < ROWS; ++r)
    for (int x = 0; x < W; ++x)
      for (int k = 0; k < LINE; ++k) p.pixels[x + (rowY(r) + k) * W] = black;
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLS; ++c) p.seeds.emplace_back((colX(c) + colX(c + 1)) / 2, (rowY(r) + rowY(r + 1)) / 2);
  return p;
}

uint32_t TargetOf(size_t i) {
  return Vellum::Colors::Word({static_cast<uint8_t>(40 + i % 200), static_cast<uint8_t>(90 + i % 150), 200, 255});
}

bool FloodFillComparison(const kiln::bench::PairedArgs& args) {
  Page page = MakePage();
  Vellum::FillMasks masks;
  // Made once per picture when the layer starts (not per tap).
  masks.Build(W, H, 3, [&](int i) {
    uint32_t w = page.pixels[i];  // little-endian RGBA bytes
    return Vellum::Colors::IsOutline(kiln::Color32{static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                                                    static_cast<uint8_t>(w >> 16), static_cast<uint8_t>(w >> 24)});
  });
  std::vector<uint32_t> ours, peer;
  kiln::bench::PairedSide oursSide{[&] {
                                     for (size_t i = 0; i < page.seeds.size(); ++i) {
                                       Vellum::FloodFill f(masks, ours.data(), TargetOf(i), page.seeds[i].first,
                                                           page.seeds[i].second, 12345u + static_cast<uint32_t>(i));
                                       while (f.Step(1 << 30)) {}
                                     }
                                   },
                                   [&] { ours = page.pixels; }};
  kiln::bench::PairedSide peerSide{[&] {
                                     cv::Mat img(H, W, CV_32SC1, peer.data());
                                     for (size_t i = 0; i < page.seeds.size(); ++i) {
                                       int32_t v;
                                       uint32_t t = TargetOf(i);
                                       std::memcpy(&v, &t, 4);
                                       cv::floodFill(img, cv::Point(page.seeds[i].first, page.seeds[i].second),
                                                     cv::Scalar(v), nullptr, cv::Scalar(), cv::Scalar(), 4);
                                     }
                                   },
                                   [&] { peer = page.pixels; }};
  auto r = kiln::bench::RunPaired(oursSide, peerSide, args.rounds, 1, args.seed);
  size_t differ = 0;
  for (size_t i = 0; i < ours.size(); ++i) differ += ours[i] != peer[i];
  char why[96];
  std::snprintf(why, sizeof why, "%zu pixels differ", differ);
  std::printf("flood fill: %zu areas of %d x %d, %zu pixels differ\n", page.seeds.size(), W, H, differ);
  return kiln::bench::ReportPaired("flood_fill_vs_opencv", r, "<=1.0", differ == 0, why);
}

bool BrushComparison(const kiln::bench::PairedArgs& args) {
  constexpr int CW = 1024, CH = 768, R = 64, STAMPS = 1000;
  const kiln::Color paint(0.9f, 0.3f, 0.2f, 1);
  std::vector<kiln::Color32> start(static_cast<size_t>(CW) * CH);
  for (int y = 0; y < CH; ++y)
    for (int x = 0; x < CW; ++x)
      start[x + y * CW] = {static_cast<uint8_t>(x & 255), static_cast<uint8_t>(y & 255), 180, 255};
  std::vector<std::pair<int, int>> centres;
  for (int i = 0; i < STAMPS; ++i) centres.emplace_back(80 + (i * 37) % (CW - 160), 80 + (i * 53) % (CH - 160));

  std::vector<kiln::Color32> ours, peer;
  Vellum::Brush brush(paint, 1, false);
  kiln::bench::PairedSide oursSide{[&] {
                                     Vellum::BrushCanvas c{ours.data(), start.data(), CW, CH};
                                     for (auto [x, y] : centres) brush.Disc(c, static_cast<float>(x), static_cast<float>(y), R, true);
                                   },
                                   [&] { ours = start; }};
  // The same disc as a mask: (dx² + dy² < R²), at 10 % (25.5 of 255, rounded to 26).
  const int D = 2 * R + 1;
  int stride = (D + 3) & ~3;
  std::vector<uint8_t> maskBits(static_cast<size_t>(stride) * D, 0);
  for (int y = 0; y < D; ++y)
    for (int x = 0; x < D; ++x)
      if ((x - R) * (x - R) + (y - R) * (y - R) < R * R) maskBits[x + y * stride] = 26;
  pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, D, D, reinterpret_cast<uint32_t*>(maskBits.data()), stride);
  pixman_color_t colour{static_cast<uint16_t>(paint.r * 65535), static_cast<uint16_t>(paint.g * 65535),
                        static_cast<uint16_t>(paint.b * 65535), 0xffff};
  pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
  kiln::bench::PairedSide peerSide{[&] {
                                     // Rows run bottom-up in our pictures; a mirrored disc is the same disc.
                                     pixman_image_t* dst = pixman_image_create_bits(
                                         PIXMAN_a8b8g8r8, CW, CH, reinterpret_cast<uint32_t*>(peer.data()), CW * 4);
                                     for (auto [x, y] : centres)
                                       pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, dst, 0, 0, 0, 0, x - R, y - R, D, D);
                                     pixman_image_unref(dst);
                                   },
                                   [&] { peer = start; }};
  auto r = kiln::bench::RunPaired(oursSide, peerSide, args.rounds, 1, args.seed);
  // Ours keeps the integer part of each mix, pixman rounds: a pixel may drift by one per stamp
  // that covers it.
  std::vector<int> cover(ours.size(), 0);
  for (auto [cx, cy] : centres)
    for (int y = cy - R; y <= cy + R; ++y)
      for (int x = cx - R; x <= cx + R; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < R * R) ++cover[x + y * CW];
  int worst = 0, excess = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    int d = std::max({std::abs(ours[i].r - peer[i].r), std::abs(ours[i].g - peer[i].g), std::abs(ours[i].b - peer[i].b)});
    worst = std::max(worst, d);
    excess = std::max(excess, d - std::max(1, cover[i]));
  }
  pixman_image_unref(mask);
  pixman_image_unref(solid);
  char why[96];
  std::snprintf(why, sizeof why, "pictures differ by %d more than one per covering stamp", excess);
  std::printf("brush stroke: %d stamps of radius %d, largest difference %d (within one per covering stamp: %s)\n",
              STAMPS, R, worst, excess <= 0 ? "yes" : "no");
  return kiln::bench::ReportPaired("brush_stroke_vs_pixman", r, "<=1.0", excess <= 0, why);
}

}  // namespace

int main(int argc, char** argv) {
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 7);
  bool ok = FloodFillComparison(args);
  ok &= BrushComparison(args);
  return ok ? 0 : 1;
}
