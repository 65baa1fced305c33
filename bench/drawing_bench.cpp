// The draw layer's completion measure on a 1024 x 768 layer: one check after each of 1,000
// stamps (each check measures the next of the 36 blocks), against a bare count of the layer's
// alpha over the same blocks. Both must arrive at the same block counts.
//   draw_completion_vs_bare: goal <= 1.2.
// And a drag stroke of 500 stamps into a 1024 x 768 layer (mask painted, revealed picture
// composed), against pixman adding the same stamp shapes into an a8 mask and composing the
// picture through it; both must show the same pixels.
//   draw_stamps_vs_pixman: goal <= 1.0.
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/paired.h"
#include "templates/creative/drawing/draw_completion.h"
#include "templates/creative/drawing/reveal_mask.h"
#include "templates/creative/painting/brush.h"

namespace {

// Runs two paired timings and turns their outcomes into the exit code: main calls StampComparison
// first, then does the completion measure itself. Each side is a pair of lambdas, one doing the
// work and one putting its buffers back to the start. Stamps pile up in those buffers, so a run
// only means something after its reset. What the last run left behind is then compared between the
// sides, and that match goes into the report together with the time ratio.
bool StampComparison(const kiln::bench::PairedArgs& args) {
  constexpr int W = 1024, H = 768, STAMPS = 500;
  constexpr float R = 25;
  kiln::Texture2D picture(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      picture.SetPixel32(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200, static_cast<uint8_t>(x < 40 ? 0 : 255)});
  std::vector<kiln::Vector2> path;
  // One point more than there are stamps, because stamp i spans points i - 1 and i: 501 points
  // give 500 capsules.
  for (int i = 0; i <= STAMPS; ++i) path.push_back({512 + 420 * std::sin(i * 0.02f), 384 + 300 * std::sin(i * 0.031f)});
  // The stamp shapes (a capsule from the previous point), as a8 masks for the peer, made once.
  struct Shape { int x, y, w, h; std::vector<uint8_t> bits; int stride; pixman_image_t* image; };
  std::vector<Shape> shapes;
  for (int i = 1; i <= STAMPS; ++i) {
    Vellum::RevealMask one;
    kiln::Vector2 a = path[i - 1], b = path[i];
    Shape s;
    s.x = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - R)));
    s.y = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - R)));
    int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + R)));
    int y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + R)));
    // x1 and y1 are the last pixels inside the box, hence the + 1. Pixman needs rows that are a
    // multiple of 4 bytes, so a width of 53 gets a stride of 56.
    s.w = x1 - s.x + 1, s.h = y1 - s.y + 1, s.stride = (s.w + 3) & ~3;
    kiln::Texture2D box(s.w, s.h);
    box.Fill({255, 255, 255, 255});
    one.Start(box, false);
    // The box corner is a whole number of pixels, so the shifted capsule keeps its place on the
    // pixel grid and covers the same pixels as in the full layer.
    one.Stamp(a - kiln::Vector2(s.x, s.y), b - kiln::Vector2(s.x, s.y), R, true);
    s.bits.assign(static_cast<size_t>(s.stride) * s.h, 0);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) s.bits[x + y * s.stride] = one.IsIn(x, y) ? 255 : 0;
    // Pixman keeps this pointer and does not copy the bytes, so s.bits must not be resized or
    // freed while the image lives.
    s.image = pixman_image_create_bits(PIXMAN_a8, s.w, s.h, reinterpret_cast<uint32_t*>(s.bits.data()), s.stride);
    // Moving hands over the vector's heap buffer, so the address held by the image stays valid
    // here and when shapes grows. A copied Shape would have its own buffer while its image still
    // pointed at the old one.
    shapes.push_back(std::move(s));
  }
  Vellum::RevealMask ours;
  kiln::bench::PairedSide oursSide{[&] {
                                     for (int i = 1; i <= STAMPS; ++i) ours.Stamp(path[i - 1], path[i], R, true);
                                   },
                                   [&] { ours.Start(picture, false); }};
  // 1024 is already a multiple of 4, so this mask can use W itself as its stride.
  std::vector<uint8_t> maskBits(static_cast<size_t>(W) * H);
  std::vector<uint32_t> shown(static_cast<size_t>(W) * H);
  // a8b8g8r8 names the channels from the high byte down, so on a little-endian machine red comes
  // first in memory, as in Color32.
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8b8g8r8, W, H, reinterpret_cast<uint32_t*>(picture.pixels()), W * 4);
  pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, W, H, reinterpret_cast<uint32_t*>(maskBits.data()), W);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, W, H, shown.data(), W * 4);
  kiln::bench::PairedSide peerSide{[&] {
                                     for (const Shape& s : shapes) {
                                       // ADD saturates, so where capsules overlap 255 + 255 stays
                                       // 255 and the mask remains either 0 or 255.
                                       pixman_image_composite32(PIXMAN_OP_ADD, s.image, nullptr, mask, 0, 0, 0, 0, s.x, s.y, s.w, s.h);
                                       // SRC rewrites the whole box, clearing it where the mask is
                                       // 0. It therefore reads the accumulated mask, already
                                       // holding this stamp; through s.image alone it would wipe
                                       // what earlier stamps revealed in the same box.
                                       pixman_image_composite32(PIXMAN_OP_SRC, src, mask, dst, s.x, s.y, s.x, s.y, s.x, s.y, s.w, s.h);
                                     }
                                   },
                                   [&] {
                                     std::fill(maskBits.begin(), maskBits.end(), 0);
                                     std::fill(shown.begin(), shown.end(), 0);
                                   }};
  auto r = kiln::bench::RunPaired(oursSide, peerSide, args.rounds, 1, args.seed);
  // Pixman keeps colour under zero alpha (premultiplied pictures do not); compare what shows.
  size_t differ = 0;
  const kiln::Color32* mine = ours.shown()->pixels();
  for (size_t i = 0; i < shown.size(); ++i) {
    // Unpacks the word from the low byte up: red, green, blue, then alpha.
    kiln::Color32 p{static_cast<uint8_t>(shown[i]), static_cast<uint8_t>(shown[i] >> 8), static_cast<uint8_t>(shown[i] >> 16),
                    static_cast<uint8_t>(shown[i] >> 24)};
    bool same = p.a == 0 ? mine[i].a == 0 : (p.r == mine[i].r && p.g == mine[i].g && p.b == mine[i].b && p.a == mine[i].a);
    differ += !same;
  }
  // The images only borrow their pixels; the vectors free those later, at the end of the function.
  for (Shape& s : shapes) pixman_image_unref(s.image);
  pixman_image_unref(src);
  pixman_image_unref(mask);
  pixman_image_unref(dst);
  std::printf("draw stamps: %d stamps of radius %.0f on %d x %d, %zu pixels differ\n", STAMPS, R, W, H, differ);
  char why[64];
  std::snprintf(why, sizeof why, "%zu pixels differ", differ);
  return kiln::bench::ReportPaired("draw_stamps_vs_pixman", r, "<=1.0", differ == 0, why);
}

}  // namespace

