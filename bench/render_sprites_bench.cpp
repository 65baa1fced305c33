// Sprites, scaled and alpha-blended (rotated or not), drawn into a 1024 x 768 target: our
// rasterizer against the strongest software peers at their fastest settings, in paired rounds:
//   pixman  a8r8g8b8 premultiplied, bilinear, solid alpha mask
//   cairo   ARGB32 image surface, bilinear pattern, paint with alpha
//   SDL2    software renderer on an ARGB8888 surface with an ARGB8888 texture
//   floor   the machine's bare memory traffic of the frame: the clear plus a plain row copy
//           into every sprite's rectangle, measured in the same run
// Every comparison first checks that both sides drew the same picture (mean channel difference).
// --sizes=50,500,5000 sets the sprite counts of the unrotated pixman comparison; the other
// comparisons use 500 sprites.
#include <SDL.h>
#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/paired.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/span_kernels.h"
#include "engine/render/texture2d.h"

namespace {

constexpr int kW = 1024, kH = 768, kTex = 64;
// Default limit of Compare on the mean over every channel byte of the whole frame, background
// included, so a small area with a strong difference can still pass. The rotated comparison passes
// its own, looser limit.
constexpr double kMaxMeanDiff = 2.0;  // channel units 0..255

// One list of these drives every side, so each Draw has to turn the same top-down, clockwise
// convention into that of its own library. x and y may be negative, and a rectangle may hang over
// any border of the target.
struct Placement {
  int x, y, w, h;  // destination rectangle, top-down pixels
  float angle;     // degrees, clockwise on screen
  uint8_t alpha;
};

// A soft disc with a colour gradient, so filtering and blending both matter.
kiln::Texture2D MakeSpriteTexture() {
  kiln::Texture2D t(kTex, kTex);
  for (int y = 0; y < kTex; ++y)
    for (int x = 0; x < kTex; ++x) {
      // Distance from the texel's centre to the texture's centre. Alpha is 1 up to 29 texels,
      // falls to 0 at 30, and so the two outermost rows and columns are fully transparent: at x =
      // 1 the distance is at least 30.5.
      float d = std::hypot(x + 0.5f - kTex / 2.0f, y + 0.5f - kTex / 2.0f);
      float a = std::clamp(kTex / 2.0f - 2 - d, 0.0f, 1.0f);
      // The colour ramps fit a byte only because kTex is 64: at 63 they give 252, 66 and 191. A
      // larger texture would wrap the red ramp.
      t.SetPixel32(x, y, kiln::Color32{uint8_t(x * 4), uint8_t(255 - y * 3), uint8_t(128 + x), uint8_t(std::lround(a * 255))});
    }
  return t;
}

// The fixed seed gives the same list for the same arguments on every run, and a shorter unrotated
// list is the beginning of a longer one. A rotated list takes one more draw per sprite, so its
// rectangles part from the unrotated ones after the first sprite.
std::vector<Placement> MakePlacements(int count, bool rotated) {
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> px(-32, kW - 32), py(-32, kH - 32), size(32, 128), alpha(128, 255);
  std::uniform_real_distribution<float> angle(0, 360);
  std::vector<Placement> out;
  for (int i = 0; i < count; ++i) {
    int s = size(rng);
    // The height follows from the width: 32 gives 32 and 128 gives 104. The braces fix the order
    // of the draws from left to right, which keeps the list reproducible.
    out.push_back({px(rng), py(rng), s, s * 3 / 4 + 8, rotated ? angle(rng) : 0.0f, uint8_t(alpha(rng))});
  }
  return out;
}

// The texture top-down as 0xAARRGGBB words, premultiplied or straight.
std::vector<uint32_t> TextureArgb(bool premultiplied) {
  kiln::Texture2D t = MakeSpriteTexture();
  std::vector<uint32_t> out(kTex * kTex);
  for (int y = 0; y < kTex; ++y)
    for (int x = 0; x < kTex; ++x) {
      // GetPixel32 is read from the last row down, because the texture's rows are bottom-up while
      // the peers expect the top row first.
      kiln::Color32 c = t.GetPixel32(x, kTex - 1 - y);
      uint32_t r = c.r, g = c.g, b = c.b, a = c.a;
      if (premultiplied) {
        // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 25727 / 255 = 100. A
        // channel of 255 becomes exactly the alpha, so no colour exceeds its alpha, as
        // premultiplied formats require.
        r = (r * a + 127) / 255;
        g = (g * a + 127) / 255;
        b = (b * a + 127) / 255;
      }
      out[y * kTex + x] = a << 24 | r << 16 | g << 8 | b;
    }
  return out;
}

// Only BandwidthFloor fills with this word. The compared sides spell out 30, 40, 60 in their own
// Draw, and those have to stay equal, or the background alone adds to the mean difference.
constexpr uint32_t kBackground = 0xFF1E283Cu;  // (30, 40, 60) opaque

// A picture as top-down (r, g, b) bytes, for comparing the sides.
using Picture = std::vector<uint8_t>;

// The pitch counts 32-bit words, not bytes. Alpha is dropped, which loses nothing as the frames
// are cleared to an opaque colour first.
Picture FromArgb(const uint32_t* px, int pitchWords) {
  Picture p(size_t(kW) * kH * 3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t v = px[y * pitchWords + x];
      uint8_t* o = &p[(size_t(y) * kW + x) * 3];
      o[0] = uint8_t(v >> 16);
      o[1] = uint8_t(v >> 8);
      o[2] = uint8_t(v);
    }
  return p;
}

// Both pictures must have the same size and not be empty; all of them here hold kW * kH * 3 bytes.
double MeanDifference(const Picture& a, const Picture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
  return sum / double(a.size());
}

struct Ours {
  kiln::Texture2D tex = MakeSpriteTexture();
  kiln::RenderTexture target{kW, kH};
  void Draw(const std::vector<Placement>& ps) {
    target.Clear(kiln::Color32{30, 40, 60, 255});
    kiln::Rasterizer r(target);
    kiln::DrawParams p;
    p.texture = &tex;
    for (const Placement& s : ps) {
      p.color = kiln::Color(1, 1, 1, s.alpha / 255.0f);
      // Clockwise about the rect centre in top-down pixels; ours are bottom-up.
      float cx = s.x + s.w * 0.5f, cy = kH - (s.y + s.h * 0.5f);
      // The angle changes sign because y points up here: a clockwise turn on screen is a negative
      // one in bottom-up coordinates.
      float a = -s.angle * kiln::Mathf::Deg2Rad, c = std::cos(a), sn = std::sin(a);
      // The sprite's full bottom and left edges as vectors. For 100 x 83 at 90 degrees, ex is (0,
      // -100) and ey is (83, 0): the bottom edge now runs down the screen.
      kiln::Vector2 ex{c * s.w, sn * s.w}, ey{-sn * s.h, c * s.h};
      // Stepping back half of each edge from the centre gives the corner where both edges start,
      // so the sprite turns about its centre. In the same example o is (cx - 41.5, cy + 50).
      kiln::Vector2 o{cx - ex.x * 0.5f - ey.x * 0.5f, cy - ex.y * 0.5f - ey.y * 0.5f};
      r.DrawQuad(p, o, ex, ey, kiln::Rect(0, 0, 1, 1));
    }
  }
  Picture picture() const {
    Picture p(size_t(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        kiln::Color32 c = target.pixels()[size_t(kH - 1 - y) * kW + x];
        uint8_t* o = &p[(size_t(y) * kW + x) * 3];
        o[0] = c.r;
        o[1] = c.g;
        o[2] = c.b;
      }
    return p;
  }
};

// The pixman images work directly on the memory of texels and frame, so neither vector may be
// resized while the images live, and a copied object would still point into the first one's
// memory.
struct Pixman {
  std::vector<uint32_t> texels = TextureArgb(true);
  std::vector<uint32_t> frame = std::vector<uint32_t>(size_t(kW) * kH);
  pixman_image_t* src = nullptr;
  pixman_image_t* dst = nullptr;
  pixman_image_t* alpha[256] = {};
  Pixman() {
    src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTex, kTex, texels.data(), kTex * 4);
    dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, frame.data(), kW * 4);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (int a = 0; a < 256; ++a) {
      // Multiplying by 257 widens 8 bits to 16 exactly: 255 becomes 65535. Only the mask's alpha
      // matters to the composite, so the colour stays 0. One mask per alpha value keeps their
      // creation out of the timed Draw.
      pixman_color_t c{0, 0, 0, uint16_t(a * 257)};
      alpha[a] = pixman_image_create_solid_fill(&c);
    }
  }
  ~Pixman() {
    for (auto* a : alpha) pixman_image_unref(a);
    pixman_image_unref(src);
    pixman_image_unref(dst);
  }
  void Draw(const std::vector<Placement>& ps) {
    pixman_color_t bg{30 * 257, 40 * 257, 60 * 257, 0xFFFF};
    pixman_rectangle16_t all{0, 0, kW, kH};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &bg, 1, &all);
    for (const Placement& s : ps) {
      pixman_transform_t t;
      if (s.angle == 0) {
        // Destination pixels of the rectangle to texels: a scale only.
        pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kTex) / s.w), pixman_double_to_fixed(double(kTex) / s.h));
        pixman_image_set_transform(src, &t);
        // The repeat mode stays on the shared source image, and the rotated branch sets another
        // one, so each sprite has to set its own. PAD makes bilinear samples past the border reuse
        // the edge texels.
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_OVER, src, alpha[s.alpha], dst, 0, 0, 0, 0, s.x, s.y, s.w, s.h);
        continue;
      }
      // Target pixel -> about the centre -> unrotate -> texels.
      double cx = s.x + s.w * 0.5, cy = s.y + s.h * 0.5, a = -s.angle * M_PI / 180;
      pixman_f_transform_t f;
      pixman_f_transform_init_translate(&f, -cx, -cy);
      pixman_f_transform_rotate(&f, nullptr, std::cos(a), std::sin(a));
      // Scaling has to follow the unrotation, since w and h are measured along the sprite's own
      // axes. The last translation then puts the sprite's centre on texel position (32, 32).
      pixman_f_transform_scale(&f, nullptr, double(kTex) / s.w, double(kTex) / s.h);
      pixman_f_transform_translate(&f, nullptr, kTex / 2.0, kTex / 2.0);
      pixman_transform_from_pixman_f_transform(&t, &f);
      pixman_image_set_transform(src, &t);
      // The square composited below reaches beyond the turned sprite, and with NONE those pixels
      // sample as transparent. PAD would smear the border texels of a texture that is not
      // transparent there.
      pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
      // Half the diagonal reaches every corner at any angle. A 64 x 56 sprite at x = 100 has cx =
      // 132 and r = 42.52, so columns 89 up to 175 are composited.
      double r = 0.5 * std::hypot(s.w, s.h);
      int x0 = int(std::floor(cx - r)), y0 = int(std::floor(cy - r)), x1 = int(std::ceil(cx + r)), y1 = int(std::ceil(cy + r));
      // The source origin equals the destination origin because this transform takes absolute
      // target pixels; the unrotated one starts at 0, 0 as it counts from the rectangle's corner.
      pixman_image_composite32(PIXMAN_OP_OVER, src, alpha[s.alpha], dst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    }
  }
  Picture picture() const { return FromArgb(frame.data(), kW); }
};

