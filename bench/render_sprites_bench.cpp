// 500 sprites, scaled and alpha-blended (rotated or not), drawn into a 1024 x 768 target by our
// rasterizer and by SDL2's software renderer (an SDL renderer on an SDL surface), same sprites,
// same places. Also prints the mean pixel difference of the two pictures for the unrotated case.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "bench/ratio.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"

namespace {

constexpr int kW = 1024, kH = 768, kSprites = 500, kTex = 64;

struct Placement {
  int x, y, w, h;  // destination rectangle, SDL's top-down pixels
  float angle;     // degrees, clockwise on screen (SDL's sense)
  uint8_t alpha;
};

// A soft disc with a colour gradient, so filtering and blending both matter.
kiln::Texture2D MakeSpriteTexture() {
  kiln::Texture2D t(kTex, kTex);
  for (int y = 0; y < kTex; ++y)
    for (int x = 0; x < kTex; ++x) {
      float d = std::hypot(x + 0.5f - kTex / 2.0f, y + 0.5f - kTex / 2.0f);
      float a = std::clamp(kTex / 2.0f - 2 - d, 0.0f, 1.0f);
      t.SetPixel32(x, y, kiln::Color32{uint8_t(x * 4), uint8_t(255 - y * 3), uint8_t(128 + x), uint8_t(std::lround(a * 255))});
    }
  return t;
}

std::vector<Placement> MakePlacements(bool rotated) {
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> px(-32, kW - 32), py(-32, kH - 32), size(32, 128), alpha(128, 255);
  std::uniform_real_distribution<float> angle(0, 360);
  std::vector<Placement> out;
  for (int i = 0; i < kSprites; ++i) {
    int s = size(rng);
    out.push_back({px(rng), py(rng), s, s * 3 / 4 + 8, rotated ? angle(rng) : 0.0f, uint8_t(alpha(rng))});
  }
  return out;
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
      // SDL rotates clockwise about the rect centre in top-down pixels; ours are bottom-up.
      float cx = s.x + s.w * 0.5f, cy = kH - (s.y + s.h * 0.5f);
      float a = -s.angle * kiln::Mathf::Deg2Rad, c = std::cos(a), sn = std::sin(a);
      kiln::Vector2 ex{c * s.w, sn * s.w}, ey{-sn * s.h, c * s.h};
      kiln::Vector2 o{cx - ex.x * 0.5f - ey.x * 0.5f, cy - ex.y * 0.5f - ey.y * 0.5f};
      r.DrawQuad(p, o, ex, ey, kiln::Rect(0, 0, 1, 1));
    }
  }
};

struct Peer {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  Peer() {
    kiln::Texture2D t = MakeSpriteTexture();
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, kTex, kTex, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < kTex; ++y)  // SDL rows run from the top
      std::memcpy(static_cast<uint8_t*>(img->pixels) + y * img->pitch, t.pixels() + (kTex - 1 - y) * kTex, kTex * 4);
    texture = SDL_CreateTextureFromSurface(renderer, img);
    SDL_FreeSurface(img);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  ~Peer() {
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
      if (s.angle == 0) SDL_RenderCopy(renderer, texture, nullptr, &dst);
      else SDL_RenderCopyEx(renderer, texture, nullptr, &dst, s.angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(renderer);
  }
};

void OursRotated(benchmark::State& state) {
  Ours o;
  auto ps = MakePlacements(true);
  for (auto _ : state) {
    o.Draw(ps);
    benchmark::ClobberMemory();
  }
}
void SdlRotated(benchmark::State& state) {
  Peer p;
  auto ps = MakePlacements(true);
  for (auto _ : state) {
    p.Draw(ps);
    benchmark::ClobberMemory();
  }
}
void OursUnrotated(benchmark::State& state) {
  Ours o;
  auto ps = MakePlacements(false);
  for (auto _ : state) {
    o.Draw(ps);
    benchmark::ClobberMemory();
  }
}
void SdlUnrotated(benchmark::State& state) {
  Peer p;
  auto ps = MakePlacements(false);
  for (auto _ : state) {
    p.Draw(ps);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(OursRotated)->Unit(benchmark::kMillisecond);
BENCHMARK(SdlRotated)->Unit(benchmark::kMillisecond);
BENCHMARK(OursUnrotated)->Unit(benchmark::kMillisecond);
BENCHMARK(SdlUnrotated)->Unit(benchmark::kMillisecond);

// Mean absolute channel difference (0..255) between the two unrotated pictures.
double MeanDifference() {
  Ours o;
  Peer p;
  auto ps = MakePlacements(false);
  o.Draw(ps);
  p.Draw(ps);
  double sum = 0;
  for (int y = 0; y < kH; ++y) {
    const uint8_t* sdl = static_cast<const uint8_t*>(p.surface->pixels) + y * p.surface->pitch;
    const auto* ours = reinterpret_cast<const uint8_t*>(o.target.pixels() + (kH - 1 - y) * kW);
    for (int i = 0; i < kW * 4; ++i)
      if (i % 4 != 3) sum += std::abs(int(sdl[i]) - int(ours[i]));
  }
  return sum / (double(kW) * kH * 3);
}

}  // namespace

int main(int argc, char** argv) {
  int code = kiln::bench::RunAndReport(argc, argv,
                                       {{"render_sprites_rotated", "OursRotated", "SdlRotated", "<=0.5"},
                                        {"render_sprites_unrotated", "OursUnrotated", "SdlUnrotated", "<=0.5"}});
  std::printf("RATIO render_sprites_unrotated_mean_pixel_diff %.3f goal <2\n", MeanDifference());
  return code;
}
