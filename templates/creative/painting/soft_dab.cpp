// The plain and the hand-written SSE2 soft dab rows (see soft_dab.h); the portable vector
// builds are in soft_dab_kernels.cpp.
#include "templates/creative/painting/soft_dab.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "templates/creative/painting/soft_dab_kernels.h"

namespace Vellum {

// Reads only the first three constants of the pattern, while the SSE2 loop loads eight, so a
// shared pattern must hold eight. The result is the OR of the unpainted alphas, zero for an empty
// row.
uint8_t SoftDabRowScalar(uint8_t* pixels, const uint8_t* original, int count, const uint16_t* pattern) {
  uint8_t any = 0;
  for (int i = 0; i < count; ++i) {
    // With 200 in place and a constant of 100 this gives (1800 + 100) / 10 = 190.
    for (int j = 0; j < 3; ++j) pixels[4 * i + j] = static_cast<uint8_t>((9 * pixels[4 * i + j] + pattern[j]) / 10);
    pixels[4 * i + 3] = original[4 * i + 3];
    any |= original[4 * i + 3];
  }
  return any;
}

#if defined(__SSE2__)
uint8_t SoftDabRowSse2(uint8_t* pixels, const uint8_t* original, int count, const uint16_t* pattern) {
  int i = 0;
  // Four pixels at a time in 16-bit lanes; x / 10 = (x * 52429) >> 19, exact for every x below
  // 4846 (9 x 255 + 255 at most).
  const __m128i zero = _mm_setzero_si128();
  const __m128i nine = _mm_set1_epi16(9);
  // 52429 does not fit a signed short; the cast keeps its bits, and the unsigned high multiply
  // below reads them as 52429 again.
  const __m128i magic = _mm_set1_epi16(static_cast<short>(52429));
  const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
  __m128i anyAlpha = zero;
  for (; i + 4 <= count; i += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 4 * i));
    __m128i o = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(original + 4 * i)), alpha);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), nine), k);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), nine), k);
    // The high multiply already shifts by 16, so 3 more make 19: 1900 * 52429 >> 16 is 1520, and
    // 1520 >> 3 is 190.
    lo = _mm_srli_epi16(_mm_mulhi_epu16(lo, magic), 3);
    hi = _mm_srli_epi16(_mm_mulhi_epu16(hi, magic), 3);
    __m128i out = _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(lo, hi)), o);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 4 * i), out);
    anyAlpha = _mm_or_si128(anyAlpha, o);
  }
  uint8_t any = _mm_movemask_epi8(_mm_cmpeq_epi8(anyAlpha, zero)) != 0xffff ? 1 : 0;
  // The up to three pixels left over take the plain loop. The vector part yields 1 and the plain
  // part raw alpha bits, so only zero or nonzero has a meaning.
  return any | SoftDabRowScalar(pixels + 4 * i, original + 4 * i, count - i, pattern);
}
#endif

namespace {
SoftDabRowFn Choose() {
  // Null means that only the portable build would run; the hand-written loop goes before that one
  // where SSE2 is compiled in.
  if (SoftDabRowFn best = SoftDabVectorRowBest()) return best;
#if defined(__SSE2__)
  return SoftDabRowSse2;
#else
  return SoftDabPortableRow();
#endif
}
}  // namespace

SoftDabRowFn SoftDabRowBest() {
  static const SoftDabRowFn chosen = Choose();
  return chosen;
}

uint8_t SoftDabRow(uint8_t* pixels, const uint8_t* original, int count, const uint16_t* pattern) {
  return SoftDabRowBest()(pixels, original, count, pattern);
}

std::vector<SoftDabPath> SoftDabPathsForTest() {
  std::vector<SoftDabPath> paths = SoftDabVectorPathsForTest();
#if defined(__SSE2__)
  paths.push_back({"SSE2 by hand", SoftDabRowSse2});
#endif
  paths.push_back({"scalar", SoftDabRowScalar});
  return paths;
}

}  // namespace Vellum
