/*
 * Writes a map as a Tiled document, in XML or in JSON, and draws the tileset picture that the
 * document refers to. Both documents take their layer data from TileIds, their field properties
 * from FieldText and the picture's name from TilesetName. The picture is not embedded, so the same
 * options must go to the document, TilesetName and TilesetPng, or the map will point at another
 * picture.
 */
#include "export/Tiled.h"

#include <functional>

#include "core/Measures.h"
#include "export/Containers.h"

namespace {

// The documents below spell their sizes out (96, 64, 6, 36 and six tiles), so a change of
// CellPitch, the map's size or the number of classes must be carried into those texts too.
constexpr int kTile = CellPitch;

// A field as the text of a property: a line a row, from the top.
std::string FieldText(const TGenMap& map, bool height) {
  std::string text;
  for (int y = 0; y < MapHeight; ++y) {
    for (int x = 0; x < MapWidth; ++x) {
      if (x) text += ',';
      text += std::to_string(height ? map.Height[x][y] : map.Aridity[x][y]);
    }
    // No newline after the last row, so splitting the text at newlines gives exactly one piece a
    // row.
    if (y + 1 < MapHeight) text += "\n";
  }
  return text;
}

// The tile ids, a row at a time (a line each, `between` between them).
std::string TileIds(const TGenMap& map, const char* between) {
  std::string text;
  for (int y = 0; y < MapHeight; ++y) {
    // The separator has to bring its own comma: with ",\n" the ids form one unbroken list with no
    // trailing comma, which fits both the CSV data and a JSON array.
    if (y) text += between;
    for (int x = 0; x < MapWidth; ++x) {
      if (x) text += ',';
      // In Tiled's layer data 0 means an empty cell and the tileset starts at firstgid 1, so class
      // 0 is written as 1 and class 5 as 6.
      text += std::to_string(map.Terrain[x][y] + 1);
    }
  }
  return text;
}

// JSON's escapes for a property's text (newlines only here).
std::string JsonText(const std::string& text) {
  // Enough for FieldText, which yields only digits, minus signs, commas and newlines; a quote or a
  // backslash would pass through unescaped.
  std::string out;
  for (const char c : text)
    out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return "\"" + out + "\"";
}

}  // namespace

std::string TilesetName(const TTiledOptions& options) {
  // Each choice of options has its own name, so tilesets of different looks can lie in one folder;
  // both changes together give "vorlune-tiles-colour-blind-no-grid.png".
  return std::string("vorlune-tiles") +
         (options.Palette == TPalette::ColourBlind ? "-colour-blind" : "") +
         (options.Grid ? "" : "-no-grid") + ".png";
}

std::vector<uint8_t> TilesetPng(const TTiledOptions& options) {
  const TColor* colors = PaletteColors(options.Palette);
  const int width = kTile * TerrainClassCount;
  std::vector<TColor> pixels(static_cast<size_t>(width) * kTile, clBlack);
  // With the grid, the colour stops at CellSize and the black fill left at the right and bottom is
  // the grid line; without it, the colour covers the whole tile.
  const int inked = options.Grid ? CellSize : kTile;
  // Tiles lie side by side in class order, so pixel (1, 3) of class 2 is at 3 * 36 + 2 * 6 + 1 =
  // 121.
  for (int c = 0; c < TerrainClassCount; ++c)
    for (int y = 0; y < inked; ++y)
      for (int x = 0; x < inked; ++x)
        pixels[static_cast<size_t>(y) * width + c * kTile + x] = colors[c];
  return RgbPng(width, kTile, pixels);
}

std::string TiledXml(const TGenMap& map, int32_t seed,
                     const TTiledOptions& options) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" "
      "renderorder=\"right-down\" width=\"96\" height=\"64\" tilewidth=\"6\" "
      "tileheight=\"6\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n"
      " <properties>\n"
      "  <property name=\"seed\" type=\"int\" value=\"" +
      std::to_string(seed) +
      "\"/>\n"
      " </properties>\n"
      " <tileset firstgid=\"1\" name=\"vorlune\" tilewidth=\"6\" "
      "tileheight=\"6\" tilecount=\"6\" columns=\"6\">\n"
      "  <image source=\"" +
      TilesetName(options) + "\" width=\"36\" height=\"6\"/>\n";
  // Ids here are local to the tileset and start at 0, so they equal the class, one less than the
  // number in the layer data.
  for (int c = 0; c < TerrainClassCount; ++c)
    xml += "  <tile id=\"" + std::to_string(c) +
           "\">\n   <properties>\n    <property name=\"class\" value=\"" +
           MeasureNames[c] + "\"/>\n   </properties>\n  </tile>\n";
  // The fields are element text, not value attributes, because an XML parser turns newlines inside
  // an attribute into spaces and the rows would run together.
  xml +=
      " </tileset>\n"
      " <layer id=\"1\" name=\"terrain\" width=\"96\" height=\"64\">\n"
      "  <properties>\n"
      "   <property name=\"aridity\">" +
      FieldText(map, false) +
      "</property>\n"
      "   <property name=\"height\">" +
      FieldText(map, true) +
      "</property>\n"
      "  </properties>\n"
      "  <data encoding=\"csv\">\n" +
      TileIds(map, ",\n") + "\n</data>\n </layer>\n</map>\n";
  return xml;
}

std::string TiledJson(const TGenMap& map, int32_t seed,
                      const TTiledOptions& options) {
  std::string tiles;
  for (int c = 0; c < TerrainClassCount; ++c)
    tiles += std::string(c ? "," : "") + "{\"id\":" + std::to_string(c) +
             ",\"properties\":[{\"name\":\"class\",\"type\":\"string\","
             "\"value\":\"" +
             MeasureNames[c] + "\"}]}";
  return "{\"type\":\"map\",\"version\":\"1.8\",\"tiledversion\":\"1.8.2\","
         "\"orientation\":\"orthogonal\",\"renderorder\":\"right-down\","
         "\"width\":96,\"height\":64,\"tilewidth\":6,\"tileheight\":6,"
         "\"infinite\":false,\"nextlayerid\":2,\"nextobjectid\":1,\n"
         "\"properties\":[{\"name\":\"seed\",\"type\":\"int\",\"value\":" +
         std::to_string(seed) +
         "}],\n"
         "\"tilesets\":[{\"firstgid\":1,\"name\":\"vorlune\",\"tilewidth\":6,"
         "\"tileheight\":6,\"tilecount\":6,\"columns\":6,\"margin\":0,"
         "\"spacing\":0,\"image\":\"" +
         TilesetName(options) +
         "\",\"imagewidth\":36,\"imageheight\":6,\"tiles\":[" + tiles +
         "]}],\n"
         "\"layers\":[{\"id\":1,\"name\":\"terrain\",\"type\":\"tilelayer\","
         "\"x\":0,\"y\":0,\"width\":96,\"height\":64,\"opacity\":1,"
         "\"visible\":true,\n\"properties\":[{\"name\":\"aridity\",\"type\":"
         "\"string\",\"value\":" +
         JsonText(FieldText(map, false)) +
         "},\n{\"name\":\"height\",\"type\":\"string\",\"value\":" +
         JsonText(FieldText(map, true)) + "}],\n\"data\":[" +
         TileIds(map, ",\n") + "]}]}\n";
}
