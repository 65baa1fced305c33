// Compiled once per instruction set (foreach_target re-includes this file); see span_kernels.h.
// The portable 128-bit build is wanted even where the library distrusts the compiler (GCC before
// 12.3): the tests compare every build with the scalar loop bit for bit.
#ifndef HWY_BROKEN_EMU128
#define HWY_BROKEN_EMU128 0
#endif
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/render/span_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include <algorithm>
#include <type_traits>

#include "engine/render/span_kernels.h"

HWY_BEFORE_NAMESPACE();
namespace kiln {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The last `rest` (under one vector) pixels of a target row, loaded and stored back without
// touching memory past them and without a library call: masked where the instruction set's
// masked loads and stores do not fault past the mask, else through a vector of scratch.
template <class D>
class RowTail {
 public:
  HWY_INLINE RowTail(D d, uint32_t* p, size_t rest) : p_(p), rest_(rest), mask_(hn::FirstN(d, rest)) {}
  HWY_INLINE hn::Vec<D> Load(D d) {
    if constexpr (kMasked) return hn::MaskedLoad(mask_, d, p_);
    for (size_t j = 0; j < kMax; ++j) scratch_[j] = j < rest_ ? p_[j] : 0;
    return hn::Load(d, scratch_);
  }
  HWY_INLINE void Store(D d, hn::Vec<D> v) {
    if constexpr (kMasked) {
      hn::BlendedStore(v, mask_, d, p_);
    } else {
      hn::Store(v, d, scratch_);
      for (size_t j = 0; j < kMax; ++j)
        if (j < rest_) p_[j] = scratch_[j];
    }
  }

 private:
  static constexpr bool kMasked = HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2;
  static constexpr size_t kMax = HWY_MAX_BYTES / sizeof(uint32_t);
  uint32_t* p_;
  size_t rest_;
  hn::Mask<D> mask_;
  HWY_ALIGN uint32_t scratch_[kMax];
};

// Pixels are packed r | g << 8 | b << 16 | a << 24. The arithmetic keeps two channels per 32-bit
// lane in 16-bit halves (r and b, g and a), exactly like the scalar loop, so that every lane
// operation is a plain whole-vector one on any instruction set.
template <class D>
struct BilinearKernel {
  using DI = hn::RebindToSigned<D>;
  using D16 = hn::Repartition<uint16_t, D>;
  using V = hn::Vec<D>;
  using VI = hn::Vec<DI>;
  using V16 = hn::Vec<D16>;
  D d;
  DI di;
  D16 d16;
  V m8 = hn::Set(d, 0x00FF00FFu), lowByte = hn::Set(d, 0xFFu);
  V alpha255 = hn::Set(d, 0x00FF0000u);
  V16 c256 = hn::Set(d16, 256), c255 = hn::Set(d16, 255), c128 = hn::Set(d16, 128), c257 = hn::Set(d16, 257);
  V16 tintRB, tintGA;
  VI stepX, stepY, stride;
  const uint32_t *t00, *t10, *t01, *t11;

  HWY_INLINE explicit BilinearKernel(const BilinearSpan& s)
      : tintRB(hn::BitCast(d16, hn::Set(d, s.tintRB))),
        tintGA(hn::BitCast(d16, hn::Set(d, s.tintGA))),
        stepX(hn::Mul(hn::Iota(di, 0), hn::Set(di, s.dfx))),
        stepY(hn::Mul(hn::Iota(di, 0), hn::Set(di, s.dfy))),
        stride(hn::Set(di, s.stride)),
        t00(s.texels),
        t10(s.texels + 1),
        t01(s.texels + s.stride),
        t11(s.texels + s.stride + 1) {}
  // For the quad rows, which neither step nor index through the kernel.
  HWY_INLINE BilinearKernel(uint32_t rb, uint32_t ga)
      : tintRB(hn::BitCast(d16, hn::Set(d, rb))),
        tintGA(hn::BitCast(d16, hn::Set(d, ga))),
        stepX(hn::Zero(di)),
        stepY(hn::Zero(di)),
        stride(hn::Zero(di)),
        t00(nullptr),
        t10(nullptr),
        t01(nullptr),
        t11(nullptr) {}

