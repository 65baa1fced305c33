/*
 * Builds WAVE files in memory and feeds them, along with an Ogg Vorbis fixture and generated
 * sample arrays, to the AudioClip loaders. A test assembles bytes with MakeWav, decodes them and
 * compares the resulting floats with values worked out by hand. Bad input must still give a usable
 * clip object that is empty, and LogCount checks that the failure is reported in a single log
 * line.
 */
#include "tests/support/temp_folder.h"
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/platform/debug.h"

namespace kiln {
namespace {

// A RIFF WAVE file in memory.
std::vector<uint8_t> MakeWav(int channels, int rate, int bits, int format, const std::vector<uint8_t>& pcm) {
  std::vector<uint8_t> w;
  // WAVE integers are little-endian, so the low byte goes first: 22050 is 0x5622 and is written as
  // 22 56 00 00.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { w.push_back(uint8_t(v)); w.push_back(uint8_t(v >> 8)); };
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36, plus the samples.
  u32(uint32_t(36 + pcm.size()));
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(uint16_t(format));
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  // Bytes per second, then bytes per frame: 22050 Hz 16-bit stereo gives 88200 and 4.
  u32(uint32_t(rate * channels * bits / 8));
  u16(uint16_t(channels * bits / 8));
  u16(uint16_t(bits));
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  u32(uint32_t(pcm.size()));
  w.insert(w.end(), pcm.begin(), pcm.end());
  return w;
}

// Counts log lines for as long as it lives. The hook captures this, so the object must stay where
// it was built and the destructor must unhook it before the counter goes away.
struct LogCount {
  int lines = 0;
  int id;
  LogCount() { id = Debug::AddLogHook([this](LogType, const std::string&) { ++lines; }); }
  ~LogCount() { Debug::RemoveLogHook(id); }
};

TEST(AudioClipTest, DecodesPcmFormats) {
  // 16-bit stereo: two frames.
  std::vector<uint8_t> pcm16 = {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80};
  auto w = MakeWav(2, 22050, 16, 1, pcm16);
  auto clip = AudioClip::LoadFromMemory("s16", w.data(), w.size());
  ASSERT_EQ(clip->samples(), 2);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  // Samples are interleaved and divided by 32768: bytes 00 40 are 0x4000, 16384, giving 0.5, and
  // 00 80 are -32768, giving -1.
  EXPECT_FLOAT_EQ(clip->data()[0], 0.5f);
  EXPECT_FLOAT_EQ(clip->data()[1], -0.5f);
  EXPECT_FLOAT_EQ(clip->data()[3], -1.0f);

  // 8-bit WAVE samples are unsigned around 128, so 128 is silence and 0 becomes (0 - 128) / 128 =
  // -1.
  auto w8 = MakeWav(1, 8000, 8, 1, {128, 255, 0});
  auto c8 = AudioClip::LoadFromMemory("u8", w8.data(), w8.size());
  ASSERT_EQ(c8->samples(), 3);
  EXPECT_FLOAT_EQ(c8->data()[0], 0.0f);
  EXPECT_FLOAT_EQ(c8->data()[2], -1.0f);

  float f[2] = {0.25f, 2.0f};  // out-of-range floats are clamped
  std::vector<uint8_t> pf(8);
  std::memcpy(pf.data(), f, 8);
  auto wf = MakeWav(1, 48000, 32, 3, pf);
  auto cf = AudioClip::LoadFromMemory("f32", wf.data(), wf.size());
  ASSERT_EQ(cf->samples(), 2);
  EXPECT_FLOAT_EQ(cf->data()[0], 0.25f);
  EXPECT_FLOAT_EQ(cf->data()[1], 1.0f);
  EXPECT_NEAR(cf->length(), 2.0f / 48000, 1e-9);
}

TEST(AudioClipTest, MissingOrCorruptClipIsSilenceWithOneLogLine) {
  std::vector<std::vector<uint8_t>> bad = {
      {},
      {'R', 'I', 'F', 'F', 1, 2},
      {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      MakeWav(0, 44100, 16, 1, {0, 0}),        // no channels
      MakeWav(1, 44100, 12, 1, {0, 0}),        // odd bit depth
      MakeWav(1, 44100, 16, 85, {0, 0}),       // compressed format
      {'J', 'U', 'N', 'K', 'J', 'U', 'N', 'K'},
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    // A fresh counter for each case, so every input has to log its own single line.
    LogCount log;
    auto clip = AudioClip::LoadFromMemory("bad", bad[i].data(), bad[i].size());
    ASSERT_TRUE(clip) << i;
    EXPECT_TRUE(clip->empty()) << i;
    EXPECT_EQ(clip->length(), 0.0f) << i;
    EXPECT_EQ(log.lines, 1) << i;
  }
  LogCount log;
  auto missing = AudioClip::Load("/nonexistent/dir/boom.wav");
  EXPECT_TRUE(missing->empty());
  EXPECT_EQ(missing->name(), "boom");
  EXPECT_EQ(log.lines, 1);
}

TEST(AudioClipTest, TruncatedDataChunkKeepsWhatIsThere) {
  auto w = MakeWav(1, 8000, 16, 1, {0, 0x40, 0, 0x40, 0, 0x40});
  // Three of the six data bytes remain while the header still announces six: one whole 16-bit
  // sample and one stray byte, which is dropped.
  w.erase(w.end() - 3, w.end());  // cut into the last sample
  auto clip = AudioClip::LoadFromMemory("cut", w.data(), w.size());
  EXPECT_EQ(clip->samples(), 1);
}

TEST(AudioClipTest, LoadsFilesAndGeneratedClips) {
  kiln::test::TempFolder temp("kiln_audio_clip_test");
  std::filesystem::path dir = temp.path();
  auto w = MakeWav(1, 8000, 16, 1, {0, 0x40, 0, 0x40});
  // The temporary stream closes at the end of this statement, so the file is complete before Load
  // opens it.
  std::ofstream(dir / "beep.wav", std::ios::binary).write(reinterpret_cast<const char*>(w.data()), w.size());
  auto clip = AudioClip::Load((dir / "beep.wav").string());
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->samples(), 2);
  std::filesystem::remove_all(dir);

  auto gen = AudioClip::Create("tone", std::vector<float>(10, 0.5f), 2, 1000);
  // Ten floats over two channels are 5 frames, and 5 / 1000 Hz is 0.005 s.
  EXPECT_EQ(gen->samples(), 5);
  EXPECT_FLOAT_EQ(gen->length(), 0.005f);
  std::vector<float> part(4);
  // The offset counts frames, not floats: 4 floats are 2 frames, and 3 + 2 fits in 5. The 6 floats
  // below are 3 frames, 3 + 3 runs past the end, and the write is refused.
  EXPECT_TRUE(gen->GetData(part, 3));
  EXPECT_FALSE(gen->SetData(std::vector<float>(6, 0.f), 3));
  auto badGen = AudioClip::Create("bad", {1, 2}, 0, 1000);
  EXPECT_TRUE(badGen->empty());
}

}  // namespace
}  // namespace kiln

