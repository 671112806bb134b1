#include "core/Sketch.h"

#include <zlib.h>

#include "core/TerrainRules.h"

TSketch TSketch::OfMap(const TGenMap& map) {
  TSketch sketch;
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) sketch.Cell[x][y] = map.Terrain[x][y];
  return sketch;
}

bool TSketch::SeaAndLandOnly() const {
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y)
      if (Cell[x][y] != tcSea && Cell[x][y] != AnyLand &&
          Cell[x][y] != DontCare)
        return false;
  return true;
}

uint32_t TSketch::Checksum() const {
  return static_cast<uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), &Cell[0][0], sizeof Cell));
}

int SketchDistance(const TSketch& sketch, const TGenMap& map) {
  int distance = 0;
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      const uint8_t want = sketch.Cell[x][y];
      const uint8_t is = map.Terrain[x][y];
      distance += want == TSketch::AnyLand    ? is == tcSea
                  : want == TSketch::DontCare ? 0
                                              : want != is;
    }
  return distance;
}

int SeaLandDistance(const TSketch& sketch, const TGenMap& map) {
  int distance = 0;
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      const uint8_t want = sketch.Cell[x][y];
      const bool sea = IsSea(map.Height[x][y]);
      distance += want != TSketch::DontCare && (want == tcSea) != sea;
    }
  return distance;
}