  // a (1 - w) + b w per channel, w in 0..256 in both 16-bit halves of each lane.
  HWY_INLINE V Lerp(V a, V b, V16 w) const {
    const V16 iw = hn::Sub(c256, w);
    const V16 rb = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::BitCast(d16, hn::And(a, m8)), iw),
                                             hn::Mul(hn::BitCast(d16, hn::And(b, m8)), w)));
    const V16 ag = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::BitCast(d16, hn::And(hn::ShiftRight<8>(a), m8)), iw),
                                             hn::Mul(hn::BitCast(d16, hn::And(hn::ShiftRight<8>(b), m8)), w)));
    return hn::Or(hn::BitCast(d, rb), hn::ShiftLeft<8>(hn::BitCast(d, ag)));
  }
  // x / 255 rounded, per 16-bit lane (x <= 65025): (x + 128) * 257 >> 16, which for these x
  // equals the scalar loop's (y + (y >> 8)) >> 8 with y = x + 128.
  HWY_INLINE V16 Div255(V16 x) const { return hn::MulHigh(hn::Add(x, c128), c257); }
  // The fraction 0..255 of a 16.16 coordinate, copied into both halves of each lane.
  HWY_INLINE V16 Weight(VI v) const {
    const V f = hn::And(hn::ShiftRight<8>(hn::BitCast(d, v)), lowByte);
    return hn::BitCast(d16, hn::Or(f, hn::ShiftLeft<16>(f)));
  }
  // The lanes' filtered texels starting at coordinates (fx, fy); lanes outside `inside` read
  // texel 0.
  template <class M>
  HWY_INLINE V Filter(int fx, int fy, M inside) const {
    const VI vx = hn::Add(hn::Set(di, fx), stepX), vy = hn::Add(hn::Set(di, fy), stepY);
    VI idx = hn::Add(hn::Mul(hn::ShiftRight<16>(vy), stride), hn::ShiftRight<16>(vx));
    idx = hn::IfThenElseZero(inside, idx);
    const V16 wx = Weight(vx), wy = Weight(vy);
    const V top = Lerp(hn::GatherIndex(d, t00, idx), hn::GatherIndex(d, t10, idx), wx);
    const V bottom = Lerp(hn::GatherIndex(d, t01, idx), hn::GatherIndex(d, t11, idx), wx);
    return Lerp(top, bottom, wy);
  }
  // The lanes' pixels starting at coordinates (fx, fy): fetch, filter, tint, blend over dst.
  template <class M>
  HWY_INLINE V Shade(int fx, int fy, V dst, M inside) const {
    return Finish(Filter(fx, fy, inside), dst);
  }
  // A row that keeps to one texel row (no vertical step). With `Tables` 1 or 2 each vector of
  // pixels covers under Tables * N texels, which are loaded as they lie and picked per lane (no
  // gathers); with 0 the lanes gather from the rows. row0 and row1 point at the first lane's
  // texel x in the lower and the upper texel row; lanes outside `inside` gather texel x.
  template <int Tables, class M>
  HWY_INLINE V ShadeRow(const uint32_t* row0, const uint32_t* row1, int x, VI vx, V16 wy, V dst, M inside) const {
    const size_t N = hn::Lanes(d);
    const VI j = hn::Sub(hn::ShiftRight<16>(vx), hn::Set(di, x));
    const auto pick = hn::IndicesFromVec(d, hn::And(j, hn::Set(di, static_cast<int32_t>(N - 1))));
    auto fetch = [&](const uint32_t* p) {
      // Without vector registers a lane pick costs what a load does: index the row directly.
      constexpr bool kGather = Tables == 0 || HWY_TARGET == HWY_EMU128 || HWY_TARGET == HWY_SCALAR;
      if constexpr (kGather) {
        (void)pick;
        return hn::GatherIndex(d, p, hn::IfThenElseZero(inside, j));
      } else {
        const V lo = hn::TableLookupLanes(hn::LoadU(d, p), pick);
        if constexpr (Tables == 1) {
          return lo;
        } else {
          const V hi = hn::TableLookupLanes(hn::LoadU(d, p + N), pick);
          return hn::IfThenElse(hn::RebindMask(d, hn::Gt(j, hn::Set(di, static_cast<int32_t>(N - 1)))), hi, lo);
        }
      }
    };
    const V16 wx = Weight(vx);
    const V top = Lerp(fetch(row0), fetch(row0 + 1), wx);
    const V bottom = Lerp(fetch(row1), fetch(row1 + 1), wx);
    return Finish(Lerp(top, bottom, wy), dst);
  }
  // What tinted texels bring to a blend over any target: their colour and alpha terms (times
  // their alpha, with the rounding of the division) and the share of the target that stays.
  struct Source {
    V16 rb, ga, keep;
  };
  // Tints the filtered texels t. `WhiteRGB`: the tint's r, g and b are 256, which leave the
  // channels as they are.
  template <bool WhiteRGB = false>
  HWY_INLINE Source SourceOf(V t) const {
    // Tint: (channel * tint + 128) >> 8.
    V16 rb;
    if constexpr (WhiteRGB) {
      rb = hn::BitCast(d16, hn::And(t, m8));
    } else {
      rb = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::BitCast(d16, hn::And(t, m8)), tintRB), c128));
    }
    const V16 ga = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::BitCast(d16, hn::And(hn::ShiftRight<8>(t), m8)), tintGA), c128));
    const V a = hn::ShiftRight<16>(hn::BitCast(d, ga));
    const V16 a16 = hn::BitCast(d16, hn::Or(a, hn::ShiftLeft<16>(a)));
    const V16 srcGA = hn::BitCast(d16, hn::Or(hn::And(hn::BitCast(d, ga), lowByte), alpha255));
    return {hn::Add(hn::Mul(rb, a16), c128), hn::Add(hn::Mul(srcGA, a16), c128), hn::Sub(c255, a16)};
  }
  // Source over: colour = src a + dst (1 - a), alpha = 255 a + dstA (1 - a), each / 255 rounded
  // (see Div255; the source terms hold its 128).
  HWY_INLINE V Over(const Source& s, V dst) const {
    const V16 outRB = hn::MulHigh(hn::Add(s.rb, hn::Mul(hn::BitCast(d16, hn::And(dst, m8)), s.keep)), c257);
    const V16 outGA =
        hn::MulHigh(hn::Add(s.ga, hn::Mul(hn::BitCast(d16, hn::And(hn::ShiftRight<8>(dst), m8)), s.keep)), c257);
    return hn::Or(hn::BitCast(d, outRB), hn::ShiftLeft<8>(hn::BitCast(d, outGA)));
  }
  // Tint the filtered texels t and blend them over dst.
  template <bool WhiteRGB = false>
  HWY_INLINE V Finish(V t, V dst) const {
    return Over(SourceOf<WhiteRGB>(t), dst);
  }
};

