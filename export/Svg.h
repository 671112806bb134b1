#pragma once

#include <cstdint>
#include <string>

#include "core/GenMap.h"
#include "picture/MapPicture.h"

// The map as an SVG picture of 576 x 384 units (times `scale` in its width
// and height), drawn as `render` draws it: the cells of a class that touch
// are one path (its outline traced along the cells' edges), the black grid
// lines above them unless `grid` is off. Every edge lies on a whole unit,
// so a renderer at scale 1 gives the pixels of `render --format png`.
// `legend` adds the classes' colours and names below the map, `title` the
// seed as the picture's title.
struct TSvgOptions {
  int Scale = 1;
  bool Grid = true, Legend = false, Title = false;
  TPalette Palette = TPalette::Window;
};
std::string MapSvg(const TGenMap& map, int32_t seed,
                   const TSvgOptions& options);
