#include "engine/audio/wav_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace kiln {
namespace {

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
// Largest clip we accept: about 30 minutes of 8-channel 48 kHz audio.
constexpr size_t kMaxSamples = size_t(48000) * 8 * 60 * 30;

}  // namespace

bool DecodeWav(const uint8_t* d, size_t n, DecodedAudio& out, std::string& error) {
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmSize = 0;
  bool haveFmt = false;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const uint8_t* chunk = d + pos;
    uint32_t size = U32(chunk + 4);
    size_t body = pos + 8;
    size_t avail = n - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) { error = "short fmt chunk"; return false; }
      format = U16(d + body);
      channels = U16(d + body + 2);
      rate = U32(d + body + 4);
      blockAlign = U16(d + body + 12);
      bits = U16(d + body + 14);
      if (format == kExtensible && size >= 26 && avail >= 26) format = U16(d + body + 24);
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      pcm = d + body;
      pcmSize = std::min<size_t>(size, avail);  // a truncated file keeps what it has
    }
    if (size > avail) break;
    pos = body + size + (size & 1);
  }
  if (!haveFmt) { error = "no fmt chunk"; return false; }
  if (!pcm) { error = "no data chunk"; return false; }
  if (channels == 0 || channels > 8 || rate == 0 || rate > 384000) { error = "bad channel count or rate"; return false; }
  int bytes = bits / 8;
  bool ok = (format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
            (format == kFloat && (bits == 32 || bits == 64));
  if (!ok || bits % 8 != 0) { error = "unsupported sample format"; return false; }
  if (blockAlign != channels * bytes) blockAlign = uint16_t(channels * bytes);
  size_t frames = pcmSize / blockAlign;
  size_t count = frames * channels;
  if (count > kMaxSamples) { error = "clip too long"; return false; }
  out.samples.resize(count);
  out.channels = channels;
  out.frequency = int(rate);
  const uint8_t* p = pcm;
  for (size_t i = 0; i < count; ++i, p += bytes) {
    float v = 0;
    if (format == kFloat) {
      if (bits == 32) { float f; std::memcpy(&f, p, 4); v = f; }
      else { double f; std::memcpy(&f, p, 8); v = float(f); }
      if (!(v == v)) v = 0;  // NaN
      v = v < -1 ? -1 : (v > 1 ? 1 : v);
    } else if (bits == 8) {
      v = (int(p[0]) - 128) / 128.0f;
    } else if (bits == 16) {
      v = int16_t(U16(p)) / 32768.0f;
    } else if (bits == 24) {
      int32_t s = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
      v = s / 8388608.0f;
    } else {
      v = float(int32_t(U32(p)) / 2147483648.0);
    }
    out.samples[i] = v;
  }
  return true;
}

namespace {

// The first `count` packets of an Ogg stream, put together from its pages; false when a page
// is cut or malformed before they are complete.
bool FirstPackets(const uint8_t* d, size_t n, size_t count, std::vector<std::string>& packets) {
  std::string current;
  size_t at = 0;
  while (packets.size() < count) {
    if (n - at < 27 || std::memcmp(d + at, "OggS", 4) != 0) return false;
    size_t segments = d[at + 26];
    if (n - at - 27 < segments) return false;
    const uint8_t* table = d + at + 27;
    size_t body = at + 27 + segments;
    for (size_t i = 0; i < segments && packets.size() < count; ++i) {
      if (body + table[i] > n) return false;
      current.append(reinterpret_cast<const char*>(d + body), table[i]);
      body += table[i];
      if (table[i] < 255) {
        packets.push_back(std::move(current));
        current.clear();
      }
    }
    // On to the next page, past whatever of this one's body was not needed.
    size_t total = 0;
    for (size_t i = 0; i < segments; ++i) total += table[i];
    at = size_t(table - d) + segments + total;
    if (at > n) return false;
  }
  return true;
}

uint32_t Le32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
         uint32_t(uint8_t(s[at + 3])) << 24;
}

// The decoder trusts the lengths in the comment header (vendor text and each comment): a
// length past the packet made it allocate a negative size and free garbage. They are checked
// here first.
bool CommentHeaderIsSound(const uint8_t* d, size_t n) {
  std::vector<std::string> packets;
  if (!FirstPackets(d, n, 2, packets)) return false;
  const std::string& c = packets[1];
  if (c.size() < 7 + 8 || c[0] != 3 || c.compare(1, 6, "vorbis") != 0) return false;
  size_t at = 7;
  uint64_t vendor = Le32(c, at);
  at += 4;
  if (vendor > c.size() - at - 4) return false;
  at += vendor;
  uint64_t comments = Le32(c, at);
  at += 4;
  for (uint64_t i = 0; i < comments; ++i) {
    if (c.size() - at < 4) return false;
    uint64_t length = Le32(c, at);
    at += 4;
    if (length > c.size() - at) return false;
    at += length;
  }
  return true;
}

}  // namespace

bool DecodeOgg(const uint8_t* d, size_t n, DecodedAudio& out, std::string& error) {
  if (n > size_t(std::numeric_limits<int>::max())) { error = "file too large"; return false; }
  // Crafted headers make the decoder ask for absurd sizes (negative ints taken as sizes). Its
  // own fixed-buffer mode writes out of bounds on those, so it allocates normally: such a
  // request fails and the stream is refused.
  if (!CommentHeaderIsSound(d, n)) { error = "damaged Ogg Vorbis headers"; return false; }
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(d, int(n), &err, nullptr);
  if (!v) {
    error = err == VORBIS_outofmem ? "the stream needs more decoder memory than allowed" : "not a valid Ogg Vorbis stream";
    return false;
  }
  stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels <= 0 || info.channels > 8 || info.sample_rate == 0) {
    stb_vorbis_close(v);
    error = "bad channel count or rate";
    return false;
  }
  out.channels = info.channels;
  out.frequency = int(info.sample_rate);
  out.samples.clear();
  std::vector<float> buf(4096 * size_t(info.channels));
  for (;;) {
    int frames = stb_vorbis_get_samples_float_interleaved(v, info.channels, buf.data(), int(buf.size()));
    if (frames <= 0) break;
    out.samples.insert(out.samples.end(), buf.begin(), buf.begin() + size_t(frames) * info.channels);
    if (out.samples.size() > kMaxSamples) {
      stb_vorbis_close(v);
      error = "clip too long";
      return false;
    }
  }
  stb_vorbis_close(v);
  if (out.samples.empty()) { error = "no audio in the stream"; return false; }
  return true;
}

}  // namespace kiln
