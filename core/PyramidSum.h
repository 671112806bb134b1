#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "core/GenMap.h"

namespace pyramid_sum {
// v[r][i]: all ones for the 2r - 1 cells of a side of radius r.
struct TRunMasks {
  uint16_t v[9][16] = {};
  constexpr TRunMasks() {
    for (int r = 1; r <= 8; ++r)
      for (int i = 0; i < 2 * r - 1; ++i) v[r][i] = 0xFFFF;
  }
};
inline constexpr TRunMasks kRunMasks{};
}  // namespace pyramid_sum

// Sums pyramids with a few writes each, and writes the sum into a field in
// one sweep. Along a row a pyramid is a trapezoid, so its second difference
// in x is zero but for +amount at the square's two sides (just left of it
// and one past its right), and -amount on the two diagonals through the
// cell right of the centre. The sides are written as they are (a column is
// contiguous); each diagonal is recorded by its two ends and drawn by a
// running sum along it. Summing twice along x then restores the pyramids.
//
// The sum reaches kMarginLeft columns left of the grid and kMarginRight
// right of it, so that a pyramid cut off by the left or right edge is summed
// whole and the sweep keeps only the columns of the grid.
//
// The work is done in wrapping 16-bit arithmetic, twice as many cells at a
// time: wrapping sums are exact modulo 2^16 whatever the steps between, so
// the result is exact as long as no cell of the sum can leave the 16-bit
// range, which a budget of r * |amount| per pyramid guarantees.
class TPyramidSum {
 public:
  static constexpr int64_t kBudget = 32767;
  static constexpr int kMarginLeft = 2, kMarginRight = 4;

  // False (and nothing recorded) when the square leaves the grid or the
  // sum could leave the 16-bit range; the caller then stamps it itself.
  bool Add(int32_t x, int32_t y, int32_t r, int32_t amount) {
    if (r < 1 || x < r - 1 || x > MapWidth - r || y < r - 1 ||
        y > MapHeight - r)
      return false;
    const int64_t peak = int64_t{r} * std::abs(int64_t{amount});
    if (peak > kBudget - spent_) return false;
    spent_ += peak;
    const auto a = static_cast<uint16_t>(amount);
    const int left = x - r + 1, right = x + r + 1, top = y - r + 1;
    AddRun(Side(left, top), 2 * r - 1, a);
    if (right < MapWidth) AddRun(Side(right, top), 2 * r - 1, a);
    // The diagonals run from column left + 1 to column x + r; ends that
    // fall off the grid only ever lead further off it.
    if (left + 1 < MapWidth)
      AddEnds(left + 1, top, y + r - 1, static_cast<uint16_t>(-a));
    if (right < MapWidth) {
      if (y + r < MapHeight) *Down(right, y + r) += a;
      if (y - r >= 0) *Up(right, y - r) += a;
    }
    return true;
  }

  // Add without a check, for the stamps of Generate, whose places, radii
  // and amounts are known to fit (FitsMasked): the rows of the square and the
  // ends of its diagonals inside the grid, its columns within the margins,
  // and the sum of r * |amount| within kBudget. No branch on the radius:
  // the sides are added as 16-cell runs, masked, which must end within the
  // padding below the grid.
  void AddFitting(int x, int y, int r, uint16_t a) {
    AddSides<16>(x, y, r, a);
    AddEnds(x - r + 2, y - r + 1, y + r - 1, static_cast<uint16_t>(-a));
    *Down(x + r + 1, y + r) += a;
    *Up(x + r + 1, y - r) += a;
  }

  // AddFitting for a radius known when compiling (Fits): sides of up to 8
  // cells as masked runs of 8, longer ones exact.
  template <int R>
  void AddFitting(int x, int y, uint16_t a) {
    if constexpr (LanesOf(R) != 0) {
      AddSides<LanesOf(R)>(x, y, R, a);
    } else {
      AddRun<2 * R - 1>(Side(x - R + 1, y - R + 1), a);
      AddRun<2 * R - 1>(Side(x + R + 1, y - R + 1), a);
    }
    AddEnds(x - R + 2, y - R + 1, y + R - 1, static_cast<uint16_t>(-a));
    *Down(x + R + 1, y + R) += a;
    *Up(x + R + 1, y - R) += a;
  }

  static constexpr int LanesOf(int r) { return 2 * r - 1 <= 8 ? 8 : 0; }
  static constexpr bool Fits(int x, int y, int r, int lanes) {
    return r >= 1 && 2 * r - 1 <= (lanes ? lanes : 2 * r - 1) && y >= r &&
           y <= MapHeight - 1 - r && y - r + 1 + lanes <= MapHeight + kPad &&
           x - r + 1 >= -kMarginLeft && x + r + 1 < MapWidth + kMarginRight;
  }
  static constexpr bool Fits(int x, int y, int r) {
    return Fits(x, y, r, LanesOf(r));
  }
  static constexpr bool FitsMasked(int x, int y, int r) {
    return Fits(x, y, r, 16);
  }