// A span that stays on one texel row, stepping forwards by at most `Tables` texels per pixel
// (any step with 0).
template <int Tables, class D>
static void BlendRowSpan(const BilinearSpan& s, const BilinearKernel<D>& k, int below, int above) {
  const D d;
  const int N = static_cast<int>(hn::Lanes(d));
  const uint32_t* row0 = s.texels + static_cast<ptrdiff_t>(below) * s.stride;
  const uint32_t* row1 = s.texels + static_cast<ptrdiff_t>(above) * s.stride;
  const auto wy = k.Weight(hn::Set(k.di, s.fy));
  const auto all = hn::FirstN(k.di, static_cast<size_t>(N));
  uint32_t* out = s.dst;
  int fx = s.fx, i = 0;
  for (; i + N <= s.count; i += N) {
    const auto vx = hn::Add(hn::Set(k.di, fx), k.stepX);
    const int x = fx >> 16;
    hn::StoreU(k.template ShadeRow<Tables>(row0 + x, row1 + x, x, vx, wy, hn::LoadU(d, out + i), all), d, out + i);
    fx += N * s.dfx;
  }
  if (i < s.count) {
    // Lanes past the span pick texels of the loaded vectors, or gather texel x.
    const size_t rest = static_cast<size_t>(s.count - i);
    RowTail<D> tail(d, out + i, rest);
    const auto vx = hn::Add(hn::Set(k.di, fx), k.stepX);
    const int x = fx >> 16;
    tail.Store(d, k.template ShadeRow<Tables>(row0 + x, row1 + x, x, vx, wy, tail.Load(d), hn::FirstN(k.di, rest)));
  }
}

