/*
 * Builds a binary glTF file of the terrain: a mesh with a vertex at each cell corner, coloured by
 * a small picture with one texel a cell. The binary part is laid out first, as positions, texture
 * coordinates, indices and picture, and the size of each is noted on the way. The JSON then
 * describes those pieces by offset and length, so it must come after them, though it stands first
 * in the file.
 */
#include "export/Glb.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "export/Containers.h"

namespace {

// One more corner than cells each way: 97 x 65 = 6305 vertices, few enough for the 16-bit indices
// written below.
constexpr int kCornersX = MapWidth + 1, kCornersY = MapHeight + 1;
constexpr int kTextureWidth = 128;  // a power of two: u = i / 128 is exact

// Sea is flat at 0 whatever its height field says; land of height 5 lies at level 2.
int Level(const TGenMap& map, int x, int y) {
  return map.Terrain[x][y] == tcSea ? 0 : map.Height[x][y] - 3;
}

void PutFloat(std::vector<uint8_t>& out, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  PutLe32(out, bits);  // little-endian whatever the machine
}

// Adds nothing when the size is already a multiple of 4; 10 bytes grow to 12.
void Align(std::vector<uint8_t>& out, uint8_t pad) {
  while (out.size() % 4) out.push_back(pad);
}

// Nine significant digits bring any float back exactly, so the bounds in the JSON match the binary
// positions.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

}  // namespace

// The mean level of the cells that touch the corner, times relief / 8. Levels 1, 2, 2 and 3 at
// relief 1 give 8 / 32 = 0.25. Neighbouring cells share the corner's one height, so the surface
// has no gaps.
float CornerHeight(const TGenMap& map, int i, int j, int relief) {
  int sum = 0, count = 0;
  for (int x = i - 1; x <= i; ++x)
    for (int y = j - 1; y <= j; ++y)
      if (x >= 0 && y >= 0 && x < MapWidth && y < MapHeight) {
        sum += Level(map, x, y);
        ++count;
      }
  // count is 1, 2 or 4: the division is by a power of two, exact.
  return static_cast<float>(sum * relief) / static_cast<float>(8 * count);
}

