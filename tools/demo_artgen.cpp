// Draws the demo game's pictures (shapes and colours) as PNG files and synthesises its short
// sounds as 16-bit WAV files. Usage: demo_artgen <assets folder>.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/picture.h"

namespace {

using tools::Hex;
using tools::Mix;
using tools::Picture;
using tools::RGBA;

// The assets folder. main sets it before the first drawing, and Save and Wave both build their
// paths from it.
std::string g_root;
// Counts the files that could not be written. A failure doesn't stop the run; main turns a count
// above zero into exit code 1.
int g_failures = 0;

// Writes one picture below art/. On failure it reports and counts, and the caller carries on with
// the next picture.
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
  // The fraction runs from 0 in the top row to nearly 1 in the bottom row, so the sky fades from
  // skyTop to skyLow. The ground is then drawn over its lower part.
  p.Fill([=](float, float y) { return Mix(skyTop, skyLow, y / 192.0f); });
  // The ground's edge swings 6 pixels either side of groundAt, one wave about every 145 pixels (2
  // pi times 23). Its colour darkens downwards to 35% black: with groundAt 130, row 161 is half
  // way, (161 - 130) / 62, so about 17% black. groundAt must stay below 192, or the divisor is no
  // longer positive.
  p.Shape([=](float x, float y) { return y > groundAt + 6 * std::sin(x / 23.0f); },
          [=](float, float y) { return Mix(ground, Mix(ground, Hex(0x000000), 0.35f), (y - groundAt) / (192 - groundAt)); });
  // Runs after sky and ground so that the details lie on top of both. It is called
  // unconditionally, so a background without details still has to pass an empty lambda; an empty
  // std::function would throw.
  extra(p);
  Save(p, name);
}

// Draws one frame of the owl, back to front: body, belly, wings, ears, eyes, beak, feet. wing
// moves both wings outwards by that many pixels. Up to 14 they stay inside the picture: 26 - 14 -
// 12 is 0 on the left and 102 + 14 + 12 is 128 on the right.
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
      // The glint is shifted to the right in both eyes, not mirrored, as if one light shone on
      // them.
      p.Circle(ex + 2, 51, 2.5f, Hex(0xffffff));
    } else {
      // A closed eye is a dark bar, 22 by 4 pixels, across the white.
      p.Rect(ex - 11, 52, ex + 11, 56, Hex(0x222222));
    }
  }
  p.Triangle(58, 62, 70, 62, 64, 74, Hex(0xf0a020));
  p.Ellipse(52, 118, 8, 4, Hex(0xf0a020));
  p.Ellipse(76, 118, 8, 4, Hex(0xf0a020));
  Save(p, name);
}

// Stacks three circles: a faint shadow lowest at y 50, a darkened rim at 46 and the face at 44.
// The face is therefore centred on (48, 44), not on the picture's middle, and glyphs are placed
// around that point.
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
  // The cast drops a part sample: 0.07 s times 22050 is 1543.5, which gives 1543 samples.
  int n = static_cast<int>(seconds * rate);
  std::vector<int16_t> data(n);
  // sample gets the time in seconds, from 0 to just under the length. Clamping comes before the
  // cast because a value outside the int16_t range would not convert properly. A full level of 1
  // becomes 32000, a little under the limit of 32767.
  for (int i = 0; i < n; ++i) data[i] = static_cast<int16_t>(std::clamp(sample(i / float(rate)), -1.0f, 1.0f) * 32000);
  std::string path = g_root + "/resources/sounds/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "demo_artgen: could not write %s\n", path.c_str());
    ++g_failures;
    return;
  }
  // The two writers fix the width of each header field. The header has to come to 44 bytes
  // exactly, since the sizes written below count on it.
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out the first 8 bytes of the file: 36 for the rest of the header plus two
  // bytes a sample. For 1543 samples that is 36 + 3086 = 3122.
  u32(36 + n * 2);
  std::fwrite("WAVEfmt ", 1, 8, f);
  // The format block, in the order the standard sets: its length of 16, format 1 for plain PCM,
  // one channel, the sample rate, the bytes per second (44100), the bytes per sample frame and the
  // bits per sample.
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

// A sine from -1 to 1 at time t. Several sounds pass a freq that itself depends on t; the pitch
// heard is then the slope of freq * t, so it slides twice as fast as the formula reads. With 880 +
// 1200 * t the pitch is 880 + 2400 * t, which is 1048 Hz at 0.07 s.
float Tone(float t, float freq) { return std::sin(2 * 3.14159265f * freq * t); }
// Loudness over time: a straight rise from 0 to 1 during attack, then a straight fall to 0 at
// length. With length 0.5 and attack 0.01, t = 0.255 gives 0.5. Starting and ending at zero keeps
// a sound from beginning or stopping with a click. length must be greater than attack.
float Envelope(float t, float length, float attack = 0.01f) {
  if (t < attack) return t / attack;
  // The max holds the level at 0 after length, where the line would go negative and bring the tone
  // back upside down.
  return std::max(0.0f, 1 - (t - attack) / (length - attack));
}

}  // namespace

