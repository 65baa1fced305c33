// Draws the demo game's pictures (shapes and colours) as PNG files and synthesises its short
// sounds as 16-bit WAV files. Usage: demo_artgen <assets folder>.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/picture.h"

namespace {

using tools::Hex;
using tools::Mix;
using tools::Picture;
using tools::RGBA;

std::string g_root;
int g_failures = 0;

void Save(const Picture& p, const std::string& name) {
  std::string path = g_root + "/art/" + name;
  if (!p.Save(path)) {
    std::fprintf(stderr, "demo_artgen: could not write %s\n", path.c_str());
    ++g_failures;
  }
}

// Backgrounds: 256 x 192 pictures shown at 25 pixels per unit (the 1024 x 768 design).
void Background(const std::string& name, RGBA skyTop, RGBA skyLow, RGBA ground, float groundAt,
                const std::function<void(Picture&)>& extra) {
  Picture p(256, 192);
  p.Fill([=](float, float y) { return Mix(skyTop, skyLow, y / 192.0f); });
  p.Shape([=](float x, float y) { return y > groundAt + 6 * std::sin(x / 23.0f); },
          [=](float, float y) { return Mix(ground, Mix(ground, Hex(0x000000), 0.35f), (y - groundAt) / (192 - groundAt)); });
  extra(p);
  Save(p, name);
}

void Owl(const std::string& name, float wing, bool eyesOpen) {
  Picture p(128, 128);
  p.Ellipse(64, 74, 40, 46, Hex(0x8b5a2b));
  p.Ellipse(64, 84, 26, 30, Hex(0xe8c9a0));
  p.Ellipse(26 - wing, 78, 12, 28, Hex(0x6e4420));
  p.Ellipse(102 + wing, 78, 12, 28, Hex(0x6e4420));
  p.Triangle(34, 34, 46, 14, 54, 36, Hex(0x6e4420));
  p.Triangle(94, 34, 82, 14, 74, 36, Hex(0x6e4420));
  for (float ex : {48.0f, 80.0f}) {
    p.Circle(ex, 52, 14, Hex(0xffffff));
    if (eyesOpen) {
      p.Circle(ex, 54, 7, Hex(0x222222));
      p.Circle(ex + 2, 51, 2.5f, Hex(0xffffff));
    } else {
      p.Rect(ex - 11, 52, ex + 11, 56, Hex(0x222222));
    }
  }
  p.Triangle(58, 62, 70, 62, 64, 74, Hex(0xf0a020));
  p.Ellipse(52, 118, 8, 4, Hex(0xf0a020));
  p.Ellipse(76, 118, 8, 4, Hex(0xf0a020));
  Save(p, name);
}

void RoundButton(const std::string& name, RGBA face, const std::function<void(Picture&)>& glyph) {
  Picture p(96, 96);
  p.Circle(48, 50, 44, Hex(0x000000, 0.25f));
  p.Circle(48, 46, 44, Mix(face, Hex(0x000000), 0.25f));
  p.Circle(48, 44, 40, face);
  glyph(p);
  Save(p, name);
}

// WAV files: 22050 Hz, mono, 16-bit.
void Wave(const std::string& name, float seconds, const std::function<float(float)>& sample) {
  const int rate = 22050;
  int n = static_cast<int>(seconds * rate);
  std::vector<int16_t> data(n);
  for (int i = 0; i < n; ++i) data[i] = static_cast<int16_t>(std::clamp(sample(i / float(rate)), -1.0f, 1.0f) * 32000);
  std::string path = g_root + "/resources/sounds/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "demo_artgen: could not write %s\n", path.c_str());
    ++g_failures;
    return;
  }
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + n * 2);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(n * 2);
  std::fwrite(data.data(), 2, n, f);
  std::fclose(f);
}

