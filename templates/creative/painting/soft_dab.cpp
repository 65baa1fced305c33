#include "templates/creative/painting/soft_dab.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vellum {

uint8_t SoftDabRow(uint8_t* pixels, const uint8_t* original, int count, const uint16_t* pattern) {
  int i = 0;
  uint8_t any = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes; x / 10 = (x * 52429) >> 19, exact for every x below
  // 4846 (9 x 255 + 255 at most).
  const __m128i zero = _mm_setzero_si128();
  const __m128i nine = _mm_set1_epi16(9);
  const __m128i magic = _mm_set1_epi16(static_cast<short>(52429));
  const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
  __m128i anyAlpha = zero;
  for (; i + 4 <= count; i += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 4 * i));
    __m128i o = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(original + 4 * i)), alpha);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), nine), k);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), nine), k);
    lo = _mm_srli_epi16(_mm_mulhi_epu16(lo, magic), 3);
    hi = _mm_srli_epi16(_mm_mulhi_epu16(hi, magic), 3);
    __m128i out = _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(lo, hi)), o);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 4 * i), out);
    anyAlpha = _mm_or_si128(anyAlpha, o);
  }
  any = _mm_movemask_epi8(_mm_cmpeq_epi8(anyAlpha, zero)) != 0xffff ? 1 : 0;
#endif
  for (; i < count; ++i) {
    for (int j = 0; j < 3; ++j) pixels[4 * i + j] = static_cast<uint8_t>((9 * pixels[4 * i + j] + pattern[j]) / 10);
    pixels[4 * i + 3] = original[4 * i + 3];
    any |= original[4 * i + 3];
  }
  return any;
}

}  // namespace Vellum