// Cairo also draws straight into the vectors, under the same lifetime rule as Pixman. Its ARGB32
// format is premultiplied, hence TextureArgb(true).
struct Cairo {
  std::vector<uint32_t> texels = TextureArgb(true);
  std::vector<uint32_t> frame = std::vector<uint32_t>(size_t(kW) * kH);
  cairo_surface_t* texture = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_pattern_t* pattern = nullptr;
  cairo_t* cr = nullptr;
  Cairo() {
    texture = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(texels.data()), CAIRO_FORMAT_ARGB32, kTex,
                                                  kTex, kTex * 4);
    surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.data()), CAIRO_FORMAT_ARGB32, kW, kH,
                                                  kW * 4);
    cr = cairo_create(surface);
    pattern = cairo_pattern_create_for_surface(texture);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  }
  ~Cairo() {
    cairo_pattern_destroy(pattern);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(texture);
  }
  // The angle is not read, so this side can only be compared on unrotated placements.
  void Draw(const std::vector<Placement>& ps) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 30 / 255.0, 40 / 255.0, 60 / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const Placement& s : ps) {
      cairo_matrix_t m;
      cairo_matrix_init_scale(&m, double(kTex) / s.w, double(kTex) / s.h);
      // The translation applies before the scale, although it is called second. With x = 100 and w
      // = 128, target position 164 becomes 64 and then texel position 32.
      cairo_matrix_translate(&m, -s.x, -s.y);
      cairo_pattern_set_matrix(pattern, &m);
      cairo_set_source(cr, pattern);
      cairo_rectangle(cr, s.x, s.y, s.w, s.h);
      // The paint below fills the whole clip, and the padded pattern has no end of its own, so the
      // clip alone bounds the sprite. Clips intersect, so without the reset afterwards the next
      // sprite would be cut to the overlap with this one.
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, s.alpha / 255.0);
      cairo_reset_clip(cr);
    }
    cairo_surface_flush(surface);
  }
  Picture picture() const { return FromArgb(frame.data(), kW); }
};