  enum TWrite { Overwrite, AddToIt };

  // Writes the sum into the field, or adds it (wrapping modulo 2^32), and
  // returns the number of the field's cells that end up below `below`.
  int WriteTo(int32_t (&field)[MapWidth][MapHeight], TWrite how,
              int32_t below = INT32_MIN) {
    uint16_t slope[MapHeight] = {}, value[MapHeight] = {};
    int32_t counted[MapHeight] = {};  // by row, summed at the end
    for (int c = 0; c < kColumns - kMarginRight; ++c) {
      uint16_t* down = down_[c] + kPad;
      uint16_t* up = up_[c] + kPad;
      if (c > 0) {  // the zero padding stands for the cells off the grid
        const uint16_t* downLeft = down_[c - 1] + kPad;
        const uint16_t* upLeft = up_[c - 1] + kPad;
        for (int y = 0; y < MapHeight; ++y) down[y] += downLeft[y - 1];
        for (int y = 0; y < MapHeight; ++y) up[y] += upLeft[y + 1];
      }
      const uint16_t* sides = sides_[c] + kPad;
      for (int y = 0; y < MapHeight; ++y) {
        slope[y] += sides[y] + down[y] + up[y];
        value[y] += slope[y];
      }
      if (c < kMarginLeft) continue;
      int32_t* column = field[c - kMarginLeft];
      for (int y = 0; y < MapHeight; ++y) {
        const auto sum = static_cast<uint32_t>(static_cast<int16_t>(value[y]));
        column[y] = static_cast<int32_t>(
            how == Overwrite ? sum : static_cast<uint32_t>(column[y]) + sum);
        counted[y] += column[y] < below;
      }
    }
    int total = 0;
    for (const int32_t n : counted) total += n;
    return total;
  }

 private:
  // The diagonal columns have a zero row above and below the grid, so
  // that whole columns are summed without a ragged end, and the sides room
  // below the grid for the masked runs (Fits).
  static constexpr int kPad = 8, kStride = MapHeight + 2 * kPad;
  static constexpr int kColumns = kMarginLeft + MapWidth + kMarginRight;

  uint16_t* Side(int x, int y) { return &sides_[kMarginLeft + x][kPad + y]; }
  uint16_t* Down(int x, int y) { return &down_[kMarginLeft + x][kPad + y]; }
  uint16_t* Up(int x, int y) { return &up_[kMarginLeft + x][kPad + y]; }

  // Both sides of a pyramid of radius r, each as one vector of `Lanes`
  // cells, masked: the compiler, left to itself, splits short runs.
  template <int Lanes>
  void AddSides(int x, int y, int r, uint16_t a) {
    // (A vector size that depends on a template parameter is dropped by
    // GCC 12 without a word: the sizes are spelled out.)
    static_assert(Lanes == 8 || Lanes == 16);
    using TCells8 = uint16_t __attribute__((vector_size(16)));
    using TCells16 = uint16_t __attribute__((vector_size(32)));
    using TCells = std::conditional_t<Lanes == 8, TCells8, TCells16>;
    static_assert(sizeof(TCells) == 2 * Lanes);
    TCells run, cells;
    std::memcpy(&run, pyramid_sum::kRunMasks.v[r], sizeof run);
    run &= a;
    for (uint16_t* at :
         {Side(x - r + 1, y - r + 1), Side(x + r + 1, y - r + 1)}) {
      std::memcpy(&cells, at, sizeof cells);
      cells += run;
      std::memcpy(at, &cells, sizeof cells);
    }
  }

  // The starts of both diagonals, in column x: down-right from row `top`,
  // up-right from row `bottom`.
  void AddEnds(int x, int top, int bottom, uint16_t a) {
    *Down(x, top) += a;
    *Up(x, bottom) += a;
  }

  // cells[0 ... n - 1] += a; the lengths of Generate's radii as constants,
  // which the compiler turns into a few straight vector adds.
  template <int N>
  static void AddRun(uint16_t* cells, uint16_t a) {
    for (int i = 0; i < N; ++i) cells[i] += a;
  }
  static void AddRun(uint16_t* cells, int n, uint16_t a) {
    switch (n) {
      case 5:
        return AddRun<5>(cells, a);
      case 7:
        return AddRun<7>(cells, a);
      case 9:
        return AddRun<9>(cells, a);
      case 19:
        return AddRun<19>(cells, a);
      default:
        for (int i = 0; i < n; ++i) cells[i] += a;
    }
  }

  int64_t spent_ = 0;
  alignas(64) uint16_t sides_[kColumns][kStride] = {};
  alignas(
      64) uint16_t down_[kColumns][kStride] = {};  // diagonals going down-right
  alignas(64) uint16_t up_[kColumns][kStride] = {};  // diagonals going up-right
};