namespace kiln {
namespace {

TEST(AudioClipTest, DecodesOggVorbis) {
  auto clip = AudioClip::Load(std::string(KILN_SOURCE_DIR) + "/tests/engine/audio/fixtures/tone_440hz_250ms.ogg");
  ASSERT_FALSE(clip->empty());
  EXPECT_EQ(clip->name(), "tone_440hz_250ms");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
  // A 440 Hz sine at about 0.37 of full scale: peaks near that, sign changes near 2 x 440 per second.
  float peak = 0;
  int crossings = 0;
  const auto& d = clip->data();
  for (size_t i = 1; i < d.size(); ++i) {
    peak = std::max(peak, std::fabs(d[i]));
    // A crossing is a change of sign between neighbours, hence the start at index 1. A quarter
    // second at 440 Hz gives 2 x 440 x 0.25 = 220.
    if ((d[i - 1] < 0) != (d[i] < 0)) ++crossings;
  }
  EXPECT_NEAR(peak, 0.37f, 0.08f);
  EXPECT_NEAR(crossings, 220, 15);
  // A cut stream still loads what it can or is silence, never a crash.
  std::ifstream in(std::string(KILN_SOURCE_DIR) + "/tests/engine/audio/fixtures/tone_440hz_250ms.ogg", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // One cut leaves 60 bytes, the other half the stream. Only an upper bound on the length is
  // checked, since silence is an accepted result.
  for (size_t cut : {size_t(60), bytes.size() / 2}) {
    auto part = AudioClip::LoadFromMemory("cut", bytes.data(), cut);
    EXPECT_LE(part->length(), 0.25f);
  }
}

}  // namespace
}  // namespace kiln