struct Sdl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  Sdl() {
    // Straight alpha, as SDL_BLENDMODE_BLEND multiplies by the source alpha itself. A local vector
    // is enough, because SDL_UpdateTexture copies the texels.
    std::vector<uint32_t> texels = TextureArgb(false);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), kTex, kTex, 32, kTex * 4, SDL_PIXELFORMAT_ARGB8888);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTex, kTex);
    SDL_UpdateTexture(texture, nullptr, img->pixels, img->pitch);
    SDL_FreeSurface(img);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  // The order matters: the texture belongs to the renderer, and the renderer draws into the
  // surface.
  ~Sdl() {
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Draw(const std::vector<Placement>& ps) {
    SDL_SetRenderDrawColor(renderer, 30, 40, 60, 255);
    SDL_RenderClear(renderer);
    for (const Placement& s : ps) {
      SDL_SetTextureAlphaMod(texture, s.alpha);
      SDL_Rect dst{s.x, s.y, s.w, s.h};
      // SDL also takes clockwise degrees, and a null centre means the middle of dst, so the
      // placement passes through unchanged.
      if (s.angle == 0) SDL_RenderCopy(renderer, texture, nullptr, &dst);
      else SDL_RenderCopyEx(renderer, texture, nullptr, &dst, s.angle, nullptr, SDL_FLIP_NONE);
    }
    // SDL may queue render commands; the flush makes the drawing happen inside the timed call and
    // before picture() reads the surface.
    SDL_RenderFlush(renderer);
  }
  Picture picture() const { return FromArgb(static_cast<const uint32_t*>(surface->pixels), surface->pitch / 4); }
};

