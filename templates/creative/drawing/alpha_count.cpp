// Compiled once per instruction set (foreach_target re-includes this file); see alpha_count.h.
// The build for no particular instruction set is wanted even where the library distrusts the
// compiler (GCC before 12.3): the tests compare every build with the plain loop.
#ifndef HWY_BROKEN_EMU128
#define HWY_BROKEN_EMU128 0
#endif
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "templates/creative/drawing/alpha_count.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstdint>
#include <cstring>

#include "engine/math/vector_dispatch.h"
#include "templates/creative/drawing/alpha_count.h"

HWY_BEFORE_NAMESPACE();
namespace Vellum {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The bits of a pixel's alpha within the pixel read as one word, whatever the byte order.
HWY_INLINE uint32_t AlphaBits() {
  const kiln::Color32 alphaOnly{0, 0, 0, 255};
  uint32_t word;
  std::memcpy(&word, &alphaOnly, sizeof word);
  return word;
}

// Counts the pixels with alpha 0 lane by lane and takes them from the rectangle's size. A row's
// last pixels short of a vector are read by one vector ending with the row, overlapping what was
// counted, of which only the new lanes count: nothing outside the row is read.
int CountAlphaRowsVector(const kiln::Color32* first, size_t stride, int width, int rows) {
  if (width <= 0 || rows <= 0) return 0;
  const hn::ScalableTag<uint32_t> d;
  const size_t n = static_cast<size_t>(width), lanes = hn::Lanes(d);
  const auto alpha = hn::Set(d, AlphaBits()), zero = hn::Zero(d);
  auto clear = zero;  // pixels with alpha 0, per lane
  int clearInNarrowRows = 0;
  for (int r = 0; r < rows; ++r) {
    const kiln::Color32* pixels = first + static_cast<size_t>(r) * stride;
    const uint32_t* row = reinterpret_cast<const uint32_t*>(pixels);
    if (n < lanes) {
      for (size_t x = 0; x < n; ++x) clearInNarrowRows += pixels[x].a == 0;
      continue;
    }
    size_t x = 0;
    for (; x + lanes <= n; x += lanes)
      clear = hn::Sub(clear, hn::VecFromMask(d, hn::Eq(hn::And(hn::LoadU(d, row + x), alpha), zero)));
    if (x < n) {
      const auto fresh = hn::Not(hn::FirstN(d, lanes - (n - x)));
      const auto isClear = hn::Eq(hn::And(hn::LoadU(d, row + n - lanes), alpha), zero);
      clear = hn::Sub(clear, hn::VecFromMask(d, hn::And(fresh, isClear)));
    }
  }
  const uint32_t clearCount = hn::GetLane(hn::SumOfLanes(d, clear)) + static_cast<uint32_t>(clearInNarrowRows);
  return static_cast<int>(n * static_cast<size_t>(rows) - clearCount);
}

const char* AlphaCountTargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace Vellum
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Vellum {

HWY_EXPORT(CountAlphaRowsVector);
HWY_EXPORT(AlphaCountTargetName);

int CountAlphaRows(const kiln::Color32* first, size_t stride, int width, int rows) {
  return HWY_DYNAMIC_DISPATCH(CountAlphaRowsVector)(first, stride, width, rows);
}

int CountAlphaRowsScalar(const kiln::Color32* first, size_t stride, int width, int rows) {
  int count = 0;
  for (int r = 0; r < rows; ++r)
    for (int x = 0; x < width; ++x) count += first[static_cast<size_t>(r) * stride + x].a != 0;
  return count;
}

std::vector<AlphaCountPath> AlphaCountPathsForTest() {
  std::vector<AlphaCountPath> paths;
  for (int64_t target : hwy::SupportedAndGeneratedTargets()) {
    const size_t index = kiln::DispatchIndex(target);
    paths.push_back({HWY_DISPATCH_TABLE(AlphaCountTargetName)[index](), HWY_DISPATCH_TABLE(CountAlphaRowsVector)[index]});
  }
  paths.push_back({"scalar", CountAlphaRowsScalar});
  return paths;
}

}  // namespace Vellum
#endif  // HWY_ONCE