void BlendBilinearSpan(const BilinearSpan& s) {
  const hn::ScalableTag<uint32_t> d;
  const BilinearKernel<decltype(d)> k(s);
  const int N = static_cast<int>(hn::Lanes(d));
  if (s.dfy == 0 && s.dfx >= 0 && s.count > 0) {
    // Unrotated: one pair of texel rows (those given, else the row at fy and the one above). A
    // vector of pixels covers under N texels when the step is at most one texel, under 2N when
    // at most two. Those loads reach Tables * N + 1 texels past the last vector's first texel,
    // which must stay inside the texture; else, and for longer steps, the lanes gather.
    const int below = s.rowBelow >= 0 ? s.rowBelow : s.fy >> 16;
    const int above = s.rowAbove >= 0 ? s.rowAbove : below + 1;
    int tables = s.dfx <= 65536 ? 1 : s.dfx <= 2 * 65536 ? 2 : 0;
    const int lastStart = (s.count - 1) / N * N;
    const int64_t lastX = (static_cast<int64_t>(s.fx) + static_cast<int64_t>(lastStart) * s.dfx) >> 16;
    const int64_t reach = static_cast<int64_t>(std::max(below, above)) * s.stride + lastX + 1 + tables * N;
    if (reach > s.texelCount) tables = 0;
    if (tables == 1) BlendRowSpan<1>(s, k, below, above);
    else if (tables == 2) BlendRowSpan<2>(s, k, below, above);
    else BlendRowSpan<0>(s, k, below, above);
    return;
  }
  uint32_t* out = s.dst;
  int fx = s.fx, fy = s.fy, i = 0;
  const auto all = hn::FirstN(k.di, static_cast<size_t>(N));
  for (; i + N <= s.count; i += N) {
    hn::StoreU(k.Shade(fx, fy, hn::LoadU(d, out + i), all), d, out + i);
    fx += N * s.dfx;
    fy += N * s.dfy;
  }
  if (i < s.count) {
    // The last pixels: no load or store past the row end on any instruction set.
    const size_t rest = static_cast<size_t>(s.count - i);
    RowTail<decltype(d)> tail(d, out + i, rest);
    tail.Store(d, k.Shade(fx, fy, tail.Load(d), hn::FirstN(k.di, rest)));
  }
}

// Asks for the `count` pixels from p. Always inlined: the compiler drops a call to a
// function that only prefetches, having found it has no effect.
HWY_INLINE void PrefetchRow(const uint32_t* p, int count) {
  for (int i = 0; i < count; i += 16) hwy::Prefetch(p + i);
  hwy::Prefetch(p + count - 1);
}

// Filters texel row `row` across at every pixel's columns into out (whole vectors: the tables
// are padded).
template <class D>
HWY_INLINE void FilterTexelRow(const QuadRows& q, const BilinearKernel<D>& k, int row, uint32_t* HWY_RESTRICT out) {
  const D d;
  const int N = static_cast<int>(hn::Lanes(d));
  const uint32_t* t = q.texels + static_cast<ptrdiff_t>(row) * q.stride;
  // Texels the row holds from t on: loads of two vectors from a column below that stay inside.
  const int64_t room = q.texelCount - static_cast<int64_t>(row) * q.stride - 2 * N;
  for (int i = 0; i < q.columns; i += N) {
    const auto a = hn::LoadU(k.di, q.left + i), b = hn::LoadU(k.di, q.right + i);
    const auto w = hn::BitCast(k.d16, hn::LoadU(d, q.weight + i));
    // Without vector registers a lane pick costs what a load does: index the row directly.
    constexpr bool kGatherOnly = HWY_TARGET == HWY_EMU128 || HWY_TARGET == HWY_SCALAR;
    if constexpr (!kGatherOnly) {
      // Columns within two vectors from the chunk's first left column (sprites drawn at more
      // than half their texel size) are loaded as they lie and picked per lane.
      const int base = q.left[i];
      if (base <= room) {
        const auto ja = hn::BitCast(d, hn::Sub(a, hn::Set(k.di, base)));
        const auto jb = hn::BitCast(d, hn::Sub(b, hn::Set(k.di, base)));
        const auto n = hn::Set(d, static_cast<uint32_t>(N)), n2 = hn::Set(d, static_cast<uint32_t>(2 * N));
        const auto lanes = hn::Set(d, static_cast<uint32_t>(N - 1));
        if (hn::AllTrue(d, hn::Lt(jb, n)) && hn::AllTrue(d, hn::Lt(ja, n))) {
          const auto lo = hn::LoadU(d, t + base);
          const auto ta = hn::TableLookupLanes(lo, hn::IndicesFromVec(d, ja));
          const auto tb = hn::TableLookupLanes(lo, hn::IndicesFromVec(d, jb));
          hn::StoreU(k.Lerp(ta, tb, w), d, out + i);
          continue;
        }
        if (hn::AllTrue(d, hn::Lt(jb, n2)) && hn::AllTrue(d, hn::Lt(ja, n2))) {
          const auto lo = hn::LoadU(d, t + base), hi = hn::LoadU(d, t + base + N);
          auto pick = [&](hn::Vec<D> j) {
            const auto idx = hn::IndicesFromVec(d, hn::And(j, lanes));
            return hn::IfThenElse(hn::Lt(j, n), hn::TableLookupLanes(lo, idx), hn::TableLookupLanes(hi, idx));
          };
          hn::StoreU(k.Lerp(pick(ja), pick(jb), w), d, out + i);
          continue;
        }
      }
    }
    hn::StoreU(k.Lerp(hn::GatherIndex(d, t, a), hn::GatherIndex(d, t, b), w), d, out + i);
  }
}

