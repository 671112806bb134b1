#pragma once

#include <QColor>
#include <QImage>

#include "picture/MapPicture.h"

// The palette the Atlas's views draw maps in (the wall, the detail, the
// comparison, the sketch pad, contact sheets): the window's colours or the
// colour-blind one, chosen in the View menu and kept in the settings. Saved
// maps keep the window's colours. Read and set on the interface thread; work
// in the background is handed the palette it draws in.
TPalette ViewPalette();
void SetViewPalette(TPalette palette);
QColor ViewColor(int terrainClass);

// A map of one pixel a cell (CellImageOf) in the view's palette.
QImage InViewColors(QImage cells);
