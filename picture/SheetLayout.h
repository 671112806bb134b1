#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/GenMap.h"

// The layout of a contact sheet, the listed worlds on one picture, the same
// on every surface: a title line (what the list is), then a grid of cells,
// each a world's thumbnail at `Scale` pixels a cell with two lines under
// it (its seed with its distance or ranked value, then its note). The grid
// fits the count: as few rows as eight columns allow, and those rows as
// full as they can be (ten worlds are two rows of five).
struct TSheetLayout {
  static constexpr int kMostWorlds = 400, kMostColumns = 8;
  static constexpr int kGap = 8, kCaption = 16, kTitle = 24;

  int Count = 0, Columns = 1, Rows = 1, Scale = 1;

  int CellWidth() const { return MapWidth * Scale + 2 * kGap; }
  int CellHeight() const { return MapHeight * Scale + 2 * kCaption + 2 * kGap; }
  int Width() const { return Columns * CellWidth(); }
  int Height() const { return kTitle + Rows * CellHeight(); }
  // The top left of world i's thumbnail; its captions lie under it.
  std::pair<int, int> ThumbnailAt(int i) const {
    return {i % Columns * CellWidth() + kGap,
            kTitle + i / Columns * CellHeight() + kGap};
  }
};

// The sheet of the first kMostWorlds of `listed` worlds (at least one cell).
inline TSheetLayout SheetLayout(int64_t listed, int scale) {
  TSheetLayout layout;
  layout.Scale = scale;
  layout.Count = static_cast<int>(
      std::min<int64_t>(std::max<int64_t>(listed, 0), layout.kMostWorlds));
  const int cells = std::max(1, layout.Count);
  layout.Rows = (cells + layout.kMostColumns - 1) / layout.kMostColumns;
  layout.Columns = (cells + layout.Rows - 1) / layout.Rows;
  return layout;
}
