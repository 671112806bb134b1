/*
 * Keeps the one palette the views share and gives classes and map images its colours.
 */
#include "atlas/ViewPalette.h"

#include "window/ImageCanvas.h"

namespace {
TPalette viewPalette = TPalette::Window;
}  // namespace

TPalette ViewPalette() { return viewPalette; }

void SetViewPalette(TPalette palette) { viewPalette = palette; }

QColor ViewColor(int terrainClass) {
  const TColor c = PaletteColors(viewPalette)[terrainClass];
  return {c.R, c.G, c.B};
}

QImage InViewColors(QImage cells) {
  // Only this copy is recoloured; the caller's image stays as it was.
  if (viewPalette != TPalette::Window && !cells.isNull())
    cells.setColorTable(ColorTable(viewPalette));
  return cells;
}