int main(int argc, char** argv) {
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 9);
  // Kept aside rather than returned on, so the completion measure runs and reports even when this
  // one fails.
  bool stampsOk = StampComparison(args);
  constexpr int W = 1024, H = 768, STAMPS = 1000, N = 6;
  std::vector<kiln::Color32> reference(static_cast<size_t>(W) * H, {255, 255, 255, 255});
  // Leaves an ellipse opaque, 600 pixels to each side and 300 up and down from the centre. The
  // sides of the picture cut it off, and the four corner blocks end up with no opaque pixel at
  // all.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if ((x - 512) * (x - 512) / 4 + (y - 384) * (y - 384) > 300 * 300) reference[x + y * W].a = 0;
  // The revealed picture after each stamp: stamps of radius 40 along a wandering stroke.
  std::vector<kiln::Color32> revealed(reference.size(), {0, 0, 0, 0});
  Vellum::Brush brush(kiln::Color(1, 1, 1, 1), 1, true);
  // Holds raw pointers into both vectors and is shared by both sides, so the resets refill
  // revealed in place and never reallocate it.
  Vellum::BrushCanvas canvas{revealed.data(), reference.data(), W, H};
  std::vector<std::pair<float, float>> points;
  for (int i = 0; i < STAMPS; ++i)
    points.emplace_back(512 + 450 * std::sin(i * 0.013f) * std::cos(i * 0.0021f), 384 + 330 * std::sin(i * 0.0171f));

  long long oursSum = 0, bareSum = 0;
  Vellum::DrawCompletion ours;
  kiln::bench::PairedSide oursSide{[&] {
                                     oursSum = 0;
                                     for (int i = 0; i < STAMPS; ++i) {
                                       // Both sides draw the same discs inside the timed part, so
                                       // the ratio covers drawing plus counting, not counting
                                       // alone.
                                       brush.Disc(canvas, points[i].first, points[i].second, 40, false);
                                       ours.CheckProgress(revealed.data(), 1.0f / 60);
                                       // The check has already moved currentBlock on, so the block
                                       // just measured is the one before it. Adding N * N first
                                       // keeps the wrap positive: a currentBlock of 0 gives 35.
                                       int b = (ours.currentBlock + N * N - 1) % (N * N);
                                       // Rounded to whole thousandths, so the two sums can be
                                       // compared exactly as integers.
                                       oursSum += std::lround(ours.blockProgress[b] * 1e3);
                                     }
                                   },
                                   [&] {
                                     std::fill(revealed.begin(), revealed.end(), kiln::Color32{0, 0, 0, 0});
                                     // Also restarts the order of the blocks; the bare side counts
                                     // block i % 36 at stamp i, so both have to begin at block 0.
                                     ours.Start(reference.data(), W, H);
                                   }};
  // The bare side knows the picture's own count per block beforehand, as the layer does.
  const int bw = W / N, bh = H / N;
  std::vector<int> present(N * N, 0);
  for (int b = 0; b < N * N; ++b)
    for (int y = (b / N) * bh; y < (b / N) * bh + bh; ++y)
      for (int x = (b % N) * bw; x < (b % N) * bw + bw; ++x) present[b] += reference[x + y * W].a != 0;
  kiln::bench::PairedSide bareSide{[&] {
                                     bareSum = 0;
                                     for (int i = 0; i < STAMPS; ++i) {
                                       brush.Disc(canvas, points[i].first, points[i].second, 40, false);
                                       // Blocks are numbered row by row: b = 7 is column 1 of row
                                       // 1 and starts at x 170, y 128.
                                       int b = i % (N * N), x0 = (b % N) * bw, y0 = (b / N) * bh;
                                       int revealedCount = 0, presentCount = present[b];
                                       for (int y = y0; y < y0 + bh; ++y)
                                         for (int x = x0; x < x0 + bw; ++x) revealedCount += revealed[x + y * W].a != 0;
                                       // A block counts as done at 90 % of its opaque pixels, and
                                       // this figure is not capped: a full block of 21760 pixels
                                       // is measured against 19584 and gives 1111. A block without
                                       // opaque pixels counts as done, which also avoids dividing
                                       // by zero.
                                       bareSum += presentCount ? std::lround(revealedCount / (presentCount * 0.9f) * 1e3) : 1000;
                                     }
                                   },
                                   [&] { std::fill(revealed.begin(), revealed.end(), kiln::Color32{0, 0, 0, 0}); }};
  auto r = kiln::bench::RunPaired(oursSide, bareSide, args.rounds, 1, args.seed);
  std::printf("draw completion: %d checks of %d blocks on %d x %d, sums %lld and %lld\n", STAMPS, N * N, W, H, oursSum,
              bareSum);
  char why[96];
  std::snprintf(why, sizeof why, "block sums %lld and %lld", oursSum, bareSum);
  bool ok = kiln::bench::ReportPaired("draw_completion_vs_bare", r, "<=1.2", oursSum == bareSum, why);
  return ok && stampsOk ? 0 : 1;
}