float Tone(float t, float freq) { return std::sin(2 * 3.14159265f * freq * t); }
float Envelope(float t, float length, float attack = 0.01f) {
  if (t < attack) return t / attack;
  return std::max(0.0f, 1 - (t - attack) / (length - attack));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_artgen <assets folder>\n");
    return 2;
  }
  g_root = argv[1];
  std::filesystem::create_directories(g_root + "/art");
  std::filesystem::create_directories(g_root + "/resources/sounds");

  Background("bg_loading.png", Hex(0x1d1846), Hex(0x4b3f8f), Hex(0x2a2060), 170, [](Picture& p) {
    for (int i = 0; i < 40; ++i) p.Circle(float((i * 73) % 256), float((i * 37) % 150), 1.2f, Hex(0xfff8d0, 0.9f));
    p.Circle(210, 36, 16, Hex(0xfff2b0));
  });
  Background("bg_garden.png", Hex(0x6ec6ff), Hex(0xd8f1ff), Hex(0x5cb85c), 130, [](Picture& p) {
    p.Circle(40, 34, 18, Hex(0xffe066));
    p.Ellipse(180, 40, 30, 10, Hex(0xffffff, 0.9f));
    p.Ellipse(200, 34, 20, 9, Hex(0xffffff, 0.9f));
  });
  Background("bg_pond.png", Hex(0x86d0f5), Hex(0xe6f7ff), Hex(0x7cc46a), 110, [](Picture& p) {
    p.Ellipse(128, 150, 90, 26, Hex(0x3d8fd6));
    p.Ellipse(110, 146, 40, 8, Hex(0x8cc8f0, 0.7f));
  });
  Background("bg_meadow.png", Hex(0xff9a5a), Hex(0xffe0a8), Hex(0x8fbf4d), 120, [](Picture& p) {
    p.Circle(190, 110, 26, Hex(0xffd04a));
    p.Ellipse(60, 126, 80, 24, Hex(0x7aa83f));
  });

  Owl("owl_1.png", 0, true);
  Owl("owl_2.png", 6, true);
  Owl("owl_3.png", 10, false);
  Owl("owl_4.png", 4, true);

  RoundButton("btn_home.png", Hex(0xffc83d), [](Picture& p) {
    p.Triangle(24, 46, 72, 46, 48, 22, Hex(0xffffff));
    p.Rect(32, 46, 64, 68, Hex(0xffffff));
    p.Rect(43, 54, 53, 68, Hex(0xffc83d));
  });
  RoundButton("btn_pause.png", Hex(0x4aa3ff), [](Picture& p) {
    p.RoundRect(32, 24, 44, 64, 3, Hex(0xffffff));
    p.RoundRect(52, 24, 64, 64, 3, Hex(0xffffff));
  });
  RoundButton("btn_continue.png", Hex(0x4cd964), [](Picture& p) { p.Triangle(36, 22, 36, 66, 70, 44, Hex(0xffffff)); });
  RoundButton("btn_next.png", Hex(0xff6fa8), [](Picture& p) {
    p.Rect(22, 38, 52, 50, Hex(0xffffff));
    p.Triangle(50, 22, 50, 66, 76, 44, Hex(0xffffff));
  });

  Picture panel(256, 160);
  panel.RoundRect(0, 0, 256, 160, 24, Hex(0x2b2d55, 0.85f));
  panel.RoundRect(8, 8, 248, 152, 18, Hex(0x3c3f75, 0.85f));
  Save(panel, "panel.png");

  Picture white(8, 8);
  white.Fill([](float, float) { return Hex(0xffffff); });
  Save(white, "white.png");

  Picture flower(64, 64);
  flower.Rect(30, 34, 34, 64, Hex(0x3f8f3f));
  for (int i = 0; i < 6; ++i) {
    float a = i * 3.14159265f / 3;
    flower.Circle(32 + 13 * std::cos(a), 24 + 13 * std::sin(a), 9, Hex(0xff7fb5));
  }
  flower.Circle(32, 24, 8, Hex(0xffd84a));
  Save(flower, "flower.png");

  Picture duck(96, 64);
  duck.Ellipse(44, 42, 34, 18, Hex(0xffd93b));
  duck.Circle(70, 22, 14, Hex(0xffd93b));
  duck.Triangle(82, 20, 96, 25, 82, 28, Hex(0xff8c1a));
  duck.Circle(73, 19, 3, Hex(0x222222));
  duck.Ellipse(38, 38, 14, 7, Hex(0xf2c21f));
  Save(duck, "duck.png");

  Picture butterfly(64, 48);
  butterfly.Ellipse(18, 16, 15, 12, Hex(0x9b6bff));
  butterfly.Ellipse(46, 16, 15, 12, Hex(0x9b6bff));
  butterfly.Ellipse(20, 34, 11, 9, Hex(0x6bd5ff));
  butterfly.Ellipse(44, 34, 11, 9, Hex(0x6bd5ff));
  butterfly.RoundRect(29, 8, 35, 44, 3, Hex(0x33264d));
  Save(butterfly, "butterfly.png");

  Picture barBack(256, 32);
  barBack.RoundRect(0, 0, 256, 32, 16, Hex(0x15123a, 0.9f));
  Save(barBack, "bar_back.png");
  Picture barFill(256, 32);
  barFill.RoundRect(0, 0, 256, 32, 16, Hex(0xffc83d));
  barFill.RoundRect(6, 5, 250, 13, 4, Hex(0xfff0b0, 0.7f));
  Save(barFill, "bar_fill.png");

  Wave("click.wav", 0.07f, [](float t) { return 0.6f * Tone(t, 880 + 1200 * t) * Envelope(t, 0.07f, 0.003f); });
  Wave("intro.wav", 0.9f, [](float t) {
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    int i = std::min(3, static_cast<int>(t / 0.2f));
    float local = t - i * 0.2f;
    return 0.5f * Tone(t, notes[i]) * Envelope(local, i == 3 ? 0.3f : 0.2f);
  });
  Wave("chime.wav", 0.5f, [](float t) { return 0.4f * (Tone(t, 1318.5f) + 0.5f * Tone(t, 1975.5f)) * Envelope(t, 0.5f); });
  Wave("music_garden.wav", 2.0f, [](float t) {
    const float chord[] = {261.63f, 329.63f, 392.0f};
    float beat = std::fmod(t, 0.5f);
    float s = 0;
    for (float f : chord) s += Tone(t, f);
    return 0.12f * s * (0.6f + 0.4f * Envelope(beat, 0.5f, 0.02f));
  });
  Wave("music_meadow.wav", 2.0f, [](float t) {
    const float chord[] = {220.0f, 277.18f, 329.63f};
    float beat = std::fmod(t, 0.25f);
    float s = 0;
    for (float f : chord) s += Tone(t, f);
    return 0.1f * s * (0.5f + 0.5f * Envelope(beat, 0.25f, 0.01f));
  });
  // Motion: the river runner, the side runner over the meadow and the moving bubbles.
  {
    Picture river(256, 192);  // a strip that tiles top to bottom: the banks run straight
    river.Fill([](float x, float) { return Mix(Hex(0x2f7fd0), Hex(0x58a8ea), 0.5f + 0.5f * std::sin(x / 30.0f)); });
    river.Rect(0, 0, 14, 192, Hex(0x6cbf59));
    river.Rect(242, 0, 256, 192, Hex(0x6cbf59));
    for (int i = 0; i < 9; ++i) river.Ellipse(float(30 + (i * 53) % 200), float(10 + i * 21), 14, 2.5f, Hex(0xd8f0ff, 0.6f));
    Save(river, "bg_river.png");

    Picture grass(256, 64);  // tiles left to right
    grass.Fill([](float, float y) { return Mix(Hex(0x7cc04a), Hex(0x4f8f2c), y / 64.0f); });
    for (int i = 0; i < 16; ++i) grass.Triangle(float(i * 16), 12, float(i * 16 + 8), 0, float(i * 16 + 16), 12, Hex(0x8fd45a));
    Save(grass, "grass_strip.png");

    Picture clouds(256, 64);
    clouds.Ellipse(50, 34, 34, 14, Hex(0xffffff, 0.9f));
    clouds.Ellipse(74, 26, 22, 12, Hex(0xffffff, 0.9f));
    clouds.Ellipse(180, 40, 40, 12, Hex(0xffffff, 0.8f));
    Save(clouds, "clouds_strip.png");

    Picture log(96, 40);
    log.RoundRect(4, 6, 92, 34, 12, Hex(0x8a5a2e));
    log.Ellipse(86, 20, 8, 13, Hex(0xc89a62));
    log.Ellipse(86, 20, 4, 7, Hex(0x8a5a2e));
    log.Rect(16, 14, 70, 17, Hex(0x6e4420));
    Save(log, "log.png");

    Picture bee(64, 48);
    bee.Ellipse(22, 12, 12, 10, Hex(0xe6f4ff, 0.85f));
    bee.Ellipse(40, 12, 12, 10, Hex(0xe6f4ff, 0.85f));
    bee.Ellipse(32, 30, 22, 14, Hex(0xffd22e));
    for (float x : {24.0f, 34.0f, 44.0f}) bee.Rect(x - 3, 17, x + 2, 43, Hex(0x2b2b2b));
    bee.Circle(12, 28, 6, Hex(0x2b2b2b));
    bee.Circle(10, 26, 2, Hex(0xffffff));
    Save(bee, "bee.png");

    Picture bubble(64, 64);
    bubble.Circle(32, 32, 30, Hex(0x9fe0ff, 0.45f));
    bubble.Circle(32, 32, 26, Hex(0xd8f4ff, 0.25f));
    bubble.Ellipse(22, 20, 8, 5, Hex(0xffffff, 0.9f));
    Save(bubble, "bubble.png");

    Picture heart(48, 48);
    heart.Circle(16, 18, 11, Hex(0xff4d6d));
    heart.Circle(32, 18, 11, Hex(0xff4d6d));
    heart.Triangle(6, 22, 42, 22, 24, 42, Hex(0xff4d6d));
    heart.Ellipse(15, 14, 4, 3, Hex(0xffffff, 0.7f));
    Save(heart, "heart.png");

    // Knife slicing: the cake and the knife.
    Picture cake(128, 96);
    cake.RoundRect(4, 30, 124, 92, 10, Hex(0xf7d9a8));
    cake.Rect(4, 52, 124, 60, Hex(0xe05a7a));
    cake.RoundRect(0, 18, 128, 38, 10, Hex(0xfff4f8));
    for (int i = 0; i < 6; ++i) cake.Circle(float(14 + i * 20), 14, 6, Hex(0xff3b5c));
    Save(cake, "cake.png");
    Picture knife(128, 32);
    knife.RoundRect(0, 8, 44, 24, 6, Hex(0x8a5a2e));
    knife.Triangle(44, 6, 128, 14, 44, 26, Hex(0xd8dee8));
    knife.Rect(44, 6, 120, 9, Hex(0xffffff, 0.7f));
    Save(knife, "knife.png");

    Wave("splash.wav", 0.25f, [](float t) { return 0.35f * Tone(t, 300 - 600 * t) * Envelope(t, 0.25f, 0.005f); });
    Wave("hop.wav", 0.15f, [](float t) { return 0.4f * Tone(t, 500 + 1500 * t) * Envelope(t, 0.15f, 0.003f); });
  }

  // Slicing: the thrown fruit of the swipe scene (the bee is the meadow's); the owl's feathers and the
  // salon tools of the hair salon, with their sounds.
  {
    Picture apple(96, 96);
    apple.Circle(48, 54, 38, Hex(0xe23b3b));
    apple.Ellipse(34, 40, 10, 14, Hex(0xff8080, 0.7f));
    apple.Rect(45, 6, 51, 20, Hex(0x6b3e1e));
    apple.Ellipse(62, 12, 12, 6, Hex(0x4caf50));
    Save(apple, "apple.png");
    Picture orange(96, 96);
    orange.Circle(48, 48, 40, Hex(0xff9800));
    orange.Circle(48, 48, 30, Hex(0xffb74d));
    for (int i = 0; i < 6; ++i) orange.Triangle(48, 48, 48 + 28 * std::cos(i * 1.047f), 48 + 28 * std::sin(i * 1.047f),
                                                 48 + 28 * std::cos(i * 1.047f + 0.8f), 48 + 28 * std::sin(i * 1.047f + 0.8f), Hex(0xffe0b2, 0.6f));
    Save(orange, "orange.png");
    // Feathers lie along x, root on the left: a strand at rotation 0 points right.
    Picture feather(128, 32);
    feather.Ellipse(64, 16, 60, 13, Hex(0x8b5a2b));
    feather.Rect(4, 15, 124, 17, Hex(0xe8c9a0));
    Save(feather, "feather.png");
    Picture curled(128, 32);
    curled.Ellipse(64, 16, 60, 14, Hex(0xc2185b));
    for (int i = 0; i < 6; ++i) curled.Circle(float(14 + i * 20), 16, 8, Hex(0xf48fb1));
    Save(curled, "feather_curled.png");
    Picture comb(96, 48);
    comb.RoundRect(0, 0, 96, 16, 6, Hex(0x26a69a));
    for (int i = 0; i < 11; ++i) comb.Rect(float(4 + i * 8), 16, float(8 + i * 8), 46, Hex(0x26a69a));
    Save(comb, "comb.png");
    Picture dryer(96, 80);
    dryer.RoundRect(0, 6, 70, 40, 14, Hex(0x7e57c2));
    dryer.Rect(70, 12, 94, 34, Hex(0x9575cd));
    dryer.RoundRect(16, 36, 36, 78, 6, Hex(0x5e35b1));
    Save(dryer, "dryer.png");
    Picture shaper(96, 48);
    shaper.RoundRect(0, 14, 40, 34, 8, Hex(0x424242));
    shaper.RoundRect(40, 8, 96, 40, 14, Hex(0xf06292));
    Save(shaper, "shaper.png");
    Picture resetter(64, 96);
    resetter.RoundRect(8, 28, 56, 96, 10, Hex(0x29b6f6));
    resetter.Rect(22, 8, 42, 28, Hex(0xeeeeee));
    resetter.Rect(42, 10, 60, 16, Hex(0xeeeeee));
    Save(resetter, "resetter.png");
    Picture scissors(96, 64);
    scissors.Circle(16, 16, 13, Hex(0xef5350));
    scissors.Circle(16, 48, 13, Hex(0xef5350));
    scissors.Circle(16, 16, 7, Hex(0xffffff, 0));
    scissors.Triangle(24, 20, 96, 36, 28, 30, Hex(0xcfd8dc));
    scissors.Triangle(24, 44, 96, 28, 28, 34, Hex(0xb0bec5));
    Save(scissors, "scissors.png");
    Wave("swish.wav", 0.18f, [](float t) { return 0.3f * Tone(t, 900 - 2500 * t) * Envelope(t, 0.18f, 0.002f); });
    Wave("snip.wav", 0.08f, [](float t) { return 0.4f * Tone(t, 2400) * Envelope(t, 0.08f, 0.001f); });
    Wave("blow.wav", 0.3f, [](float t) { return 0.15f * Tone(t, 120 + 40 * std::sin(60 * t)) * Envelope(t, 0.3f, 0.02f); });
  }
  return g_failures ? 1 : 0;
}
