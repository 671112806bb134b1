// What the fast path's sources share, once per target (Highway's -inl.h
// form: included after hwy/highway.h, in each target's pass): a column of
// 16-bit lanes, and the rows of a column as the bits of a word, from masks
// of vectors and back.
#if defined(VORLUNE_FAST_ROWS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VORLUNE_FAST_ROWS_INL_H_
#undef VORLUNE_FAST_ROWS_INL_H_
#else
#define VORLUNE_FAST_ROWS_INL_H_
#endif

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/GenMap.h"

HWY_BEFORE_NAMESPACE();
namespace fast_path {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

static_assert(std::endian::native == std::endian::little,
              "rows of masks are read as little-endian words");

#if HWY_TARGET != HWY_SCALAR  // one lane a vector: the baseline's portable form
// A column of 64 rows in 16-bit lanes: 2, 4 or 8 vectors (fixed-width
// targets only).
using D = hn::ScalableTag<int16_t>;
using V = hn::Vec<D>;
constexpr int kN = static_cast<int>(hn::MaxLanes(D()));
constexpr int kVecs = MapHeight / kN;
static_assert(kN >= 8 && kN <= 32 && MapHeight % kN == 0);
#endif

// The rows of a column whose lanes hold in `yes`, one mask a vector of the
// column, as the bits of a word.
template <class DM, class M>
HWY_INLINE uint64_t RowsOf(DM d,
                           const M (&yes)[MapHeight / hn::MaxLanes(DM())]) {
  constexpr size_t kLanes = hn::MaxLanes(DM());
  uint64_t rows = 0;
  for (size_t k = 0; k < MapHeight / kLanes; ++k) {
    uint8_t bytes[8] = {};
    hn::StoreMaskBits(d, yes[k], bytes);
    uint64_t bits = 0;
    std::memcpy(&bits, bytes, (kLanes + 7) / 8);
    rows |= bits << (kLanes * k);
  }
  return rows;
}

// The mask of vector k of a column of bytes whose rows are the bits of
// `rows`.
template <class D8>
HWY_INLINE hn::Mask<D8> MaskOfRows(D8 d, uint64_t rows, int k) {
  constexpr int kLanes = static_cast<int>(hn::MaxLanes(D8()));
  static_assert(kLanes % 8 == 0 && MapHeight % kLanes == 0);
  const uint64_t part = rows >> (kLanes * k);
  uint8_t bytes[8];
  std::memcpy(bytes, &part, 8);
  return hn::LoadMaskBits(d, bytes);
}

}  // namespace HWY_NAMESPACE
}  // namespace fast_path
HWY_AFTER_NAMESPACE();

#endif  // VORLUNE_FAST_ROWS_INL_H_
