// Compiled once per instruction set (foreach_target re-includes this file); see soft_dab.h.
// The build for no particular instruction set is wanted even where the library distrusts the
// compiler (GCC before 12.3): the tests compare every build with the plain loop byte for byte.
#ifndef HWY_BROKEN_EMU128
#define HWY_BROKEN_EMU128 0
#endif
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "templates/creative/painting/soft_dab_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

#include "engine/math/vector_dispatch.h"
#include "templates/creative/painting/soft_dab_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace Vellum {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The last `rest` (under one vector) pixels of a row, loaded and stored back without touching
// memory past them and without a library call: masked where the instruction set's masked loads
// and stores do not fault past the mask, else through a vector of scratch.
template <class D>
class DabTail {
 public:
  HWY_INLINE DabTail(D d, size_t rest) : rest_(rest), mask_(hn::FirstN(d, rest)) {}
  HWY_INLINE hn::Vec<D> Load(D d, const uint8_t* p) {
    if constexpr (kMasked) return hn::MaskedLoad(mask_, d, reinterpret_cast<const uint32_t*>(p));
    for (size_t j = 0; j < rest_; ++j) std::memcpy(scratch_ + j, p + 4 * j, 4);
    return hn::Load(d, scratch_);
  }
  HWY_INLINE void Store(D d, hn::Vec<D> v, uint8_t* p) {
    if constexpr (kMasked) {
      hn::BlendedStore(v, mask_, d, reinterpret_cast<uint32_t*>(p));
    } else {
      hn::Store(v, d, scratch_);
      for (size_t j = 0; j < rest_; ++j) std::memcpy(p + 4 * j, scratch_ + j, 4);
    }
  }

 private:
  static constexpr bool kMasked = HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2;
  static constexpr size_t kMax = HWY_MAX_BYTES / sizeof(uint32_t);
  size_t rest_;
  hn::Mask<D> mask_;
  HWY_ALIGN uint32_t scratch_[kMax] = {};
};

#if HWY_ARCH_X86 && HWY_TARGET <= HWY_SSSE3
// Unsigned bytes times signed ones, each pair summed into a 16-bit lane: one instruction spreads
// a channel into 16-bit lanes and multiplies it.
HWY_INLINE __m128i MulAddBytes(__m128i u, __m128i s) { return _mm_maddubs_epi16(u, s); }
#if HWY_TARGET <= HWY_AVX2
HWY_INLINE __m256i MulAddBytes(__m256i u, __m256i s) { return _mm256_maddubs_epi16(u, s); }
#endif
#if HWY_TARGET <= HWY_AVX3
HWY_INLINE __m512i MulAddBytes(__m512i u, __m512i s) { return _mm512_maddubs_epi16(u, s); }
#endif
#endif

// Pixels are packed r | g << 8 | b << 16 | a << 24. Red and blue are mixed in the two 16-bit
// halves of each 32-bit lane, green and alpha in those of another, so that every operation is a
// plain lane-wise one on any instruction set; the mixed alpha is dropped for the unpainted one.
template <class D>
struct DabMix {
  using D16 = hn::Repartition<uint16_t, D>;
  using V = hn::Vec<D>;
  using V16 = hn::Vec<D16>;
  D d;
  D16 d16;
  V evenBytes = hn::Set(d, 0x00FF00FFu), green = hn::Set(d, 0x0000FF00u), alpha = hn::Set(d, 0xFF000000u);
  // 9 in the low or the high byte of each 16-bit lane.
  V16 nineEven = hn::Set(d16, 9), nineOdd = hn::Set(d16, 9 << 8), tenth = hn::Set(d16, 52429);
  V16 addRB, addGA;

  HWY_INLINE explicit DabMix(const uint16_t* pattern)
      : addRB(hn::BitCast(d16, hn::Set(d, pattern[0] | static_cast<uint32_t>(pattern[2]) << 16))),
        addGA(hn::BitCast(d16, hn::Set(d, static_cast<uint32_t>(pattern[1])))) {}

