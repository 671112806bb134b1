#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/GenMap.h"

// Sums pyramids whose squares lie wholly inside the grid with a few writes
// each, and adds the sum to a field in one sweep. Along a row a pyramid is
// a trapezoid, so its second difference in x is zero but for +amount at the
// square's two sides (just left of it and one past its right), and -amount
// on the two diagonals through the cell right of the centre. The sides are
// written as they are (a column is contiguous); each diagonal is recorded
// by its two ends and drawn by a running sum along it. Summing twice along
// x then restores the pyramids.
//
// The work is done in wrapping 16-bit arithmetic, twice as many cells at a
// time: wrapping sums are exact modulo 2^16 whatever the steps between, so
// the result is exact as long as no cell of the sum can leave the 16-bit
// range, which the budget of r * |amount| per pyramid guarantees.
class TPyramidSum {
 public:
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
    AddRun(&sides_[left][top], 2 * r - 1, a);
    if (right < MapWidth) AddRun(&sides_[right][top], 2 * r - 1, a);
    // The diagonals run from column left + 1 to column x + r; ends that
    // fall off the grid only ever lead further off it.
    if (left + 1 < MapWidth) {
      down_[left + 1][kPad + top] -= a;      // from top left ...
      up_[left + 1][kPad + y + r - 1] -= a;  // from bottom left ...
    }
    if (right < MapWidth) {
      if (y + r < MapHeight)
        down_[right][kPad + y + r] += a;              // ... past bottom right
      if (y - r >= 0) up_[right][kPad + y - r] += a;  // ... past top right
    }
    return true;
  }

  // Adds the sum to the field (wrapping modulo 2^32).
  void AddTo(int32_t (&field)[MapWidth][MapHeight]) {
    uint16_t slope[MapHeight] = {}, value[MapHeight] = {};
    for (int x = 0; x < MapWidth; ++x) {
      uint16_t* down = down_[x] + kPad;
      uint16_t* up = up_[x] + kPad;
      if (x > 0) {  // the zero padding stands for the cells off the grid
        const uint16_t* downLeft = down_[x - 1] + kPad;
        const uint16_t* upLeft = up_[x - 1] + kPad;
        for (int y = 0; y < MapHeight; ++y) down[y] += downLeft[y - 1];
        for (int y = 0; y < MapHeight; ++y) up[y] += upLeft[y + 1];
      }
      for (int y = 0; y < MapHeight; ++y) {
        slope[y] += sides_[x][y] + down[y] + up[y];
        value[y] += slope[y];
        field[x][y] = static_cast<int32_t>(
            static_cast<uint32_t>(field[x][y]) +
            static_cast<uint32_t>(static_cast<int16_t>(value[y])));
      }
    }
  }

 private:
  static constexpr int64_t kBudget = 32767;
  // The diagonal columns have a zero row above and below the grid, so
  // that whole columns are summed without a ragged end.
  static constexpr int kPad = 8, kStride = MapHeight + 2 * kPad;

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
  uint16_t sides_[MapWidth][MapHeight] = {};
  uint16_t down_[MapWidth][kStride] = {};  // diagonals going down-right
  uint16_t up_[MapWidth][kStride] = {};    // diagonals going up-right
};