// The filtered texel row `row`: the texel row itself where it serves as it lies, else from the
// two held ones or worked out into the one that does not hold `keep`.
template <class D>
HWY_INLINE const uint32_t* FilteredRow(QuadRows& q, const BilinearKernel<D>& k, int row, int keep) {
  if (q.directColumn >= 0) {
    // The row is read in whole vectors: they must stay inside the texture.
    const int64_t from = static_cast<int64_t>(row) * q.stride + q.directColumn;
    const int N = static_cast<int>(hn::Lanes(k.d));
    if (from + (q.columns + N - 1) / N * N <= q.texelCount) return q.texels + from;
  }
  for (int slot = 0; slot < 2; ++slot)
    if (q.filteredRow[slot] == row) return q.filtered + static_cast<ptrdiff_t>(slot) * q.filteredStride;
  const int slot = q.filteredRow[0] == keep ? 1 : 0;
  uint32_t* out = q.filtered + static_cast<ptrdiff_t>(slot) * q.filteredStride;
  FilterTexelRow(q, k, row, out);
  q.filteredRow[slot] = row;
  return out;
}

// Asks for target row r of the quad and, where its texel row serves as its filtered row as
// it lies, for that texel row (another texture's rows, a stride apart).
HWY_INLINE void PrefetchQuadRow(const QuadRows& q, int r) {
  PrefetchRow(q.dst[r], q.columns);
  if (q.directColumn >= 0) {
    const int row = std::clamp(q.fy[r] >> 16, q.texY0, q.texY1 - 1);
    PrefetchRow(q.texels + static_cast<ptrdiff_t>(row) * q.stride + q.directColumn, q.columns);
  }
}

// The last vector of like texels (all lanes one texel, neither clear nor opaque) that the rows
// of a quad met, with its source terms: flat runs of texel rows (a chart's backdrop, a panel of
// plain colour) then blend without working them out again.
template <class D>
struct FlatTexels {
  // Starts as a clear texel that art seldom holds (clear ones are mostly black or white); met,
  // it blends as a clear texel does, keeping the target.
  hn::Vec<D> texel;
  typename BilinearKernel<D>::Source source;
  HWY_INLINE explicit FlatTexels(const BilinearKernel<D>& k)
      : texel(hn::Set(D(), 0x005A3C1Eu)), source(k.SourceOf(texel)) {}
};
// What the rows of a quad without flat runs keep: nothing.
struct NoFlatTexels {
  template <class K>
  HWY_INLINE explicit NoFlatTexels(const K&) {}
};