// Returns 2 for wrong usage, 1 if a picture or sound could not be written and 0 otherwise. The
// files are independent of each other, so one failure leaves the others intact.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_artgen <assets folder>\n");
    return 2;
  }
  g_root = argv[1];
  // Both folders must exist before the first file, as fopen in Wave creates none. Folders that are
  // already there are fine, so the tool can be run again over its own output.
  std::filesystem::create_directories(g_root + "/art");
  std::filesystem::create_directories(g_root + "/resources/sounds");

  Background("bg_loading.png", Hex(0x1d1846), Hex(0x4b3f8f), Hex(0x2a2060), 170, [](Picture& p) {
    // The stars are scattered by multiplying and taking remainders, not by random numbers, so each
    // run draws the same sky. Star 4 lands at 292 % 256 = 36 and 148 % 150 = 148. The remainder by
    // 150 keeps them above the ground, whose edge is around 170.
    for (int i = 0; i < 40; ++i) p.Circle(float((i * 73) % 256), float((i * 37) % 150), 1.2f, Hex(0xfff8d0, 0.9f));
    p.Circle(210, 36, 16, Hex(0xfff2b0));
  });
  Background("bg_garden.png", Hex(0x6ec6ff), Hex(0xd8f1ff), Hex(0x5cb85c), 130, [](Picture& p) {
    p.Circle(40, 34, 18, Hex(0xffe066));
    p.Ellipse(180, 40, 30, 10, Hex(0xffffff, 0.9f));
    p.Ellipse(200, 34, 20, 9, Hex(0xffffff, 0.9f));
  });
  Background("bg_pond.png", Hex(0x86d0f5), Hex(0xe6f7ff), Hex(0x7cc46a), 110, [](Picture& p) {
    // The pond spans rows 124 to 176, wholly below the ground's edge, which stays between 104 and
    // 116.
    p.Ellipse(128, 150, 90, 26, Hex(0x3d8fd6));
    p.Ellipse(110, 146, 40, 8, Hex(0x8cc8f0, 0.7f));
  });
  Background("bg_meadow.png", Hex(0xff9a5a), Hex(0xffe0a8), Hex(0x8fbf4d), 120, [](Picture& p) {
    p.Circle(190, 110, 26, Hex(0xffd04a));
    p.Ellipse(60, 126, 80, 24, Hex(0x7aa83f));
  });

  // The four frames open the wings by 0, 6 and 10 pixels and bring them back to 4, with the eyes
  // shut at the widest point.
  Owl("owl_1.png", 0, true);
  Owl("owl_2.png", 6, true);
  Owl("owl_3.png", 10, false);
  Owl("owl_4.png", 4, true);

  RoundButton("btn_home.png", Hex(0xffc83d), [](Picture& p) {
    p.Triangle(24, 46, 72, 46, 48, 22, Hex(0xffffff));
    p.Rect(32, 46, 64, 68, Hex(0xffffff));
    // The door is painted in the button's face colour so that it looks cut out of the house.
    // Change the two colours together.
    p.Rect(43, 54, 53, 68, Hex(0xffc83d));
  });
  RoundButton("btn_pause.png", Hex(0x4aa3ff), [](Picture& p) {
    p.RoundRect(32, 24, 44, 64, 3, Hex(0xffffff));
    p.RoundRect(52, 24, 64, 64, 3, Hex(0xffffff));
  });
  // The tip reaches further from the middle than the flat side does, which balances the triangle:
  // its corners average (36 + 36 + 70) / 3, about 47, close to the button's centre at 48.
  RoundButton("btn_continue.png", Hex(0x4cd964), [](Picture& p) { p.Triangle(36, 22, 36, 66, 70, 44, Hex(0xffffff)); });
  RoundButton("btn_next.png", Hex(0xff6fa8), [](Picture& p) {
    // The shaft runs to 52 while the head starts at 50, and the overlap avoids a seam between
    // them.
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
  // Six petals stand 60 degrees apart on a ring of radius 13. Neighbouring centres are 13 pixels
  // apart and the petals are 18 across, so they overlap. The gap left in the middle has a radius
  // of 4 and is covered by the yellow centre of radius 8, drawn last.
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
  // The coin bar's back carries its coin, so hiding the bar's own picture hides the coin too.
  Picture coinBarBack = barBack;
  // Drawn on a copy of barBack, which was saved before and stays plain.
  coinBarBack.Circle(18, 16, 13, Hex(0xc98a00));
  coinBarBack.Circle(18, 16, 10, Hex(0xffd84a));
  coinBarBack.Rect(16, 9, 20, 23, Hex(0xc98a00));
  Save(coinBarBack, "bar_back_coins.png");
  // Same size and corner radius as bar_back.png, so a full bar covers its back exactly.
  Picture barFill(256, 32);
  barFill.RoundRect(0, 0, 256, 32, 16, Hex(0xffc83d));
  barFill.RoundRect(6, 5, 250, 13, 4, Hex(0xfff0b0, 0.7f));
  Save(barFill, "bar_fill.png");

  Wave("click.wav", 0.07f, [](float t) { return 0.6f * Tone(t, 880 + 1200 * t) * Envelope(t, 0.07f, 0.003f); });
  // Four rising notes of 0.2 s, the last one held for 0.3 s, which adds up to 0.9 s.
  Wave("intro.wav", 0.9f, [](float t) {
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    // The note is chosen by time: t = 0.5 gives note 2. From 0.8 s on the division gives 4, past
    // the end of the table, so min holds it at the last note.
    int i = std::min(3, static_cast<int>(t / 0.2f));
    // Time since the note began. The envelope uses it so that each note gets its own attack and
    // fade.
    float local = t - i * 0.2f;
    return 0.5f * Tone(t, notes[i]) * Envelope(local, i == 3 ? 0.3f : 0.2f);
  });
  Wave("chime.wav", 0.5f, [](float t) { return 0.4f * (Tone(t, 1318.5f) + 0.5f * Tone(t, 1975.5f)) * Envelope(t, 0.5f); });
  Wave("music_garden.wav", 2.0f, [](float t) {
    const float chord[] = {261.63f, 329.63f, 392.0f};
    // Time since the last beat. The envelope is 0 at both ends of a beat, so the level goes from
    // 0.6 up to 1 and back to 0.6 without a jump. Two seconds hold exactly four beats, which lets
    // the end meet the start at the same level.
    float beat = std::fmod(t, 0.5f);
    float s = 0;
    for (float f : chord) s += Tone(t, f);
    return 0.12f * s * (0.6f + 0.4f * Envelope(beat, 0.5f, 0.02f));
  });
  Wave("music_meadow.wav", 2.0f, [](float t) {
    const float chord[] = {220.0f, 277.18f, 329.63f};
    // A beat is half as long as in music_garden.wav, eight in the two seconds, and the level dips
    // further, to 0.5.
    float beat = std::fmod(t, 0.25f);
    float s = 0;
    for (float f : chord) s += Tone(t, f);
    return 0.1f * s * (0.5f + 0.5f * Envelope(beat, 0.25f, 0.01f));
  });

  // Arcade demos: the juice bar (serving), the mole garden, the ladybird cups and the fruit sorting.
  Background("bg_juice.png", Hex(0xffd6a5), Hex(0xfff1dc), Hex(0xb5651d), 120, [](Picture& p) {
    p.Rect(0, 112, 256, 122, Hex(0x8a4b16));
    // Six dots, 42 pixels apart from x 24 to 234, with the two colours taking turns by odd and
    // even i.
    for (int i = 0; i < 6; ++i) p.Circle(24.f + 42 * i, 20, 8, Hex(i % 2 ? 0xff9f1c : 0xff5d8f, 0.8f));
  });
  // The cup, orange and cream pictures share a width of 80 pixels, so they line up when placed one
  // above the other.
  Picture cup(80, 60);
  cup.RoundRect(6, 0, 74, 60, 10, Hex(0xbfe9ff, 0.95f));
  cup.RoundRect(14, 8, 66, 52, 6, Hex(0xe8f8ff));
  Save(cup, "juice_cup.png");
  Picture orange(80, 40);
  orange.RoundRect(4, 0, 76, 40, 10, Hex(0xff9f1c));
  orange.Circle(28, 18, 6, Hex(0xffd27a));
  orange.Circle(52, 22, 5, Hex(0xffd27a));
  Save(orange, "juice_orange.png");
  Picture cream(80, 40);
  cream.Ellipse(40, 28, 36, 12, Hex(0xffffff));
  cream.Circle(40, 12, 10, Hex(0xe63946));
  Save(cream, "juice_cream.png");
  // One face drawn three times; the table gives just the file and the fur colour. A further guest
  // needs one more row here.
  const std::pair<const char*, uint32_t> faces[] = {{"client_cat.png", 0xf4a261}, {"client_bear.png", 0x9c6644},
                                                    {"client_frog.png", 0x6ab04c}};
  for (const auto& [file, colour] : faces) {
    Picture f(128, 128);
    f.Circle(30, 30, 20, Hex(colour));
    f.Circle(98, 30, 20, Hex(colour));
    f.Circle(64, 70, 52, Hex(colour));
    f.Circle(46, 60, 8, Hex(0x222222));
    f.Circle(82, 60, 8, Hex(0x222222));
    f.Ellipse(64, 92, 16, 8, Hex(0xffffff, 0.8f));
    Save(f, file);
  }
  Picture card(160, 180);
  card.RoundRect(0, 0, 160, 180, 18, Hex(0xffffff, 0.95f));
  card.RoundRect(8, 8, 152, 172, 14, Hex(0xfff6e0));
  Save(card, "order_card.png");
  Picture tray(140, 30);
  tray.RoundRect(0, 0, 140, 30, 12, Hex(0xd9d9d9));
  tray.RoundRect(8, 4, 132, 14, 6, Hex(0xf5f5f5));
  Save(tray, "tray.png");
  // The cross is two slanted bars, each made of two triangles that share a diagonal. The first
  // pair fills the bar from (28, 24)-(36, 24) down to (60, 64)-(68, 64); the second pair is its
  // mirror image. They cross at (48, 44), the centre of the face.
  RoundButton("btn_clear.png", Hex(0xff5a5f), [](Picture& p) {
    p.Triangle(28, 24, 36, 24, 68, 64, Hex(0xffffff));
    p.Triangle(28, 24, 60, 64, 68, 64, Hex(0xffffff));
    p.Triangle(60, 24, 68, 24, 28, 64, Hex(0xffffff));
    p.Triangle(68, 24, 28, 64, 36, 64, Hex(0xffffff));
  });

  Background("bg_moles.png", Hex(0x9be7ff), Hex(0xe0f7ff), Hex(0x6ab04c), 70, [](Picture& p) {
    p.Circle(220, 26, 16, Hex(0xfff176));
  });
  Picture mole(96, 96);
  mole.Ellipse(48, 60, 38, 36, Hex(0x8d6e63));
  mole.Circle(34, 46, 6, Hex(0x222222));
  mole.Circle(62, 46, 6, Hex(0x222222));
  mole.Ellipse(48, 62, 12, 8, Hex(0xff8a80));
  mole.Ellipse(48, 84, 22, 10, Hex(0xd7ccc8));
  Save(mole, "mole.png");
  Picture bee(96, 96);
  bee.Ellipse(28, 30, 18, 12, Hex(0xe3f2fd, 0.9f));
  bee.Ellipse(68, 30, 18, 12, Hex(0xe3f2fd, 0.9f));
  bee.Ellipse(48, 60, 34, 26, Hex(0xffd600));
  bee.Rect(36, 36, 44, 86, Hex(0x222222));
  bee.Rect(54, 36, 62, 86, Hex(0x222222));
  bee.Circle(78, 54, 4, Hex(0x222222));
  Save(bee, "bee.png");
  Picture hole(120, 40);
  hole.Ellipse(60, 20, 58, 18, Hex(0x3e2723));
  // The dark inside is 4 pixels higher than the rim, so 2 pixels of rim show at the back and 10 at
  // the front, which gives the hole depth.
  hole.Ellipse(60, 16, 50, 12, Hex(0x1b0f0b));
  Save(hole, "hole.png");
  Picture heart(48, 48);
  heart.Circle(16, 18, 12, Hex(0xff4d6d));
  heart.Circle(32, 18, 12, Hex(0xff4d6d));
  // The triangle's upper corners lie where the circles' outer edges are at that height: at y 23
  // the left circle's edge is at about x 5. Moving one without the other leaves a step in the
  // outline.
  heart.Triangle(5, 23, 43, 23, 24, 44, Hex(0xff4d6d));
  Save(heart, "heart.png");

  Background("bg_cups.png", Hex(0xc3aed6), Hex(0xf3e8ff), Hex(0xa06cd5), 130, [](Picture& p) {
    p.Rect(0, 128, 256, 134, Hex(0x6a4c93));
  });
  Picture shell(110, 120);
  shell.Triangle(14, 116, 96, 116, 55, 4, Hex(0xe63946));
  shell.RoundRect(30, 4, 80, 20, 6, Hex(0xe63946));
  shell.RoundRect(4, 104, 106, 120, 6, Hex(0xc1121f));
  shell.Ellipse(44, 50, 8, 24, Hex(0xff8fa3, 0.6f));
  Save(shell, "cup.png");
  Picture ladybird(60, 48);
  ladybird.Circle(30, 10, 9, Hex(0x222222));
  ladybird.Ellipse(30, 30, 26, 18, Hex(0xe5383b));
  ladybird.Rect(29, 14, 31, 48, Hex(0x222222));
  // Both loops place their spots in mirrored pairs around the wing line at x 30: 13 pixels away in
  // the upper pair, 8 in the lower.
  for (float x : {17.f, 43.f}) ladybird.Circle(x, 28, 5, Hex(0x222222));
  for (float x : {22.f, 38.f}) ladybird.Circle(x, 40, 4, Hex(0x222222));
  Save(ladybird, "ladybird.png");

  Background("bg_sorting.png", Hex(0xa8e6cf), Hex(0xdcedc1), Hex(0xffd3b6), 120, [](Picture& p) {
    p.Ellipse(60, 30, 34, 10, Hex(0xffffff, 0.9f));
  });
  // One drawing for the three fruits, so stem, leaf and shine sit at the same place in each and
  // just the colour differs.
  const std::pair<const char*, uint32_t> fruits[] = {{"fruit_apple.png", 0xe63946}, {"fruit_lemon.png", 0xffd60a},
                                                     {"fruit_plum.png", 0x7b2cbf}};
  for (const auto& [file, colour] : fruits) {
    Picture f(72, 72);
    f.Circle(36, 40, 28, Hex(colour));
    f.Rect(34, 4, 38, 16, Hex(0x6d4c41));
    f.Ellipse(48, 10, 10, 5, Hex(0x52b788));
    f.Circle(26, 30, 6, Hex(0xffffff, 0.5f));
    Save(f, file);
  }
  Picture basket(120, 80);
  basket.RoundRect(0, 20, 120, 80, 14, Hex(0xb08968));
  // Five slats, 6 pixels wide and 24 apart, starting at y 26 where the rim ends.
  for (int i = 0; i < 5; ++i) basket.Rect(8.f + 24 * i, 26, 14.f + 24 * i, 74, Hex(0x7f5539));
  basket.RoundRect(0, 14, 120, 26, 6, Hex(0x9c6644));
  Save(basket, "basket.png");

  // The pitch falls as 600 - 5000 * t (twice the written slope, see Tone) and reaches 0 just as
  // the sound ends at 0.12 s.
  Wave("pop.wav", 0.12f, [](float t) { return 0.6f * Tone(t, 600 - 2500 * t) * Envelope(t, 0.12f, 0.002f); });
  Wave("buzz.wav", 0.3f, [](float t) {
    // The second tone lies a little above twice the first (283 against 280), so the two slip
    // against each other and the wave doesn't repeat evenly.
    return 0.35f * (Tone(t, 140) + 0.5f * Tone(t, 283)) * Envelope(t, 0.3f, 0.01f);
  });
  // Creations (the decoration room and the photo gallery): the room, its furniture, the photo
  // and gallery buttons, the card frame and its remove button.
  Background("bg_room.png", Hex(0xf3d9b1), Hex(0xe8c48f), Hex(0xa0674b), 140, [](Picture& p) {
    p.Rect(0, 134, 256, 140, Hex(0x7a4a35));
    p.RoundRect(150, 30, 220, 90, 4, Hex(0x9fd3f5));
    // The window's bars cross at its middle, x 185 and y 60, so they have to move with the pane
    // drawn before them.
    p.Rect(183, 30, 187, 90, Hex(0xffffff));
    p.Rect(150, 58, 220, 62, Hex(0xffffff));
  });
  Picture chair(96, 128);
  chair.RoundRect(14, 4, 82, 70, 10, Hex(0xd2553f));
  chair.RoundRect(8, 64, 88, 88, 8, Hex(0xb8412f));
  chair.Rect(14, 86, 24, 124, Hex(0x5b3a29));
  chair.Rect(72, 86, 82, 124, Hex(0x5b3a29));
  Save(chair, "furniture_chair.png");
  Picture lamp(64, 160);
  lamp.Triangle(32, 6, 4, 60, 60, 60, Hex(0xffd86b));
  lamp.Rect(29, 60, 35, 146, Hex(0x4a4a4a));
  lamp.RoundRect(12, 144, 52, 156, 5, Hex(0x333333));
  Save(lamp, "furniture_lamp.png");
  Picture plant(96, 128);
  plant.Ellipse(32, 40, 20, 30, Hex(0x3f9b4a));
  plant.Ellipse(62, 34, 20, 32, Hex(0x4fb85a));
  plant.Ellipse(48, 24, 16, 26, Hex(0x62cc6c));
  plant.RoundRect(24, 70, 72, 124, 8, Hex(0xc77b43));
  Save(plant, "furniture_plant.png");
  RoundButton("btn_photo.png", Hex(0x4aa3df), [](Picture& p) {
    p.RoundRect(20, 30, 76, 70, 8, Hex(0xffffff));
    // The lens ring uses the button's face colour, so the camera looks cut through to the button.
    p.Circle(48, 50, 13, Hex(0x4aa3df));
    p.Circle(48, 50, 8, Hex(0xffffff));
    p.Rect(30, 24, 44, 31, Hex(0xffffff));
  });
  RoundButton("btn_back.png", Hex(0xe0734a), [](Picture& p) {
    p.Triangle(24, 46, 50, 24, 50, 68, Hex(0xffffff));
    p.Rect(48, 40, 72, 52, Hex(0xffffff));
  });
  Picture photoCard(128, 128);
  photoCard.RoundRect(0, 0, 128, 128, 6, Hex(0xffffff));
  Save(photoCard, "photo_card.png");
  Picture remove(64, 64);
  remove.Circle(32, 32, 30, Hex(0xd93a3a));
  remove.Rect(16, 28, 48, 36, Hex(0xffffff));
  Save(remove, "btn_remove.png");
  // Dress-up and economy popups: the owl's hats, glasses and scarves (drawn at the owl's own
  // pixel scale, so they sit on it as its children), the menu tile, the coin and popup buttons.
  Background("bg_dressup.png", Hex(0xffd7e8), Hex(0xfff4f8), Hex(0xc9a27a), 150, [](Picture& p) {
    for (int i = 0; i < 8; ++i) p.RoundRect(20 + i * 30, 20, 36 + i * 30, 120, 4, Hex(0xffffff, 0.35f));
  });
  // The three coloured hats differ in colours alone. Sharing one outline and one size means that a
  // position that fits one of them fits the others too.
  auto hat = [](const std::string& name, RGBA crown, RGBA band) {
    Picture p(72, 48);
    p.RoundRect(18, 4, 54, 40, 6, crown);
    p.Rect(18, 30, 54, 38, band);
    p.RoundRect(4, 38, 68, 46, 4, crown);
    Save(p, name);
  };
  hat("hat_red.png", Hex(0xd8323c), Hex(0x2a2a2a));
  hat("hat_blue.png", Hex(0x3a6fd8), Hex(0xffd84a));
  hat("hat_green.png", Hex(0x3fae5a), Hex(0xffffff));
  Picture crown(72, 48);
  crown.Rect(10, 24, 62, 44, Hex(0xffc83d));
  // Each tooth is a third of the band's width: 52 / 3 is 17.33, so the three cover x 10 to 62.
  // Their feet at y 26 reach 2 pixels into the band, which starts at 24.
  for (int i = 0; i < 3; ++i) crown.Triangle(10 + i * 17.33f, 26, 18.67f + i * 17.33f, 4, 27.33f + i * 17.33f, 26, Hex(0xffc83d));
  for (int i = 0; i < 3; ++i) crown.Circle(20 + i * 16, 34, 4, Hex(0xd8323c));
  Save(crown, "hat_crown.png");
  // Draws both lenses around x 19 and 57, equally far from the middle at 38, then the bridge. A
  // star lens is two triangles, one pointing up and one down; a round lens is a coloured disc with
  // a paler, half transparent one inside.
  auto glasses = [](const std::string& name, RGBA frame, bool star) {
    Picture p(76, 32);
    for (float cx : {19.0f, 57.0f}) {
      if (star) {
        p.Triangle(cx - 15, 22, cx, -2, cx + 15, 22, frame);
        p.Triangle(cx - 15, 10, cx + 15, 10, cx, 32, frame);
      } else {
        p.Circle(cx, 16, 15, frame);
        p.Circle(cx, 16, 11, Hex(0xbfe6ff, 0.6f));
      }
    }
    p.Rect(32, 12, 44, 16, frame);
    Save(p, name);
  };
  glasses("glasses_round.png", Hex(0x222222), false);
  glasses("glasses_star.png", Hex(0xff5fa8), true);
  auto scarf = [](const std::string& name, RGBA a, RGBA b) {
    Picture p(84, 36);
    p.RoundRect(0, 0, 84, 18, 8, a);
    p.RoundRect(54, 10, 70, 36, 5, a);
    // The stripes are drawn last and end at y 16, so they cross the neck band and leave most of
    // the hanging end plain.
    for (int i = 0; i < 5; ++i) p.Rect(6 + i * 16, 2, 12 + i * 16, 16, b);
    Save(p, name);
  };
  scarf("scarf_green.png", Hex(0x3fae5a), Hex(0xbff0c8));
  scarf("scarf_stripes.png", Hex(0x9b6bff), Hex(0xffffff));
  scarf("scarf_gold.png", Hex(0xffc83d), Hex(0xfff0b0));
  Picture tile(150, 150);
  tile.RoundRect(4, 4, 146, 146, 24, Hex(0xffffff, 0.85f));
  Save(tile, "menu_tile.png");
  Picture coin(48, 48);
  coin.Circle(24, 24, 22, Hex(0xe0a020));
  coin.Circle(24, 24, 17, Hex(0xffd84a));
  coin.Rect(21, 13, 27, 35, Hex(0xe0a020));
  Save(coin, "price_coin.png");
  RoundButton("btn_buy.png", Hex(0x4cbf56), [](Picture& p) {
    p.Triangle(28, 44, 40, 58, 40, 44, Hex(0xffffff));
    p.Rect(36, 52, 44, 60, Hex(0xffffff));
    p.Triangle(40, 60, 68, 30, 60, 24, Hex(0xffffff));
  });
  RoundButton("btn_close.png", Hex(0xe0525a), [](Picture& p) {
    p.Triangle(28, 34, 34, 28, 68, 58, Hex(0xffffff));
    p.Triangle(28, 34, 62, 64, 68, 58, Hex(0xffffff));
    p.Triangle(62, 28, 68, 34, 34, 64, Hex(0xffffff));
    p.Triangle(62, 28, 28, 58, 34, 64, Hex(0xffffff));
  });
  RoundButton("btn_watch_ad.png", Hex(0x3a8fd8), [](Picture& p) { p.Triangle(38, 26, 38, 62, 66, 44, Hex(0xffffff)); });
  // Progression: title, story, map, daily bonus, reward-video and reward scenes.
  {
    // The braces give this group its own scope, so names such as coin and card can be declared
    // again. The coin here becomes coin.png, while the one outside was saved as price_coin.png.
    Background("bg_title.png", Hex(0x2a1f6b), Hex(0x7b5cd6), Hex(0x3c8f4a), 150, [](Picture& p) {
      for (int i = 0; i < 30; ++i) p.Circle(float((i * 61) % 256), float((i * 29) % 120), 1.2f, Hex(0xfff8d0, 0.9f));
      p.Circle(200, 40, 18, Hex(0xfff2b0));
    });
    Background("bg_story.png", Hex(0xffd6a0), Hex(0xfff3e0), Hex(0x9ccf6a), 140, [](Picture& p) {
      p.Ellipse(70, 60, 40, 14, Hex(0xffffff, 0.9f));
      p.Ellipse(190, 44, 28, 10, Hex(0xffffff, 0.9f));
    });
    Background("bg_bonus.png", Hex(0x3b7dd8), Hex(0x9fd3ff), Hex(0x4e9a4e), 160, [](Picture&) {});
    // The map: four screens wide, a winding path with stepping stones.
    Picture map(1024, 192);
    // Background makes 256-pixel pictures, so the map repeats its sky and ground steps by hand at
    // four times the width.
    map.Fill([](float, float y) { return Mix(Hex(0x7fd0ff), Hex(0xe2f6ff), y / 192.0f); });
    // The hills rise and fall by 10 pixels, one wave about every 258 pixels, so roughly one to a
    // screen. The 82 below is the height from y 110 to the bottom at 192.
    map.Shape([](float x, float y) { return y > 110 + 10 * std::sin(x / 41.0f); },
              [](float, float y) { return Mix(Hex(0x6cc15c), Hex(0x3f7f38), (y - 110) / 82.0f); });
    // A point is on the path if it is less than 7 pixels above or below a slow sine curve, which
    // makes a band 14 pixels high. The band stays between rows 129 and 171, below the hills' edge
    // at 120 or higher.
    map.Shape([](float x, float y) { return std::fabs(y - (150 + 14 * std::sin(x / 57.0f))) < 7; },
              [](float, float) { return Hex(0xe8d29a); });
    for (int i = 0; i < 12; ++i) map.Ellipse(40.0f + i * 86, 40.0f + (i % 3) * 12, 26, 9, Hex(0xffffff, 0.85f));
    for (int i = 0; i < 8; ++i) map.Circle(60.0f + i * 128, 100, 14, Hex(0x2f7a34));
    Save(map, "bg_map.png");

    Picture coin(64, 64);
    coin.Circle(32, 33, 29, Hex(0xc98a00));
    coin.Circle(32, 31, 27, Hex(0xffc83d));
    coin.Circle(32, 31, 18, Hex(0xffe07a));
    coin.Rect(29, 20, 35, 42, Hex(0xc98a00));
    Save(coin, "coin.png");

    Picture card(128, 160);
    card.RoundRect(0, 0, 128, 160, 18, Hex(0xffffff));
    card.RoundRect(6, 6, 122, 154, 14, Hex(0xffe9a8));
    card.Circle(64, 70, 30, Hex(0xffc83d));
    card.Circle(64, 70, 20, Hex(0xffe07a));
    Save(card, "card.png");

    Picture tick(64, 64);
    tick.Circle(32, 32, 30, Hex(0x2fae4f, 0.95f));
    // The short and the long stroke share the edge from (26, 46) to (30, 40), so no gap shows at
    // the bend.
    tick.Triangle(14, 32, 26, 46, 30, 40, Hex(0xffffff));
    tick.Triangle(26, 46, 50, 18, 30, 40, Hex(0xffffff));
    Save(tick, "tick.png");

    Picture star(96, 96);
    // Five triangles, each from a tip at radius 44 to the two notches beside it at radius 18, 36
    // degrees to either side. Angles start at minus 90 degrees, which points up because y grows
    // downwards: the first tip is at (48, 6). Neighbours share a notch.
    for (int i = 0; i < 5; ++i) {
      float a = -3.14159265f / 2 + i * 2 * 3.14159265f / 5, b = a + 3.14159265f / 5, c = a - 3.14159265f / 5;
      star.Triangle(48 + 44 * std::cos(a), 50 + 44 * std::sin(a), 48 + 18 * std::cos(b), 50 + 18 * std::sin(b),
                    48 + 18 * std::cos(c), 50 + 18 * std::sin(c), Hex(0xffd23f));
    }
    // The triangles leave the middle open. A circle of radius 19 reaches just past the notches at
    // 18 and closes it.
    star.Circle(48, 50, 19, Hex(0xffd23f));
    Save(star, "star.png");

    Picture rays(128, 128);
    rays.Fill([](float x, float y) {
      float dx = x - 64, dy = y - 64, r = std::sqrt(dx * dx + dy * dy);
      float a = std::atan2(dy, dx);
      // Adding pi moves the angle to 0 to 2 pi. The circle is cut into 12 sectors of 30 degrees,
      // and the first half of each is a bright ray.
      bool ray = std::fmod(a + 3.14159265f, 3.14159265f / 6) < 3.14159265f / 12;
      // Fades to nothing at 64 pixels from the centre, so the picture's square border doesn't
      // show. Half way out, at 32, a ray has an opacity of 0.4 and the space between has 0.125.
      float fade = std::max(0.0f, 1 - r / 64);
      return Hex(0xfff6c0, ray ? 0.8f * fade : 0.25f * fade);
    });
    Save(rays, "rays.png");

    Picture padlock(64, 64);
    padlock.RoundRect(16, 6, 48, 40, 14, Hex(0x5a5a6e));
    // The body is drawn second and hides the lower part of the shackle, which runs down to y 40.
    padlock.RoundRect(10, 28, 54, 60, 8, Hex(0x8a8aa0));
    Save(padlock, "padlock.png");

    RoundButton("btn_play.png", Hex(0xff5a5a), [](Picture& p) { p.Triangle(36, 22, 36, 66, 70, 44, Hex(0xffffff)); });
    RoundButton("btn_arrow.png", Hex(0x4aa3ff), [](Picture& p) { p.Triangle(34, 22, 34, 66, 68, 44, Hex(0xffffff)); });
  }
  // First play templates: balloons to tap, animals to feed in order, memory cards, shapes and
  // their holes.
  Background("bg_fair.png", Hex(0x7fd3ff), Hex(0xf2fbff), Hex(0x6fc36f), 150, [](Picture& p) {
    p.Ellipse(60, 40, 26, 9, Hex(0xffffff, 0.9f));
    p.Ellipse(200, 60, 34, 10, Hex(0xffffff, 0.9f));
  });
  Background("bg_table.png", Hex(0x3b6e8f), Hex(0x5d93b3), Hex(0x8a5a34), 176, [](Picture& p) {
    p.RoundRect(56, 14, 200, 166, 10, Hex(0x2f8a4f));
  });
  const uint32_t balloonColours[] = {0xff4d6d, 0xffc83d, 0x4aa3ff, 0x7ed957};
  // The colour and the file number come from the same index: colour 0 goes to balloon_1.png. The
  // knot and balloon are drawn after the string and cover its upper end.
  for (int i = 0; i < 4; ++i) {
    Picture b(64, 96);
    b.Rect(31, 60, 33, 96, Hex(0x666666));
    b.Triangle(26, 64, 38, 64, 32, 56, Hex(balloonColours[i]));
    b.Ellipse(32, 32, 26, 30, Hex(balloonColours[i]));
    b.Ellipse(22, 20, 6, 9, Hex(0xffffff, 0.5f));
    Save(b, "balloon_" + std::to_string(i + 1) + ".png");
  }
  Picture cardBack(96, 128);
  cardBack.RoundRect(0, 0, 96, 128, 12, Hex(0x3c3f75));
  cardBack.RoundRect(8, 8, 88, 120, 8, Hex(0x5b5fb0));
  for (int i = 0; i < 3; ++i) cardBack.Circle(48, 32 + 32 * i, 8, Hex(0xffc83d));
  Save(cardBack, "card_back.png");
  // Card fronts: one picture on a white card, six pairs.
  auto front = [](const std::string& name, const std::function<void(Picture&)>& glyph) {
    Picture f(96, 128);
    f.RoundRect(0, 0, 96, 128, 12, Hex(0xffffff));
    // The glyph is drawn on the finished white card, centred around (48, 64).
    glyph(f);
    Save(f, name);
  };
  front("card_sun.png", [](Picture& f) { f.Circle(48, 64, 28, Hex(0xffc83d)); });
  front("card_leaf.png", [](Picture& f) { f.Ellipse(48, 64, 18, 34, Hex(0x4caf50)); });
  front("card_drop.png", [](Picture& f) {
    f.Circle(48, 74, 22, Hex(0x4aa3ff));
    // The triangle's base at y 66 is as wide as the circle at that height, about 20 pixels either
    // side of x 48, so the sides run into the round part without a step.
    f.Triangle(28, 66, 68, 66, 48, 30, Hex(0x4aa3ff));
  });
  front("card_heart.png", [](Picture& f) {
    f.Circle(36, 56, 16, Hex(0xff4d6d));
    f.Circle(60, 56, 16, Hex(0xff4d6d));
    f.Triangle(21, 62, 75, 62, 48, 94, Hex(0xff4d6d));
  });
  front("card_box.png", [](Picture& f) { f.RoundRect(22, 38, 74, 90, 6, Hex(0x9b6bff)); });
  front("card_moon.png", [](Picture& f) {
    f.Circle(48, 64, 28, Hex(0x3c3f75));
    // The crescent is what remains after a white circle covers part of the dark one. This works
    // because the card behind is white as well.
    f.Circle(60, 56, 24, Hex(0xffffff));
  });
  // Shapes and the holes they fit (the hole is the shape's outline, darker).
  auto shape = [](const std::string& name, RGBA c, int kind) {
    Picture s(96, 96);
    // kind picks the figure: 0 circle, 1 square, 2 triangle; another value would save an empty
    // picture. Shapes and holes go through the same code, so a hole has precisely the size of its
    // shape and differs in colour alone.
    if (kind == 0) s.Circle(48, 48, 40, c);
    if (kind == 1) s.RoundRect(10, 10, 86, 86, 6, c);
    if (kind == 2) s.Triangle(6, 86, 90, 86, 48, 8, c);
    Save(s, name);
  };
  shape("shape_circle.png", Hex(0xff4d6d), 0);
  shape("shape_square.png", Hex(0x4aa3ff), 1);
  shape("shape_triangle.png", Hex(0xffc83d), 2);
  shape("hole_circle.png", Hex(0x000000, 0.45f), 0);
  shape("hole_square.png", Hex(0x000000, 0.45f), 1);
  shape("hole_triangle.png", Hex(0x000000, 0.45f), 2);
  Picture check(64, 64);
  check.Circle(32, 32, 30, Hex(0x4cd964));
  check.Triangle(14, 32, 26, 46, 30, 38, Hex(0xffffff));
  check.Triangle(24, 46, 50, 18, 30, 38, Hex(0xffffff));
  Save(check, "check.png");
  // Falls from 300 Hz to 84 Hz over its 0.12 s, since the slide is twice the written 900 per
  // second.
  Wave("balloon_pop.wav", 0.12f, [](float t) { return 0.7f * Tone(t, 300 - 900 * t) * Envelope(t, 0.12f, 0.002f); });
  Wave("flip.wav", 0.1f, [](float t) { return 0.35f * Tone(t, 600 + 2400 * t) * Envelope(t, 0.1f, 0.005f); });
  Wave("snap.wav", 0.25f, [](float t) { return 0.5f * (Tone(t, 784) + 0.5f * Tone(t, 1175)) * Envelope(t, 0.25f); });
  Wave("wrong.wav", 0.3f, [](float t) { return 0.4f * Tone(t, 220 - 80 * t) * Envelope(t, 0.3f); });
  // Painting: the colouring page (a butterfly of 12 white areas inside thick black outlines, on
  // a transparent ground), the palettes, the colour swatch, the brush painting picture, brushes
  // and the clear, photo and slider pieces.
  {
    const RGBA ink = Hex(0x141414), paper = Hex(0xffffff);
    // Draws a closed outline as two filled ellipses, a larger one in ink and a white one on top,
    // which leaves an ink ring of line pixels. The ring wipes out whatever was below it, so the
    // order of the calls decides which outline stays whole.
    auto ring = [&](Picture& p, float cx, float cy, float rx, float ry, float line) {
      p.Ellipse(cx, cy, rx + line, ry + line, ink);
      p.Ellipse(cx, cy, rx, ry, paper);
    };
    Picture page(400, 300);
    for (float side : {-1.0f, 1.0f}) {
      ring(page, 200 + side * 88, 100, 78, 66, 6);  // upper wing
      // Drawn after the upper wing, so the lower wing's outline stays unbroken where the two
      // overlap, between rows 158 and 172.
      ring(page, 200 + side * 62, 212, 52, 48, 6);  // lower wing
    }
    // A second loop, as the spots must come after the wings that would cover them. The small spot
    // ends at row 157, one above the lower wing's outline, so it stays a separate area.
    for (float side : {-1.0f, 1.0f}) {
      ring(page, 200 + side * 100, 84, 24, 22, 6);  // spots of the upper wings
      ring(page, 200 + side * 62, 138, 13, 13, 6);
      ring(page, 200 + side * 66, 216, 20, 18, 6);  // spot of a lower wing
    }
    // Drawn over the wings' inner ends, which reach to 4 pixels from the middle line. The ink
    // border then closes the wings off from the body.
    page.RoundRect(184, 60, 216, 270, 16, ink);  // body
    page.RoundRect(190, 66, 210, 264, 10, paper);
    ring(page, 200, 40, 20, 18, 6);  // head
    // The feelers end at y 24, within the ink ring of the head, so they join it without running
    // into its white area.
    page.Rect(182, 4, 188, 24, ink);  // feelers
    page.Rect(212, 4, 218, 24, ink);
    Save(page, "colouring_butterfly.png");

    // The six colours are shared by the palette strip, the many-coloured swatch and the
    // many-coloured brush, so a change here keeps the three alike.
    const uint32_t swatches[] = {0xff5a5a, 0xffb13b, 0xffe14d, 0x5fd35f, 0x4aa3ff, 0xb07cff};
    Picture palette(360, 60);
    // One field every 60 pixels, 56 wide, which leaves 4 pixels undrawn after each.
    for (int i = 0; i < 6; ++i) palette.Rect(i * 60.0f, 0, i * 60.0f + 56, 60, Hex(swatches[i]));
    Save(palette, "palette_strip.png");

    Picture swatch(64, 64);
    swatch.Circle(32, 32, 30, Hex(0xffffff));
    Save(swatch, "swatch.png");
    Picture magic(64, 64);
    for (int i = 0; i < 6; ++i) {
      float a0 = i * 3.14159265f / 3;
      // Selects one sixth of a disc of radius 30. The angle is shifted to start at 0, and sector i
      // covers i * 60 degrees up to, but not including, the next sector's start, so neighbours
      // don't both claim a border pixel.
      magic.Shape([=](float x, float y) {
        float dx = x - 32, dy = y - 32;
        if (dx * dx + dy * dy > 30 * 30) return false;
        float a = std::atan2(dy, dx) + 3.14159265f;
        return a >= a0 && a < a0 + 3.14159265f / 3;
      }, [=](float, float) { return Hex(swatches[i]); });
    }
    Save(magic, "swatch_magic.png");

    // The brush painting picture: a house shape with a pale face (paint keeps its shape).
    Picture house(256, 192);
    house.Triangle(128, 8, 16, 88, 240, 88, Hex(0xf4f1ea));
    house.Rect(36, 88, 220, 188, Hex(0xf4f1ea));
    house.Rect(112, 120, 144, 188, Hex(0xe4ddd0));
    Save(house, "paint_house.png");

    auto brush = [&](const std::string& name, RGBA tipColour) {
      Picture b(48, 128);
      b.RoundRect(18, 40, 30, 124, 5, Hex(0xb5773b));
      b.Rect(14, 28, 34, 44, Hex(0xc9c9d1));
      b.Triangle(14, 28, 34, 28, 24, 2, tipColour);
      Save(b, name);
    };
    brush("brush_red.png", Hex(0xff3b3b));
    Picture magicBrush(48, 128);
    magicBrush.RoundRect(18, 40, 30, 124, 5, Hex(0x6b4bd8));
    magicBrush.Rect(14, 28, 34, 44, Hex(0xffd84a));
    // Six strips, 4.3 pixels high, fill the tip from y 2 to 27.8, just above the metal part that
    // starts at 28.
    for (int i = 0; i < 6; ++i) magicBrush.Rect(14, 2 + i * 4.3f, 34, 6.3f + i * 4.3f, Hex(swatches[i]));
    Save(magicBrush, "brush_magic.png");

    RoundButton("btn_paint_clear.png", Hex(0x9aa4b8), [](Picture& p) {
      p.Rect(30, 30, 66, 36, Hex(0xffffff));
      p.Rect(34, 38, 62, 70, Hex(0xffffff));
    });
    RoundButton("btn_take_photo.png", Hex(0x3cc7b4), [](Picture& p) {
      p.RoundRect(24, 32, 72, 66, 6, Hex(0xffffff));
      p.Circle(48, 49, 10, Hex(0x3cc7b4));
    });
    RoundButton("btn_paint_back.png", Hex(0x9aa4b8), [](Picture& p) { p.Triangle(62, 22, 62, 66, 28, 44, Hex(0xffffff)); });
    Picture track(420, 24);
    track.RoundRect(0, 6, 420, 18, 6, Hex(0x2b2d55, 0.7f));
    Save(track, "slider_track.png");
    Picture knob(48, 48);
    knob.Circle(24, 24, 20, Hex(0xffffff));
    knob.Circle(24, 24, 12, Hex(0x4aa3ff));
    Save(knob, "slider_knob.png");
    Background("bg_paint.png", Hex(0xfbe7c6), Hex(0xfff6e8), Hex(0xe8d2b0), 160, [](Picture&) {});
    Wave("paint_brush.wav", 0.35f, [](float t) {
      // Noise without a random source, so the file comes out the same each time. Multiplying two
      // sines gives their sum and difference, here about 2020 and 884 Hz, which have no simple
      // ratio.
      float noise = std::sin(t * 9123.1f) * std::sin(t * 3571.7f);
      return 0.25f * noise * Envelope(t, 0.35f, 0.03f);
    });
  }

  // Drawing and erasing: a rainbow to trace, a foggy window to wipe, a crayon and a sponge.
  {
    Picture rainbow(320, 160);
    const uint32_t bands[] = {0xff4d4d, 0xffa53b, 0xffe14d, 0x5fd35f, 0x4aa3ff, 0x9b6bff};
    for (int i = 0; i < 6; ++i) {
      // Bands are 16 pixels wide and go inwards from radius 150; the last one ends at 54. The
      // centre (160, 160) is on the bottom edge, so just the upper half of the rings is seen.
      float outer = 150 - i * 16.0f, inner = outer - 16;
      rainbow.Shape([=](float x, float y) {
        float d = std::hypot(x - 160, y - 160);
        // The outer edge belongs to the band and the inner edge doesn't, so a pixel on a border is
        // coloured once.
        return d <= outer && d > inner;
      }, [=](float, float) { return Hex(bands[i]); });
    }
    Save(rainbow, "rainbow.png");
    Picture view(320, 240);
    view.Fill([](float, float y) { return Mix(Hex(0x7cc8ff), Hex(0xd8f1ff), y / 240.0f); });
    // The ellipse's centre is below the picture, so only its top shows, as a hill that peaks at y
    // 180.
    view.Ellipse(160, 250, 220, 70, Hex(0x6cbf5a));
    view.Circle(250, 60, 26, Hex(0xffe066));
    view.Rect(84, 120, 96, 200, Hex(0x8b5a2b));
    view.Circle(90, 110, 34, Hex(0x3f9f3f));
    Save(view, "window_view.png");
    Picture fog(320, 240);
    fog.Fill([](float x, float y) {
      // Brings the sine into 0 to 1 for Mix. The inner sine shifts the pale stripes sideways from
      // row to row, which bends them into swirls.
      float swirl = 0.5f + 0.5f * std::sin(x / 23.0f + std::sin(y / 31.0f) * 2);
      return Mix(Hex(0xe9eef2), Hex(0xcfd8de), swirl);
    });
    Save(fog, "window_fog.png");
    // 20 pixels larger each way than the view and the fog, so a border 10 pixels wide leaves an
    // opening of their exact size, 320 by 240.
    Picture frame(340, 260);
    frame.Rect(0, 0, 340, 10, Hex(0x8b5a2b));
    frame.Rect(0, 250, 340, 260, Hex(0x8b5a2b));
    frame.Rect(0, 0, 10, 260, Hex(0x8b5a2b));
    frame.Rect(330, 0, 340, 260, Hex(0x8b5a2b));
    frame.Rect(165, 0, 175, 260, Hex(0x8b5a2b));
    frame.Rect(0, 125, 340, 135, Hex(0x8b5a2b));
    Save(frame, "window_frame.png");
    Picture crayon(48, 128);
    crayon.RoundRect(12, 30, 36, 126, 6, Hex(0xff6fa8));
    crayon.Rect(12, 50, 36, 58, Hex(0xffffff));
    crayon.Triangle(12, 30, 36, 30, 24, 2, Hex(0xd94c86));
    Save(crayon, "crayon.png");
    Picture sponge(96, 64);
    sponge.RoundRect(4, 8, 92, 60, 12, Hex(0xffd84a));
    // Scattered by remainders, as with the stars. Holes stay within x 16 to 85 and y 18 to 53, so
    // with radius 4 none sticks out of the sponge.
    for (int i = 0; i < 9; ++i) sponge.Circle(16 + (i * 29) % 70, 18 + (i * 17) % 36, 4, Hex(0xe8b92e));
    Save(sponge, "sponge.png");
    // The slower sine swells and fades the fast one about 42 times a second, which gives a
    // scratching sound.
    Wave("crayon.wav", 0.3f, [](float t) { return 0.2f * std::sin(t * 7919.0f) * std::sin(t * 131.0f) * Envelope(t, 0.3f, 0.02f); });
  }
  // Motion: the river runner, the side runner over the meadow and the moving bubbles.
  {
    Picture river(256, 192);  // a strip that tiles top to bottom: the banks run straight
    // The colour depends on x alone, so the bottom row matches the top row of the next copy.
    river.Fill([](float x, float) { return Mix(Hex(0x2f7fd0), Hex(0x58a8ea), 0.5f + 0.5f * std::sin(x / 30.0f)); });
    river.Rect(0, 0, 14, 192, Hex(0x6cbf59));
    river.Rect(242, 0, 256, 192, Hex(0x6cbf59));
    // The ripples lie between rows 7 and 181. None crosses the top or bottom edge, where it would
    // be cut at the join; keep that when adding more.
    for (int i = 0; i < 9; ++i) river.Ellipse(float(30 + (i * 53) % 200), float(10 + i * 21), 14, 2.5f, Hex(0xd8f0ff, 0.6f));
    Save(river, "bg_river.png");

    Picture grass(256, 64);  // tiles left to right
    grass.Fill([](float, float y) { return Mix(Hex(0x7cc04a), Hex(0x4f8f2c), y / 64.0f); });
    // Sixteen tufts of 16 pixels fill the 256 exactly, so the last one ends where the next copy's
    // first begins.
    for (int i = 0; i < 16; ++i) grass.Triangle(float(i * 16), 12, float(i * 16 + 8), 0, float(i * 16 + 16), 12, Hex(0x8fd45a));
    Save(grass, "grass_strip.png");

    Picture clouds(256, 64);
    // The clouds keep clear of both side edges, so a copy placed beside this one shows no cut
    // cloud.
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
    // This bee's head is on the left, while the eye in bee.png is on the right.
    bee.Circle(12, 28, 6, Hex(0x2b2b2b));
    bee.Circle(10, 26, 2, Hex(0xffffff));
    Save(bee, "runner_bee.png");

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
    Save(heart, "life_heart.png");

    // Knife slicing: the cake and the knife.
    Picture cake(128, 96);
    cake.RoundRect(4, 30, 124, 92, 10, Hex(0xf7d9a8));
    cake.Rect(4, 52, 124, 60, Hex(0xe05a7a));
    // The icing goes on last and covers the cake's upper edge, which starts at y 30.
    cake.RoundRect(0, 18, 128, 38, 10, Hex(0xfff4f8));
    for (int i = 0; i < 6; ++i) cake.Circle(float(14 + i * 20), 14, 6, Hex(0xff3b5c));
    Save(cake, "cake.png");
    Picture knife(128, 32);
    knife.RoundRect(0, 8, 44, 24, 6, Hex(0x8a5a2e));
    knife.Triangle(44, 6, 128, 14, 44, 26, Hex(0xd8dee8));
    knife.Rect(44, 6, 120, 9, Hex(0xffffff, 0.7f));
    Save(knife, "knife.png");

    // Falls from 300 Hz to 0 at its end; the hop below climbs from 500 to 950 Hz.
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
    // Segments start every 1.047 radians, about 60 degrees, and are 0.8 wide, about 46, so some 14
    // degrees of the flesh show between them.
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
    // Eleven teeth, 4 pixels wide with gaps of 4, starting at y 16 where the comb's back ends.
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
    // The blades mirror each other around y 32 and cross before their tips.
    scissors.Triangle(24, 20, 96, 36, 28, 30, Hex(0xcfd8dc));
    scissors.Triangle(24, 44, 96, 28, 28, 34, Hex(0xb0bec5));
    Save(scissors, "scissors.png");
    Wave("swish.wav", 0.18f, [](float t) { return 0.3f * Tone(t, 900 - 2500 * t) * Envelope(t, 0.18f, 0.002f); });
    Wave("snip.wav", 0.08f, [](float t) { return 0.4f * Tone(t, 2400) * Envelope(t, 0.08f, 0.001f); });
    // The pitch wavers around 120 Hz, between nine and ten times a second. As the wobble sits
    // inside freq, it is multiplied by t and grows wider towards the end.
    Wave("blow.wav", 0.3f, [](float t) { return 0.15f * Tone(t, 120 + 40 * std::sin(60 * t)) * Envelope(t, 0.3f, 0.02f); });
  }
  // The map's coin tree: a tree whose coins grow back after they are picked.
  {
    Picture tree(192, 224);
    tree.Rect(84, 120, 108, 224, Hex(0x7a4a2a));
    // The crown is drawn after the trunk and hides its top, from y 120 down to 160.
    tree.Circle(96, 84, 76, Hex(0x3f9a4a));
    tree.Circle(56, 104, 44, Hex(0x4caf50));
    tree.Circle(138, 100, 46, Hex(0x4caf50));
    tree.Circle(96, 56, 48, Hex(0x5cbf60));
    Save(tree, "coin_tree.png");
  }
  // Lock badges of items locked at run time (the salon's tools): a round tag over the item,
  // with a padlock above the price (coins), a play sign (ad) or a star (level).
  {
    // Draws a rim, a face and a sign for a badge of a given size. Measures are fractions of the
    // size, so the 96 and 160 pixel badges have the same proportions: at 160 the face has a radius
    // of 80 - 11.2 = 68.8. The sign function gets the size to scale itself.
    auto badge = [](const std::string& name, int size, RGBA rim, RGBA face, const std::function<void(Picture&, float)>& sign) {
      Picture p(size, size);
      float c = size / 2.0f;
      p.Circle(c, c, c - 1, rim);
      p.Circle(c, c, c - size * 0.07f, face);
      sign(p, float(size));
      Save(p, name);
    };
    auto padlock = [](Picture& p, float s) {
      p.RoundRect(s * 0.38f, s * 0.12f, s * 0.62f, s * 0.36f, s * 0.1f, Hex(0x5a5a6e));
      // The opening of the shackle is painted in the face colour of the two coin badges. Another
      // face colour would need its own value here.
      p.RoundRect(s * 0.43f, s * 0.17f, s * 0.57f, s * 0.36f, s * 0.06f, Hex(0xfff4d6, 0.92f));
      // The body covers the shackle's lower ends and stops at 48% of the height, leaving the lower
      // half free for the price.
      p.RoundRect(s * 0.33f, s * 0.28f, s * 0.67f, s * 0.48f, s * 0.04f, Hex(0x8a8aa0));
    };
    badge("lock_coins.png", 160, Hex(0xe0a020), Hex(0xfff4d6, 0.92f), padlock);
    badge("lock_coins_consumable.png", 96, Hex(0x4cbf56), Hex(0xfff4d6, 0.92f), padlock);
    badge("lock_ad.png", 128, Hex(0x3d7be0), Hex(0xe3eeff, 0.92f), [](Picture& p, float s) {
      p.Triangle(s * 0.4f, s * 0.14f, s * 0.4f, s * 0.42f, s * 0.62f, s * 0.28f, Hex(0x3d7be0));
    });
    badge("lock_level.png", 128, Hex(0x8e5bd6), Hex(0xf1e8ff, 0.92f), [](Picture& p, float s) {
      float cx = s * 0.5f, cy = s * 0.3f, r = s * 0.17f;
      for (int i = 0; i < 5; ++i) {
        // Built like star.png with rounded angles: a quarter turn back to point up, 72 degrees
        // from tip to tip and 36 to a notch. The notches are at 0.4 of the radius, and the circle
        // of 0.42 closes the middle.
        float a = -1.5708f + i * 1.2566f;
        p.Triangle(cx + r * std::cos(a), cy + r * std::sin(a), cx + 0.4f * r * std::cos(a + 0.6283f), cy + 0.4f * r * std::sin(a + 0.6283f),
                   cx + 0.4f * r * std::cos(a - 0.6283f), cy + 0.4f * r * std::sin(a - 0.6283f), Hex(0xffc83d));
      }
      p.Circle(cx, cy, 0.42f * r, Hex(0xffc83d));
    });
  }
  // Reports failure once everything has been tried, so a script that calls the tool can tell that
  // files are missing.
  return g_failures ? 1 : 0;
}
