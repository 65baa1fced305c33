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

#include "templates/creative/painting/soft_dab_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace Vellum {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The last `rest` (under one vector) pixels of a row, loaded and stored back without touching
// memory past them: masked where the instruction set's masked loads and stores do not fault past
// the mask, else through a vector of scratch.
template <class D>
class DabTail {
 public:
  HWY_INLINE DabTail(D d, size_t rest) : rest_(rest), mask_(hn::FirstN(d, rest)) {}
  HWY_INLINE hn::Vec<D> Load(D d, const uint8_t* p) {
    if constexpr (kMasked) return hn::MaskedLoad(mask_, d, reinterpret_cast<const uint32_t*>(p));
    std::memcpy(scratch_, p, 4 * rest_);
    return hn::Load(d, scratch_);
  }
  HWY_INLINE void Store(D d, hn::Vec<D> v, uint8_t* p) {
    if constexpr (kMasked) {
      hn::BlendedStore(v, mask_, d, reinterpret_cast<uint32_t*>(p));
    } else {
      hn::Store(v, d, scratch_);
      std::memcpy(p, scratch_, 4 * rest_);
    }
  }

 private:
  static constexpr bool kMasked = HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2;
  static constexpr size_t kMax = HWY_MAX_BYTES / sizeof(uint32_t);
  size_t rest_;
  hn::Mask<D> mask_;
  HWY_ALIGN uint32_t scratch_[kMax] = {};
};

// Pixels are packed r | g << 8 | b << 16 | a << 24. Red and blue are mixed in the two 16-bit
// halves of each 32-bit lane, green in the lower half of another (its upper half stays 0), so
// that every operation is a plain lane-wise one on any instruction set.
template <class D>
struct DabMix {
  using D16 = hn::Repartition<uint16_t, D>;
  using V = hn::Vec<D>;
  using V16 = hn::Vec<D16>;
  D d;
  D16 d16;
  V evenBytes = hn::Set(d, 0x00FF00FFu), lowByte = hn::Set(d, 0xFFu), alpha = hn::Set(d, 0xFF000000u);
  V16 nine = hn::Set(d16, 9), tenth = hn::Set(d16, 52429);
  V16 addRB, addG;

  HWY_INLINE explicit DabMix(const uint16_t* pattern)
      : addRB(hn::BitCast(d16, hn::Set(d, pattern[0] | static_cast<uint32_t>(pattern[2]) << 16))),
        addG(hn::BitCast(d16, hn::Set(d, static_cast<uint32_t>(pattern[1])))) {}

  // (9 x + k) / 10 per 16-bit half: x / 10 = (x * 52429) >> 19, exact below 4846 (2550 at most).
  HWY_INLINE V16 Mix(V16 x, V16 k) const { return hn::ShiftRight<3>(hn::MulHigh(hn::Add(hn::Mul(x, nine), k), tenth)); }

  // The painted pixels and the unpainted ones' alpha in place of theirs; `a` is the unpainted
  // pixels with all but alpha cleared.
  HWY_INLINE V Dab(V x, V a) const {
    V16 rb = Mix(hn::BitCast(d16, hn::And(x, evenBytes)), addRB);
    V16 g = Mix(hn::BitCast(d16, hn::And(hn::ShiftRight<8>(x), lowByte)), addG);
    return hn::Or(hn::Or(hn::BitCast(d, rb), hn::ShiftLeft<8>(hn::BitCast(d, g))), a);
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
// The entry of the dispatch tables for one instruction set of HWY_TARGETS.
size_t TableIndex(int64_t target) {
  return hwy::Num0BitsBelowLS1Bit_Nonzero64(static_cast<uint64_t>(
      (HWY_CHOSEN_TARGET_SHIFT(target) | HWY_CHOSEN_TARGET_MASK_SCALAR) & HWY_CHOSEN_TARGET_MASK_TARGETS));
}

bool Portable(int64_t target) { return target == HWY_EMU128 || target == HWY_SCALAR; }
}  // namespace

SoftDabRowFn SoftDabVectorRowBest() {
  const int64_t targets = hwy::SupportedTargets() & HWY_TARGETS;
  if (targets == 0) return nullptr;
  const int64_t best = targets & -targets;
  return Portable(best) ? nullptr : HWY_DISPATCH_TABLE(SoftDabRowVector)[TableIndex(best)];
}

SoftDabRowFn SoftDabPortableRow() {
  return HWY_DISPATCH_TABLE(SoftDabRowVector)[TableIndex(HWY_TARGETS & (HWY_EMU128 | HWY_SCALAR))];
}

std::vector<SoftDabPath> SoftDabVectorPathsForTest() {
  std::vector<SoftDabPath> paths;
  for (int64_t target : hwy::SupportedAndGeneratedTargets()) {
    size_t index = TableIndex(target);
    paths.push_back({HWY_DISPATCH_TABLE(SoftDabTargetName)[index](), HWY_DISPATCH_TABLE(SoftDabRowVector)[index]});
  }
  return paths;
}

}  // namespace Vellum
#endif  // HWY_ONCE