// The frame's bare memory traffic: the clear, then every sprite rectangle's rows written from a
// source row (read and write per covered pixel, no filtering, no blending).
struct BandwidthFloor {
  std::vector<uint32_t> frame = std::vector<uint32_t>(size_t(kW) * kH);
  // 128 rows of 4 KiB, so the copies read through 512 KiB instead of one row that would stay in
  // the nearest cache.
  std::vector<uint32_t> source = std::vector<uint32_t>(size_t(kW) * 128, 0x80402010u);
  size_t pixels = 0;  // covered pixels of the last frame
  void Draw(const std::vector<Placement>& ps) {
    std::fill(frame.begin(), frame.end(), kBackground);
    pixels = 0;
    for (const Placement& s : ps) {
      int x0 = std::max(s.x, 0), x1 = std::min(s.x + s.w, kW), y0 = std::max(s.y, 0), y1 = std::min(s.y + s.h, kH);
      if (x0 >= x1) continue;
      for (int y = y0; y < y1; ++y)
        std::memcpy(&frame[size_t(y) * kW + x0], &source[size_t(y % 128) * kW + x0], size_t(x1 - x0) * 4);
      // Overlapping sprites count again each time, as their rows are copied again. A 100 x 83
      // sprite at (-32, 700) is clipped to 68 x 68 and adds 4624.
      pixels += size_t(x1 - x0) * std::max(0, y1 - y0);
    }
  }
};