// One target row from the filtered rows lo and hi mixed by w. `Mix` false: the weight is 0,
// which leaves lo as it is (no mixing). With FlatTexels, vectors of like texels reuse its terms.
template <bool WhiteRGB, bool OpaqueTint, bool Mix, class D, class Flat>
HWY_INLINE void BlendRow(const BilinearKernel<D>& kr, const uint32_t* lo, const uint32_t* hi, hn::Vec<hn::Repartition<uint16_t, D>> w,
                         uint32_t* out, int columns, Flat& flat) {
  constexpr bool kFlat = !std::is_same_v<Flat, NoFlatTexels>;
  const D d;
  const auto clear = hn::Set(d, 0x01000000u), solid = hn::Set(d, 0xFEFFFFFFu);
  const int N = static_cast<int>(hn::Lanes(d));
  int i = 0;
  for (; i + N <= columns; i += N) {
    const auto t = Mix ? kr.Lerp(hn::LoadU(d, lo + i), hn::LoadU(d, hi + i), w) : hn::LoadU(d, lo + i);
    if constexpr (kFlat) {
      if (hn::AllTrue(d, hn::Eq(t, flat.texel))) {
        hn::StoreU(kr.Over(flat.source, hn::LoadU(d, out + i)), d, out + i);
        continue;
      }
    }
    // Fully transparent texels leave the target as it is, whatever the tint.
    if (hn::AllTrue(d, hn::Lt(t, clear))) continue;
    // Opaque texels under a white tint replace it.
    if constexpr (WhiteRGB && OpaqueTint) {
      if (hn::AllTrue(d, hn::Gt(t, solid))) {
        hn::StoreU(t, d, out + i);
        continue;
      }
    }
    if constexpr (kFlat) {
      const auto first = hn::Set(d, hn::GetLane(t));
      if (hn::AllTrue(d, hn::Eq(t, first))) {
        flat.texel = first;
        flat.source = kr.template SourceOf<WhiteRGB>(first);
        hn::StoreU(kr.Over(flat.source, hn::LoadU(d, out + i)), d, out + i);
        continue;
      }
    }
    hn::StoreU(kr.template Finish<WhiteRGB>(t, hn::LoadU(d, out + i)), d, out + i);
  }
  if (i < columns) {
    // The filtered rows are whole vectors long; the target row is not.
    RowTail<D> tail(d, out + i, static_cast<size_t>(columns - i));
    const auto t = Mix ? kr.Lerp(hn::LoadU(d, lo + i), hn::LoadU(d, hi + i), w) : hn::LoadU(d, lo + i);
    tail.Store(d, kr.template Finish<WhiteRGB>(t, tail.Load(d)));
  }
}

// `WhiteRGB`: the tint's r, g and b are 256; `OpaqueTint`: its alpha is. `Flat`: FlatTexels
// or NoFlatTexels.
template <bool WhiteRGB, bool OpaqueTint, class Flat, class D>
static void BlendRows(QuadRows& q, const BilinearKernel<D>& k) {
  // A second kernel whose address is never taken, so that the target stores below cannot
  // alias its constants and they stay in registers.
  const BilinearKernel<D> kr(q.tintRB, q.tintGA);
  Flat flat(kr);
  // Target rows are fetched again a few rows ahead of their drawing: they lie a frame row
  // apart, which the hardware does not foresee.
  constexpr int kAhead = 6;
  for (int r = 0; r < std::min(kAhead, q.rows); ++r) PrefetchQuadRow(q, r);
  for (int r = 0; r < q.rows; ++r) {
    if (r + kAhead < q.rows) PrefetchQuadRow(q, r + kAhead);
    const int fy = q.fy[r], iy = fy >> 16;
    const uint32_t wy = (static_cast<uint32_t>(fy) >> 8) & 0xFF;
    // The rows clamped as the scalar loop clamps them; a zero weight leaves the lower row alone.
    const int below = std::clamp(iy, q.texY0, q.texY1 - 1), above = std::clamp(iy + 1, q.texY0, q.texY1 - 1);
    const uint32_t* lo = FilteredRow(q, k, below, above);
    const auto w = hn::Set(k.d16, static_cast<uint16_t>(wy));
    if (wy == 0) {
      BlendRow<WhiteRGB, OpaqueTint, false>(kr, lo, lo, w, q.dst[r], q.columns, flat);
    } else {
      const uint32_t* hi = FilteredRow(q, k, above, below);
      BlendRow<WhiteRGB, OpaqueTint, true>(kr, lo, hi, w, q.dst[r], q.columns, flat);
    }
  }
}

template <bool WhiteRGB, bool OpaqueTint, class D>
HWY_INLINE void BlendRowsOfQuad(QuadRows& q, const BilinearKernel<D>& k) {
  // Texel rows drawn as they lie (interface art at its size, point-sampled charts) often hold
  // flat runs; scaled rows rarely repeat a texel across a whole vector.
  if (q.directColumn >= 0) BlendRows<WhiteRGB, OpaqueTint, FlatTexels<D>>(q, k);
  else BlendRows<WhiteRGB, OpaqueTint, NoFlatTexels>(q, k);
}

