#pragma once

#include <QImage>

// The application's icon: a piece of a world drawn in the map's own colours.
QImage MapIcon(int size);

// The Atlas's icon: four worlds side by side, a cell a pixel.
QImage WallIcon(int size);
