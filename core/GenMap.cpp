/*
 * Makes worlds by running three phases over one map: heights, aridity, then terrain classes. The
 * phases share the map's Random, each drawing on from where the last stopped, so their order is
 * part of the result. Generate adds to the fields, while GenerateAnew and GenerateMany overwrite
 * them.
 */
#include "core/GenMap.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

// With r = 3 and amount = -1 the centre gets -3, the ring around it -2 and the outermost ring -1.
void StampPyramid(int32_t (&field)[MapWidth][MapHeight], int32_t x, int32_t y,
                  int32_t r, int32_t amount) {
  if (r < 1) return;
  // 64 bits: x + r and friends overflow 32 bits for extreme arguments, and
  // a square wholly off the grid leaves an empty span of cells.
  const int64_t cx = x, cy = y, rr = r;
  // For cx = 2 and rr = 10 the columns -7 to 11 are cut to 0 to 11.
  const int64_t x0 = std::max<int64_t>(cx - rr + 1, 0);
  const int64_t x1 = std::min<int64_t>(cx + rr - 1, MapWidth - 1);
  const int64_t y0 = std::max<int64_t>(cy - rr + 1, 0);
  const int64_t y1 = std::min<int64_t>(cy + rr - 1, MapHeight - 1);
  for (int64_t yy = y0; yy <= y1; ++yy)
    for (int64_t xx = x0; xx <= x1; ++xx) {
      const int64_t d = std::max(std::abs(xx - cx), std::abs(yy - cy));
      const auto add = static_cast<uint32_t>(rr - d) *
                       static_cast<uint32_t>(amount);  // modulo 2^32
      field[xx][yy] =
          static_cast<int32_t>(static_cast<uint32_t>(field[xx][yy]) + add);
    }
}

}  // namespace

// Height and Aridity have no initialisers, and Generate adds to what they hold.
TGenMap::TGenMap() { Clear(); }

void TGenMap::StampHeight(int32_t x, int32_t y, int32_t r, int32_t amount) {
  StampPyramid(Height, x, y, r, amount);
}

void TGenMap::StampAridity(int32_t x, int32_t y, int32_t r, int32_t amount) {
  StampPyramid(Aridity, x, y, r, amount);
}

void TGenMap::Clear() {
  std::fill(&Height[0][0], &Height[0][0] + MapWidth * MapHeight, 0);
  std::fill(&Aridity[0][0], &Aridity[0][0] + MapWidth * MapHeight, 0);
}

void TGenMap::Generate(int32_t seed) {
  StampHeights(seed);
  StampAridities();
  Classify();
}

void TGenMap::GenerateAnew(int32_t seed) {
  SetHeights(seed);
  TFirstPass pass;
  SetAridities(nullptr, &pass);
  Classify(pass);
}

void GenerateMany(std::span<const int32_t> seeds, std::span<TGenMap> maps) {
  if (maps.size() < seeds.size())
    throw std::invalid_argument("GenerateMany: fewer maps than seeds");
  thread_local TBatchClassifier lanes;  // 200 KB, not allocated each call
  thread_local TFirstPass pass;
  for (size_t i = 0; i < seeds.size(); ++i) {
    maps[i].SetHeights(seeds[i]);
    maps[i].SetAridities(nullptr, &pass);
    lanes.Add(maps[i], &pass);
  }
  // The batch outlives this call, so maps left waiting would be pointed to after the caller may
  // have freed them.
  lanes.Run();
}