  // 9 times the even bytes (red, blue) and the odd ones (green, alpha), in 16-bit lanes.
  HWY_INLINE void TimesNine(V x, V16& even, V16& odd) const {
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_SSSE3
    even = V16{MulAddBytes(x.raw, nineEven.raw)};
    odd = V16{MulAddBytes(x.raw, nineOdd.raw)};
#else
    even = hn::Mul(hn::BitCast(d16, hn::And(x, evenBytes)), nineEven);
    odd = hn::Mul(hn::ShiftRight<8>(hn::BitCast(d16, x)), nineEven);
#endif
  }

  // The painted pixels and the unpainted ones' alpha in place of theirs; `a` is the unpainted
  // pixels with all but alpha cleared. (9 x + k) / 10 per 16-bit half: x / 10 = (x * 52429) >> 19,
  // exact below 4846 (2550 at most); shifted left by 5 instead of right by 3, the quotient of an
  // odd byte lands in its place once the bits below are cleared.
  HWY_INLINE V Dab(V x, V a) const {
    V16 even, odd;
    TimesNine(x, even, odd);
    V16 rb = hn::ShiftRight<3>(hn::MulHigh(hn::Add(even, addRB), tenth));
    V16 ga = hn::ShiftLeft<5>(hn::MulHigh(hn::Add(odd, addGA), tenth));
    return hn::Or3(hn::BitCast(d, rb), hn::And(hn::BitCast(d, ga), green), a);
  }
};

uint8_t SoftDabRowVector(uint8_t* pixels, const uint8_t* original, int count, const uint16_t* pattern) {
  const hn::ScalableTag<uint32_t> d;
  const DabMix<decltype(d)> m(pattern);
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0, lanes = hn::Lanes(d);
  auto anyAlpha = hn::Zero(d);
  size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    auto a = hn::And(hn::LoadU(d, reinterpret_cast<const uint32_t*>(original + 4 * i)), m.alpha);
    auto x = hn::LoadU(d, reinterpret_cast<const uint32_t*>(pixels + 4 * i));
    hn::StoreU(m.Dab(x, a), d, reinterpret_cast<uint32_t*>(pixels + 4 * i));
    anyAlpha = hn::Or(anyAlpha, a);
  }
  if (i < n) {
    DabTail<decltype(d)> tail(d, n - i);
    auto a = hn::And(tail.Load(d, original + 4 * i), m.alpha);
    tail.Store(d, m.Dab(tail.Load(d, pixels + 4 * i), a), pixels + 4 * i);
    anyAlpha = hn::Or(anyAlpha, a);
  }
  return hn::AllTrue(d, hn::Eq(anyAlpha, hn::Zero(d))) ? 0 : 1;
}

const char* SoftDabTargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace Vellum
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Vellum {

HWY_EXPORT(SoftDabRowVector);
HWY_EXPORT(SoftDabTargetName);

namespace {
using kiln::DispatchIndex;

bool Portable(int64_t target) { return target == HWY_EMU128 || target == HWY_SCALAR; }
}  // namespace

SoftDabRowFn SoftDabVectorRowBest() {
  const int64_t targets = hwy::SupportedTargets() & HWY_TARGETS;
  if (targets == 0) return nullptr;
  const int64_t best = targets & -targets;
  return Portable(best) ? nullptr : HWY_DISPATCH_TABLE(SoftDabRowVector)[DispatchIndex(best)];
}

SoftDabRowFn SoftDabPortableRow() {
  return HWY_DISPATCH_TABLE(SoftDabRowVector)[DispatchIndex(HWY_TARGETS & (HWY_EMU128 | HWY_SCALAR))];
}

std::vector<SoftDabPath> SoftDabVectorPathsForTest() {
  std::vector<SoftDabPath> paths;
  for (int64_t target : hwy::SupportedAndGeneratedTargets()) {
    size_t index = DispatchIndex(target);
    paths.push_back({HWY_DISPATCH_TABLE(SoftDabTargetName)[index](), HWY_DISPATCH_TABLE(SoftDabRowVector)[index]});
  }
  return paths;
}

}  // namespace Vellum
#endif  // HWY_ONCE
