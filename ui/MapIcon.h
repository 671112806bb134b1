#pragma once

#include <QImage>

// The application's icon: a piece of a world drawn in the map's own colours.
QImage MapIcon(int size);
