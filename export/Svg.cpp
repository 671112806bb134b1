#include "export/Svg.h"

#include <array>
#include <cstdio>
#include <vector>

#include "core/Measures.h"

namespace {

// The outline of the cells of one class: each cell's four edges, clockwise
// on the screen (the cell on the right of its edge), those between two
// cells of the class dropped, the rest joined into closed loops. Holes come
// out anticlockwise, so the nonzero rule fills the class and nothing else.
// Directions: 0 right, 1 down, 2 left, 3 up.
constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, 1, 0, -1};

std::string Outline(const TGenMap& map, int terrain) {
  constexpr int kW = MapWidth + 1, kH = MapHeight + 1;
  // The edges leaving each corner of the grid, as a mask of directions.
  std::vector<uint8_t> out(static_cast<size_t>(kW) * kH, 0);
  const auto at = [](int x, int y) { return static_cast<size_t>(y) * kW + x; };
  const auto is = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < MapWidth && y < MapHeight &&
           map.Terrain[x][y] == terrain;
  };
  size_t edges = 0;
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x) {
      if (!is(x, y)) continue;
      const auto add = [&](int cx, int cy, int d) {
        out[at(cx, cy)] |= static_cast<uint8_t>(1 << d);
        ++edges;
      };
      if (!is(x, y - 1)) add(x, y, 0);
      if (!is(x + 1, y)) add(x + 1, y, 1);
      if (!is(x, y + 1)) add(x + 1, y + 1, 2);
      if (!is(x - 1, y)) add(x, y + 1, 3);
    }
  std::string path;
  char step[32];
  for (int sy = 0; sy < kH && edges; ++sy)
    for (int sx = 0; sx < kW && edges; ++sx)
      while (out[at(sx, sy)]) {
        // A loop from this corner: at a corner with two ways on (two cells
        // of the class meeting diagonally), the right turn first.
        int x = sx, y = sy, d = 0;
        while (!(out[at(x, y)] >> d & 1)) ++d;
        std::snprintf(step, sizeof step, "M%d %d", x * CellPitch,
                      y * CellPitch);
        path += step;
        int run = 0, runDirection = d;
        for (;;) {
          out[at(x, y)] &= static_cast<uint8_t>(~(1 << d));
          --edges;
          if (d != runDirection) {
            std::snprintf(step, sizeof step, "%c%d",
                          runDirection % 2 ? 'v' : 'h',
                          run * CellPitch * (runDirection >= 2 ? -1 : 1));
            path += step;
            run = 0;
            runDirection = d;
          }
          ++run;
          x += kDx[d];
          y += kDy[d];
          const uint8_t ways = out[at(x, y)];
          if (!ways) break;  // back where the loop began
          const int turns[3] = {(d + 1) % 4, d, (d + 3) % 4};
          for (const int t : turns)
            if (ways >> t & 1) {
              d = t;
              break;
            }
        }
        // The last run closes the loop: z draws it.
        path += "z";
      }
  return path;
}

std::string Hex(TColor c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.R, c.G, c.B);
  return text;
}

}  // namespace

std::string MapSvg(const TGenMap& map, int32_t seed,
                   const TSvgOptions& options) {
  const TColor* colors = PaletteColors(options.Palette);
  constexpr int kLegend = 24;  // the legend's band below the map
  const int height = PictureHeight + (options.Legend ? kLegend : 0);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      std::to_string(PictureWidth * options.Scale) + "\" height=\"" +
      std::to_string(height * options.Scale) + "\" viewBox=\"0 0 " +
      std::to_string(PictureWidth) + " " + std::to_string(height) +
      "\" shape-rendering=\"crispEdges\">\n";
  if (options.Title)
    svg += "<title>Vorlune " + std::to_string(seed) + "</title>\n";
  svg += "<rect width=\"" + std::to_string(PictureWidth) + "\" height=\"" +
         std::to_string(PictureHeight) + "\" fill=\"#000000\"/>\n";
  for (int c = 0; c < TerrainClassCount; ++c) {
    const std::string outline = Outline(map, c);
    if (!outline.empty())
      svg += "<path id=\"" + std::string(MeasureNames[c]) + "\" fill=\"" +
             Hex(colors[c]) + "\" d=\"" + outline + "\"/>\n";
  }
  if (options.Grid) {
    // The black line at the right and the bottom of every cell.
    std::string lines;
    char line[48];
    for (int x = 0; x < MapWidth; ++x) {
      std::snprintf(line, sizeof line, "M%d 0h1v%dh-1z",
                    x * CellPitch + CellSize, PictureHeight);
      lines += line;
    }
    for (int y = 0; y < MapHeight; ++y) {
      std::snprintf(line, sizeof line, "M0 %dh%dv1h-%dz",
                    y * CellPitch + CellSize, PictureWidth, PictureWidth);
      lines += line;
    }
    svg += "<path id=\"grid\" fill=\"#000000\" d=\"" + lines + "\"/>\n";
  }
  if (options.Legend) {
    svg += "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect y=\"" + std::to_string(PictureHeight) + "\" width=\"" +
           std::to_string(PictureWidth) + "\" height=\"" +
           std::to_string(kLegend) + "\" fill=\"#ffffff\"/>\n";
    for (int c = 0; c < TerrainClassCount; ++c) {
      const int x = 8 + c * 94, y = PictureHeight + 6;
      svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
             "\" width=\"12\" height=\"12\" fill=\"" + Hex(colors[c]) +
             "\" stroke=\"#000000\"/><text x=\"" + std::to_string(x + 18) +
             "\" y=\"" + std::to_string(y + 11) + "\">" + MeasureNames[c] +
             "</text>\n";
    }
    svg += "</g>\n";
  }
  return svg + "</svg>\n";
}