std::vector<uint8_t> TerrainGlb(const TGenMap& map, int32_t seed, int relief,
                                TPalette palette) {
  std::vector<uint8_t> bin;
  float least = 0, greatest = 0;
  for (int j = 0; j < kCornersY; ++j)
    for (int i = 0; i < kCornersX; ++i) {
      const float y = CornerHeight(map, i, j, relief);
      // Only the first corner has i and j both 0; it sets both bounds, so the starting 0 does not
      // count as a height.
      least = i || j ? std::min(least, y) : y;
      greatest = i || j ? std::max(greatest, y) : y;
      PutFloat(bin, static_cast<float>(i));
      PutFloat(bin, y);
      PutFloat(bin, static_cast<float>(j));
    }
  const size_t positions = bin.size();
  for (int j = 0; j < kCornersY; ++j)
    for (int i = 0; i < kCornersX; ++i) {
      // The map fills 96 of the 128 columns, so u ends at 0.75.
      PutFloat(bin, static_cast<float>(i) / kTextureWidth);
      PutFloat(bin, static_cast<float>(j) / MapHeight);
    }
  const size_t texcoords = bin.size() - positions;
  // Must number the corners in the order the loops above wrote them, row by row.
  const auto corner = [](int i, int j) {
    return static_cast<uint32_t>(j * kCornersX + i);
  };
  // Two triangles a cell, counter-clockwise seen from above; the reverse order would turn the
  // surface's face down. Cell (0, 0) gives 0, 97, 1 and 1, 97, 98.
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x)
      for (const uint32_t v :
           {corner(x, y), corner(x, y + 1), corner(x + 1, y),  // up: +y
            corner(x + 1, y), corner(x, y + 1), corner(x + 1, y + 1)})
        PutLe16(bin, v);
  const size_t indices = bin.size() - positions - texcoords;
  Align(bin, 0);
  const size_t imageAt = bin.size();
  const TColor* colors = PaletteColors(palette);
  std::vector<TColor> texels(static_cast<size_t>(kTextureWidth) * MapHeight,
                             clBlack);
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x)
      texels[static_cast<size_t>(y) * kTextureWidth + x] =
          colors[map.Terrain[x][y]];
  const std::vector<uint8_t> image = RgbPng(kTextureWidth, MapHeight, texels);
  bin.insert(bin.end(), image.begin(), image.end());
  // Noted before the padding, so the picture's view ends with the PNG, while the buffer's length
  // includes the padding.
  const size_t imageLength = image.size();
  Align(bin, 0);

  // An empty target leaves the property out, as for the picture, which is neither vertex nor index
  // data.
  const auto view = [](size_t offset, size_t length, const char* target) {
    return "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
           ",\"byteLength\":" + std::to_string(length) +
           (*target ? std::string(",\"target\":") + target : "") + "}";
  };
  const std::string count = std::to_string(kCornersX * kCornersY);
  // Accessors and the image name their buffer views by position: 0 positions, 1 texture
  // coordinates, 2 indices, 3 picture. The sampler takes the nearest texel (9728), which keeps the
  // colours of neighbouring cells from blending.
  std::string json =
      "{\"asset\":{\"version\":\"2.0\",\"generator\":\"Vorlune\"},"
      "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
      "\"nodes\":[{\"mesh\":0,\"name\":\"vorlune " +
      std::to_string(seed) +
      "\"}],"
      "\"meshes\":[{\"name\":\"terrain\",\"primitives\":[{\"attributes\":"
      "{\"POSITION\":0,\"TEXCOORD_0\":1},\"indices\":2,\"material\":0}]}],"
      "\"materials\":[{\"name\":\"classes\",\"pbrMetallicRoughness\":"
      "{\"baseColorTexture\":{\"index\":0},\"metallicFactor\":0,"
      "\"roughnessFactor\":1}}],"
      "\"textures\":[{\"sampler\":0,\"source\":0}],"
      "\"samplers\":[{\"magFilter\":9728,\"minFilter\":9728,\"wrapS\":33071,"
      "\"wrapT\":33071}],"
      "\"images\":[{\"bufferView\":3,\"mimeType\":\"image/png\"}],"
      "\"accessors\":["
      "{\"bufferView\":0,\"componentType\":5126,\"count\":" +
      count + ",\"type\":\"VEC3\",\"min\":[0," + Number(least) +
      ",0],\"max\":[" + std::to_string(MapWidth) + "," + Number(greatest) +
      "," + std::to_string(MapHeight) +
      "]},"
      "{\"bufferView\":1,\"componentType\":5126,\"count\":" +
      count +
      ",\"type\":\"VEC2\"},"
      "{\"bufferView\":2,\"componentType\":5123,\"count\":" +
      std::to_string(MapWidth * MapHeight * 6) +
      ",\"type\":\"SCALAR\"}],"
      "\"bufferViews\":[" +
      view(0, positions, "34962") + "," + view(positions, texcoords, "34962") +
      "," + view(positions + texcoords, indices, "34963") + "," +
      view(imageAt, imageLength, "") +
      "],\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) + "}]}";
  while (json.size() % 4) json += ' ';

  std::vector<uint8_t> out;
  PutLe32(out, 0x46546C67);  // "glTF"
  PutLe32(out, 2);
  // The 12-byte file header, then each chunk with its own 8 bytes of length and type. Both sizes
  // are taken after padding.
  PutLe32(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  PutLe32(out, static_cast<uint32_t>(json.size()));
  PutLe32(out, 0x4E4F534A);  // "JSON"
  out.insert(out.end(), json.begin(), json.end());
  PutLe32(out, static_cast<uint32_t>(bin.size()));
  PutLe32(out, 0x004E4942);  // "BIN"
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}