void BlendQuadRows(QuadRows& q) {
  const hn::ScalableTag<uint32_t> d;
  const BilinearKernel<decltype(d)> k(q.tintRB, q.tintGA);
  const bool white = q.tintRB == 0x01000100u && (q.tintGA & 0xFFFFu) == 0x100u;
  if (white && q.tintGA >> 16 == 0x100u) BlendRowsOfQuad<true, true>(q, k);
  else if (white) BlendRowsOfQuad<true, false>(q, k);
  else BlendRowsOfQuad<false, false>(q, k);
}

// The interior runs of a rotated quad's rows (see AffineRows).
void BlendAffineRows(const AffineRows& q) {
  const hn::ScalableTag<uint32_t> d;
  BilinearSpan shared{};
  shared.texels = q.texels;
  shared.stride = q.stride;
  shared.dfx = q.dfx;
  shared.dfy = q.dfy;
  shared.tintRB = q.tintRB;
  shared.tintGA = q.tintGA;
  const BilinearKernel<decltype(d)> k(shared);
  const int N = static_cast<int>(hn::Lanes(d));
  const auto clear = hn::Set(d, 0x01000000u);
  const auto all = hn::FirstN(k.di, static_cast<size_t>(N));
  // Target rows lie a frame row apart, which the hardware does not foresee: each is asked for
  // a few rows ahead of its drawing.
  constexpr int kAhead = 6;
  for (int r = 0; r < std::min(kAhead, q.rows); ++r) PrefetchRow(q.dst[r], q.count[r]);
  for (int r = 0; r < q.rows; ++r) {
    if (r + kAhead < q.rows) PrefetchRow(q.dst[r + kAhead], q.count[r + kAhead]);
    uint32_t* out = q.dst[r];
    const int count = q.count[r];
    int fx = q.fx[r], fy = q.fy[r], i = 0;
    for (; i + N <= count; i += N) {
      const auto t = k.Filter(fx, fy, all);
      fx += N * q.dfx;
      fy += N * q.dfy;
      // Fully transparent texels leave the target as it is, whatever the tint.
      if (hn::AllTrue(d, hn::Lt(t, clear))) continue;
      hn::StoreU(k.Finish(t, hn::LoadU(d, out + i)), d, out + i);
    }
    if (i < count) {
      const size_t rest = static_cast<size_t>(count - i);
      const auto inside = hn::FirstN(k.di, rest);
      const auto t = k.Filter(fx, fy, inside);
      if (hn::AllTrue(d, hn::Or(hn::Lt(t, clear), hn::Not(hn::RebindMask(d, inside))))) continue;
      RowTail<decltype(d)> tail(d, out + i, rest);
      tail.Store(d, k.Finish(t, tail.Load(d)));
    }
  }
}

// Source over with no tint: the kernel's blend under an opaque white tint, which is
// pixel::BlendOver's, lane for lane.
void BlendPixelsOver(const uint32_t* src, uint32_t* dst, int count) {
  const hn::ScalableTag<uint32_t> d;
  const BilinearKernel<decltype(d)> k(0x01000100u, 0x01000100u);
  const auto clear = hn::Set(d, 0x01000000u), solid = hn::Set(d, 0xFEFFFFFFu);
  const int N = static_cast<int>(hn::Lanes(d));
  int i = 0;
  for (; i + N <= count; i += N) {
    const auto t = hn::LoadU(d, src + i);
    if (hn::AllTrue(d, hn::Lt(t, clear))) continue;
    if (hn::AllTrue(d, hn::Gt(t, solid))) {
      hn::StoreU(t, d, dst + i);
      continue;
    }
    hn::StoreU(k.template Finish<true>(t, hn::LoadU(d, dst + i)), d, dst + i);
  }
  if (i < count) {
    const size_t rest = static_cast<size_t>(count - i);
    // The source's tail is read through the same guard as the target's.
    RowTail<decltype(d)> from(d, const_cast<uint32_t*>(src + i), rest), to(d, dst + i, rest);
    to.Store(d, k.template Finish<true>(from.Load(d), to.Load(d)));
  }
}