size_t CoveredPixels(const std::vector<Placement>& ps) {
  BandwidthFloor f;
  f.Draw(ps);
  return f.pixels;
}

// Keeps the sprites drawn per round near 1500: 50 sprites give 30 calls, 500 give 3, and 5000
// would give 0 and are raised to 1. The count must not be 0; ParsePairedArgs drops such sizes.
int CallsFor(int sprites) { return std::max(1, 1500 / sprites); }

// The pictures are compared once, before the timing. A difference above the limit does not skip
// the rounds, but ReportPaired then prints nan and the result is false.
template <class Peer>
bool Compare(const std::string& name, const std::string& goal, Ours& ours, Peer& peer, const std::vector<Placement>& ps,
             const kiln::bench::PairedArgs& args, double maxDiff = kMaxMeanDiff) {
  ours.Draw(ps);
  peer.Draw(ps);
  double diff = MeanDifference(ours.picture(), peer.picture());
  std::printf("%-44s mean channel difference %.3f\n", name.c_str(), diff);
  // Neither side needs a prepare step, since each Draw starts by clearing the whole frame.
  auto r = kiln::bench::RunPaired({[&] { ours.Draw(ps); }}, {[&] { peer.Draw(ps); }}, args.rounds,
                                  CallsFor(int(ps.size())), args.seed);
  char why[96];
  std::snprintf(why, sizeof why, "pictures differ by %.3f on average (limit %.1f)", diff, maxDiff);
  return kiln::bench::ReportPaired(name, r, goal, diff <= maxDiff, why);
}

}  // namespace

int main(int argc, char** argv) {
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 15, {50, 500, 5000});
  std::printf("span loop: %s\n", kiln::spanTargetName());
  // Turned false only by a picture mismatch: a ratio that misses its goal is printed but does not
  // change the exit code. The &= still runs the later comparisons after a failure.
  bool ok = true;
  Ours ours;
  Pixman pixman;
  Cairo cairo;
  Sdl sdl;
  BandwidthFloor floor;
  for (int n : args.sizes) {
    auto ps = MakePlacements(n, false);
    std::printf("%d sprites cover %zu pixels\n", n, CoveredPixels(ps));
    ok &= Compare("render_unrotated_vs_pixman_" + std::to_string(n), "<=1.0", ours, pixman, ps, args);
  }
  auto flat = MakePlacements(500, false), turned = MakePlacements(500, true);
  ok &= Compare("render_unrotated_vs_cairo_500", "<=1.0", ours, cairo, flat, args);
  ok &= Compare("render_unrotated_vs_sdl_argb", "<=0.5", ours, sdl, flat, args);
  // Rotated edges are antialiased by neither side but cut differently: a looser picture check.
  ok &= Compare("render_rotated_vs_pixman", "<=0.5", ours, pixman, turned, args, 4.0);
  {
    auto r = kiln::bench::RunPaired({[&] { ours.Draw(flat); }}, {[&] { floor.Draw(flat); }}, args.rounds, CallsFor(500),
                                    args.seed);
    // No picture check here, as the floor only copies rows and its frame is not meant to match.
    ok &= kiln::bench::ReportPaired("render_vs_bandwidth_floor", r, "<=5");
  }
  kiln::SetSpanPath(kiln::SpanPath::Portable);
  std::printf("portable span loop: %s\n", kiln::spanTargetName());
  ok &= Compare("render_portable_vs_pixman", "<=1.5", ours, pixman, flat, args);
  // Puts the path back after the one comparison that is meant to run on the portable loop.
  kiln::SetSpanPath(kiln::SpanPath::Best);
  return ok ? 0 : 1;
}
