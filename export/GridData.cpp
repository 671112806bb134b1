/*
 * Turns a generated map into three data formats: a JSON text, a CSV text and a zip of NumPy
 * arrays. For JSON and NumPy, a small lambda that reads one cell is handed to Rows or Npy, which
 * walks the grid and formats the values. The map is indexed [x][y], yet the loops over cells run y
 * outside and x inside, so the output goes row by row from the top.
 */
#include "export/GridData.h"

#include <functional>

#include "core/MapStats.h"
#include "core/Measures.h"
#include "core/Shape.h"
#include "core/StatsFormat.h"
#include "export/Containers.h"

namespace {

// 64 rows of 96 values, as JSON arrays.
std::string Rows(const std::function<int64_t(int x, int y)>& value) {
  std::string text = "[";
  for (int y = 0; y < MapHeight; ++y) {
    text += y ? ",\n  [" : "\n  [";
    for (int x = 0; x < MapWidth; ++x) {
      if (x) text += ',';
      text += std::to_string(value(x, y));
    }
    text += "]";
  }
  return text + "]";
}

// A .npy file (format 1.0) of a (64, 96) array in C order.
std::vector<uint8_t> Npy(const char* type, size_t itemSize,
                         const std::function<int64_t(int x, int y)>& value) {
  std::string header = std::string("{'descr': '") + type +
                       "', 'fortran_order': False, 'shape': (64, 96), }";
  // Magic, version, length, then the header padded with spaces and ended by
  // a newline so that the data starts at a multiple of 64 bytes.
  while ((10 + header.size() + 1) % 64) header += ' ';
  header += '\n';
  std::vector<uint8_t> out = {0x93, 'N', 'U', 'M', 'P', 'Y', 1, 0};
  // Both type texts in use are three characters, so the unpadded header is 61 bytes: 10 + 61 + 1 =
  // 72 is padded up to 128, and the length stored, with padding and newline, is 118.
  PutLe16(out, static_cast<uint32_t>(header.size()));
  out.insert(out.end(), header.begin(), header.end());
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x) {
      // The conversion keeps the two's-complement bits, so a negative value reads back as itself
      // under <i4; a one-byte item keeps only the low byte.
      const auto v = static_cast<uint32_t>(value(x, y));
      if (itemSize == 1)
        out.push_back(static_cast<uint8_t>(v));
      else
        PutLe32(out, v);
    }
  return out;
}

}  // namespace

std::string GridJson(const TGenMap& map, int32_t seed) {
  TMapStats stats = MapStatsOf(map, seed);
  // Filled in before StatsRow, which formats the stats as they stand at the call.
  stats.Shape = ShapeOfTerrain(map);
  std::string row = StatsRow(stats, TOutputFormat::Json);
  row.pop_back();  // its "\n"
  std::string names = "[";
  for (int c = 0; c < TerrainClassCount; ++c)
    names += std::string(c ? ",\"" : "\"") + MeasureNames[c] + "\"";
  return "{\"seed\":" + std::to_string(seed) +
         ",\"width\":" + std::to_string(MapWidth) +
         ",\"height\":" + std::to_string(MapHeight) +
         ",\"class_names\":" + names + "],\n\"stats\":" + row +
         ",\n\"classes\":" +
         Rows([&](int x, int y) { return map.Terrain[x][y]; }) +
         ",\n\"fields\":{\"height\":" +
         Rows([&](int x, int y) { return map.Height[x][y]; }) +
         ",\n\"aridity\":" +
         Rows([&](int x, int y) { return map.Aridity[x][y]; }) + "}}\n";
}

std::string GridCsv(const TGenMap& map) {
  std::string text = "x,y,class,height,aridity\n";
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x)
      text += std::to_string(x) + "," + std::to_string(y) + "," +
              std::to_string(map.Terrain[x][y]) + "," +
              std::to_string(map.Height[x][y]) + "," +
              std::to_string(map.Aridity[x][y]) + "\n";
  return text;
}

std::vector<uint8_t> GridNpz(const TGenMap& map) {
  // The type text and the item size of each array must agree: Npy writes by the size, a reader
  // decodes by the type.
  return StoredZip(
      {{"classes.npy",
        Npy("|u1", 1, [&](int x, int y) { return map.Terrain[x][y]; })},
       {"height.npy",
        Npy("<i4", 4, [&](int x, int y) { return map.Height[x][y]; })},
       {"aridity.npy",
        Npy("<i4", 4, [&](int x, int y) { return map.Aridity[x][y]; })}});
}