const char* KernelTargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace kiln
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <atomic>
#include <mutex>

namespace kiln {

HWY_EXPORT(BlendBilinearSpan);
HWY_EXPORT(BlendQuadRows);
HWY_EXPORT(BlendAffineRows);
HWY_EXPORT(BlendPixelsOver);
HWY_EXPORT(KernelTargetName);

namespace {
struct Chosen {
  std::mutex mutex;
  SpanPath path = SpanPath::Best;
  int64_t forced = 0;  // the one target the vector paths use (tests), or 0
  std::atomic<BilinearSpanFn> fn{nullptr};
  std::atomic<QuadRowsFn> rowsFn{nullptr};
  std::atomic<AffineRowsFn> affineFn{nullptr};
  std::atomic<PixelsOverFn> overFn{nullptr};
  std::atomic<bool> resolved{false};
  const char* name = "scalar";
};
Chosen& C() {
  static Chosen c;
  return c;
}

// Picks the table entry of the path: the machine's best target, or the portable build alone.
void Resolve(Chosen& c) {
  if (c.path == SpanPath::Scalar) {
    c.fn = nullptr;
    c.rowsFn = nullptr;
    c.affineFn = nullptr;
    c.overFn = nullptr;
    c.name = "scalar";
  } else {
    const int64_t only = c.forced ? c.forced : c.path == SpanPath::Portable ? HWY_EMU128 : 0;
    if (only) hwy::SetSupportedTargetsForTest(only);
    hwy::GetChosenTarget().Update(hwy::SupportedTargets());
    size_t index = hwy::GetChosenTarget().GetIndex();
    c.fn = HWY_DISPATCH_TABLE(BlendBilinearSpan)[index];
    c.rowsFn = HWY_DISPATCH_TABLE(BlendQuadRows)[index];
    c.affineFn = HWY_DISPATCH_TABLE(BlendAffineRows)[index];
    c.overFn = HWY_DISPATCH_TABLE(BlendPixelsOver)[index];
    c.name = HWY_DISPATCH_TABLE(KernelTargetName)[index]();
    if (only) {
      hwy::SetSupportedTargetsForTest(0);
      hwy::GetChosenTarget().Update(hwy::SupportedTargets());
    }
  }
  c.resolved = true;
}
}  // namespace

void SetSpanPath(SpanPath path) {
  Chosen& c = C();
  std::lock_guard lock(c.mutex);
  c.path = path;
  Resolve(c);
}

std::vector<int64_t> SpanTargetsForTest() { return hwy::SupportedAndGeneratedTargets(); }

void ForceSpanTargetForTest(int64_t target) {
  Chosen& c = C();
  std::lock_guard lock(c.mutex);
  c.forced = target;
  Resolve(c);
}

SpanPath spanPath() {
  Chosen& c = C();
  std::lock_guard lock(c.mutex);
  return c.path;
}

const char* spanTargetName() {
  Chosen& c = C();
  std::lock_guard lock(c.mutex);
  if (!c.resolved) Resolve(c);
  return c.name;
}

BilinearSpanFn bilinearSpanFn() {
  Chosen& c = C();
  if (!c.resolved.load(std::memory_order_acquire)) {
    std::lock_guard lock(c.mutex);
    if (!c.resolved) Resolve(c);
  }
  return c.fn.load(std::memory_order_relaxed);
}

QuadRowsFn quadRowsFn() {
  Chosen& c = C();
  if (!c.resolved.load(std::memory_order_acquire)) {
    std::lock_guard lock(c.mutex);
    if (!c.resolved) Resolve(c);
  }
  return c.rowsFn.load(std::memory_order_relaxed);
}

AffineRowsFn affineRowsFn() {
  Chosen& c = C();
  if (!c.resolved.load(std::memory_order_acquire)) {
    std::lock_guard lock(c.mutex);
    if (!c.resolved) Resolve(c);
  }
  return c.affineFn.load(std::memory_order_relaxed);
}

PixelsOverFn pixelsOverFn() {
  Chosen& c = C();
  if (!c.resolved.load(std::memory_order_acquire)) {
    std::lock_guard lock(c.mutex);
    if (!c.resolved) Resolve(c);
  }
  return c.overFn.load(std::memory_order_relaxed);
}

}  // namespace kiln
#endif  // HWY_ONCE
