/*
 * Makes a sketch of a map and counts the cells where a map departs from a sketch. SketchDistance
 * reads the classes in Terrain, SeaLandDistance only Height, so the latter can run before
 * classification.
 */
#include "core/Sketch.h"

#include "core/Crc32.h"
#include "core/GenerationRules.h"

TSketch TSketch::OfMap(const TGenMap& map) {
  TSketch sketch;
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) sketch.Cell[x][y] = map.Terrain[x][y];
  return sketch;
}

uint32_t TSketch::Checksum() const { return Crc32(&Cell[0][0], sizeof Cell); }

// Both distances without a branch on the cells, which no predictor can
// guess: a column at a time, many cells at once.
int SketchDistance(const TSketch& sketch, const TGenMap& map) {
  int distance = 0;
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      const uint8_t want = sketch.Cell[x][y];
      const uint8_t is = map.Terrain[x][y];
      const bool anyLand = want == TSketch::AnyLand;
      const bool exact = !anyLand & (want != TSketch::DontCare);
      // AnyLand and an exact class exclude each other, so a cell adds 0 or 1; DontCare leaves both
      // terms 0.
      distance += (anyLand & (is == tcSea)) | (exact & (want != is));
    }
  return distance;
}

int SeaLandDistance(const TSketch& sketch, const TGenMap& map) {
  int distance = 0;
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      const int32_t want = sketch.Cell[x][y];
      const int32_t care = want != TSketch::DontCare;
      const int32_t wantSea = want == tcSea;
      // AnyLand and the land classes all give wantSea 0, so they count a cell only where the
      // height is sea.
      distance += care & (wantSea ^ IsSea(map.Height[x][y]));
    }
  return distance;
}
