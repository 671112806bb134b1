#pragma once

#include "core/GenMap.h"
#include "picture/RgbRaster.h"

// The heights as a shaded relief, 576 x 384 as the map's picture: each
// cell a 6 x 6 block coloured by its height (the sea by its depth, from
// light to dark blue; the land from green through tan and brown to white
// peaks) and lit from the north-west by the slope to its neighbours. In
// whole numbers only, the same on every machine: the Atlas and the page
// show the same pixels.
TRgbRaster ReliefPicture(const TGenMap& map);
// One cell's colour in it.
TColor ReliefColor(const TGenMap& map, int x, int y);
