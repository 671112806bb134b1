/*
 * Checks the picture code from layout to file bytes: contact sheets, maps drawn as coloured
 * squares, palettes, the raster's fill rule, the BMP and PNG encoders, and the reader that turns a
 * picture back into a sketch. Most tests generate a map from a seed, draw it and compare pixels or
 * bytes with values worked out here. The reader is fed from two sources: the program's own
 * encoders, and the local Png and Bmp writers, which can also produce layouts meant to be refused.
 * SketchPicture, ExpectedCell and ExpectedSketch describe one test picture and must change
 * together.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "picture/Bmp.h"
#include "picture/Formats.h"
#include "picture/MapPicture.h"
#include "picture/RgbRaster.h"
#include "picture/SheetLayout.h"
#include "picture/SketchFile.h"

namespace {

// Only the top byte is widened before its shift: a byte promotes to a signed int, and one of 128
// or more moved up 24 places would not fit. There is no bounds check, so b must hold at least at +
// 4 bytes.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// The caller owns the map and may overwrite its Terrain, as the repaint and difference tests do;
// each call generates a new one, so two calls with one seed give separate copies.
std::unique_ptr<TGenMap> Generated(int32_t seed) {
  auto map = std::make_unique<TGenMap>();
  map->Generate(seed);
  return map;
}

}  // namespace

// A contact sheet's grid fits its count: as few rows as eight columns
// allow, each as full as it can be; at most 400 worlds.
TEST(SheetLayout, TheGridFitsTheCount) {
  // Rows come first, then the columns needed to fill them. 17 worlds at eight columns need 3 rows,
  // and 17 over 3 rounds up to 6 columns. A million is cut to 400, which is 50 rows of 8. An empty
  // list still gets a 1 x 1 grid, with a count of 0.
  const struct {
    int64_t Listed;
    int Columns, Rows, Count;
  } kCases[] = {{0, 1, 1, 0},   {1, 1, 1, 1},      {3, 3, 1, 3},
                {8, 8, 1, 8},   {9, 5, 2, 9},      {10, 5, 2, 10},
                {17, 6, 3, 17}, {400, 8, 50, 400}, {1'000'000, 8, 50, 400}};
  for (const auto& c : kCases) {
    const TSheetLayout layout = SheetLayout(c.Listed, 2);
    EXPECT_EQ(layout.Columns, c.Columns) << c.Listed;
    EXPECT_EQ(layout.Rows, c.Rows) << c.Listed;
    EXPECT_EQ(layout.Count, c.Count) << c.Listed;
    // Each world has a place, and the rows before the last cannot hold them all, so the last row
    // is not empty. The max is for the empty list: 0 places in earlier rows must be less than 1,
    // not less than 0.
    EXPECT_GE(layout.Columns * layout.Rows, layout.Count);
    EXPECT_LT((layout.Rows - 1) * layout.Columns, std::max(1, layout.Count));
  }
  const TSheetLayout page = SheetLayout(3, 1);
  EXPECT_EQ(page.Width(), 3 * 112);
  EXPECT_EQ(page.Height(), TSheetLayout::kTitle + 112);
  // Index 1 is the second column of the first row: one 112-pixel place across plus an 8-pixel
  // margin. 112 is the map's 96 cells at one pixel each with 8 on both sides.
  EXPECT_EQ(page.ThumbnailAt(4 % 3), (std::pair{112 + 8, 24 + 8}));
}

TEST(MapPicture, SquaresOnABlackGrid) {
  const auto map = Generated(0);
  const TRgbRaster picture = MapPicture(*map);
  ASSERT_EQ(picture.Width(), 576);
  ASSERT_EQ(picture.Height(), 384);
  for (int py = 0; py < 384; ++py)
    for (int px = 0; px < 576; ++px) {
      // A cell takes 6 pixels: five of colour, then one of grid at its right and bottom. Pixels 0
      // to 4 belong to cell 0, pixel 5 is black and pixel 6 starts cell 1, so 96 x 64 cells make
      // 576 x 384 pixels.
      const bool grid = px % 6 == 5 || py % 6 == 5;
      const TColor expected =
          grid ? clBlack : TerrainColors[map->GetTerrain(px / 6, py / 6)];
      ASSERT_EQ(picture.Pixel(px, py), expected) << px << "," << py;
    }
}

TEST(MapPicture, AnAllSeaMapIsBlueSquaresAndRepaintsCompletely) {
  auto map = Generated(0);
  TRgbRaster picture = MapPicture(*map);
  // Terrain is indexed [x][y] and lies in one block, so 96 x 64 = 6144 bytes from its first
  // element cover the whole map.
  std::fill(&map->Terrain[0][0], &map->Terrain[0][0] + 6144, uint8_t{tcSea});
  DrawMap(picture, *map);  // over the old picture: nothing of it may remain
  for (int py = 0; py < 384; ++py)
    for (int px = 0; px < 576; ++px) {
      const bool grid = px % 6 == 5 || py % 6 == 5;
      ASSERT_EQ(picture.Pixel(px, py), grid ? clBlack : TerrainColors[tcSea]);
    }
}

namespace {

// A colour as CIELAB, seen with full protanopia, deuteranopia or
// tritanopia (the matrices of Machado, Oliveira and Fernandes, 2009, on
// linear sRGB), or (kind 0) with normal vision.
std::array<double, 3> LabSeenAs(TColor c, int kind) {
  // The first index is the kind: 0 leaves the colour alone, 1 is protanopia, 2 deuteranopia, 3
  // tritanopia. Each row adds up to 1 within rounding, so greys and white come through unchanged.
  static constexpr double kSeen[4][3][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                            {{0.152286, 1.052583, -0.204868},
                                             {0.114503, 0.786281, 0.099216},
                                             {-0.003882, -0.048116, 1.051998}},
                                            {{0.367322, 0.860646, -0.227968},
                                             {0.280085, 0.672501, 0.047413},
                                             {-0.011820, 0.042940, 0.968881}},
                                            {{1.255528, -0.076749, -0.178779},
                                             {-0.078411, 0.930809, 0.147602},
                                             {0.004733, 0.691367, 0.303900}}};
  // Undoes the sRGB curve, since the matrices work on linear light. Values up to 10 of 255 fall on
  // the straight part near black, the rest on the power curve.
  const auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double in[3] = {linear(c.R), linear(c.G), linear(c.B)};
  double rgb[3];
  // The matrices have negative entries, so a strong colour can leave the range: pure blue at kind
  // 1 gives a red of -0.204868, which is clamped to 0.
  for (int i = 0; i < 3; ++i)
    rgb[i] = std::clamp(kSeen[kind][i][0] * in[0] + kSeen[kind][i][1] * in[1] +
                            kSeen[kind][i][2] * in[2],
                        0.0, 1.0);
  // x and z are divided by those of the D65 white point, whose y is already 1, so white comes out
  // as about L 100 with a and b near 0.
  const double x =
      (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
  const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  const double z =
      (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
  // The straight line replaces the cube root near zero, where the root is too steep. Black gives
  // 16/116, and 116 times that less 16 is an L of 0.
  const auto f = [](double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The least difference (CIE76) between two classes' colours, as seen.
double LeastDifference(TPalette palette, int kind) {
  const TColor* colors = PaletteColors(palette);
  double least = 1e9;
  // b starts above a so that no class is compared with itself; that difference of 0 would always
  // be the least.
  for (int a = 0; a < TerrainClassCount; ++a)
    for (int b = a + 1; b < TerrainClassCount; ++b) {
      const auto p = LabSeenAs(colors[a], kind), q = LabSeenAs(colors[b], kind);
      least =
          std::min(least, std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]));
    }
  return least;
}

}  // namespace

// The window's lime and yellow are nearly one colour to a protanope (a
// difference of about 8); the views' palette keeps every two classes well
// apart for every kind of colour blindness.
TEST(MapPicture, TheColourBlindPaletteKeepsEveryClassApart) {
  // An upper bound on purpose: it shows that the measure does see the clash in the window's
  // palette, so that passing the loop below means something.
  EXPECT_LT(LeastDifference(TPalette::Window, 1), 10);
  for (int kind = 0; kind < 4; ++kind)
    EXPECT_GE(LeastDifference(TPalette::ColourBlind, kind), 15) << kind;
}

TEST(MapPicture, PalettesColourTheSameCells) {
  const auto map = Generated(2259388);
  for (const TPalette palette : {TPalette::Window, TPalette::ColourBlind}) {
    const TRgbRaster cells = CellPicture(*map, palette);
    // Scale 2 without the grid makes a cell 12 pixels wide. The pixel read below, at x * 12 + 11,
    // is the cell's last column, which would be black if the grid were drawn.
    const TRgbRaster big = MapPicture(*map, 2, false, palette);
    for (int y = 0; y < MapHeight; ++y)
      for (int x = 0; x < MapWidth; ++x) {
        const TColor want = PaletteColors(palette)[map->GetTerrain(x, y)];
        ASSERT_EQ(cells.Pixel(x, y), want);
        ASSERT_EQ(big.Pixel(x * 12 + 11, y * 12), want);
      }
  }
  // The window's picture keeps the window's colours whatever a view uses.
  EXPECT_EQ(PixelsOf(MapPicture(*map, 1, true), TPixelLayout::Rgb),
            PixelsOf(MapPicture(*map), TPixelLayout::Rgb));
}

TEST(MapPicture, TheDifferenceSplitsOnlyTheCellsThatDiffer) {
  const auto first = Generated(0), second = Generated(0);
  // Both maps come from the same seed, so they differ only where they are changed here. Each
  // choice avoids the class already there; writing a fixed one could leave the cell as it was.
  // [95][63] is the last cell, to catch a loop that ends early.
  second->Terrain[3][4] = first->Terrain[3][4] == tcSea ? tcDesert : tcSea;
  second->Terrain[95][63] = first->Terrain[95][63] == tcIce ? tcPlain : tcIce;
  const TRgbRaster picture = DifferencePicture(*first, *second);
  int split = 0;
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x) {
      const TColor a = TerrainColors[first->GetTerrain(x, y)];
      const TColor b = TerrainColors[second->GetTerrain(x, y)];
      const TColor upperLeft = picture.Pixel(x * 6, y * 6);
      // Offset 4 is the last coloured pixel of the square, as 5 is the grid. The two corners lie
      // on opposite sides of the split: the first map's colour above, the second's below.
      const TColor lowerRight = picture.Pixel(x * 6 + 4, y * 6 + 4);
      ASSERT_EQ(picture.Pixel(x * 6 + 5, y * 6), clBlack);  // the grid
      if (a == b) {
        ASSERT_EQ(upperLeft, lowerRight);
        ASSERT_NE(upperLeft, a) << "dimmed";
      } else {
        ++split;
        ASSERT_EQ(upperLeft, a) << x << "," << y;
        ASSERT_EQ(lowerRight, b) << x << "," << y;
      }
    }
  // Cells are sorted by colour, not by class, so the count also proves that both changes were
  // visible as different colours.
  EXPECT_EQ(split, 2);
}

// Right and bottom are outside the rectangle: (1, 1, 3, 2) paints x 1 and 2 in row 1 only. (3, 2,
// 100, 100) is cut to the corner pixel, and a right edge left of the left edge paints nothing. A
// new raster has to be black for the dots to match.
TEST(RgbRaster, FillRectExcludesRightAndBottomAndClips) {
  TRgbRaster raster(4, 3);
  raster.SetBrushColor({1, 2, 3});
  raster.FillRect(1, 1, 3, 2);
  raster.FillRect(-5, -5, 1, 1);  // clipped to pixel (0, 0)
  raster.FillRect(3, 2, 100, 100);
  raster.FillRect(2, 2, 1, 1);  // empty
  const std::string expected = "X...\n.XX.\n...X\n";
  std::string actual;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x)
      actual += raster.Pixel(x, y) == clBlack ? '.' : 'X';
    actual += '\n';
  }
  EXPECT_EQ(actual, expected);
}

TEST(Bmp, HeaderFieldsAreExactlyTheseFor576By384) {
  const std::vector<uint8_t> bmp = MapBmp(0);
  // 54 is the 14-byte file header plus the 40-byte info header. A row is 576 x 3 = 1728 bytes,
  // already a multiple of 4, so it has no padding.
  ASSERT_EQ(bmp.size(), 54u + 1728u * 384u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Le32(bmp, 2), bmp.size());
  EXPECT_EQ(Le32(bmp, 6), 0u);
  EXPECT_EQ(Le32(bmp, 10), 54u);
  EXPECT_EQ(Le32(bmp, 14), 40u);
  EXPECT_EQ(Le32(bmp, 18), 576u);
  // The height is positive, which in a BMP means that the bottom row is stored first.
  EXPECT_EQ(Le32(bmp, 22), 384u);
  EXPECT_EQ(Le16(bmp, 26), 1);
  EXPECT_EQ(Le16(bmp, 28), 24);
  EXPECT_EQ(Le32(bmp, 30), 0u);
  EXPECT_EQ(Le32(bmp, 34), 1728u * 384u);
  for (size_t at : {38, 42, 46, 50}) EXPECT_EQ(Le32(bmp, at), 0u) << at;
}

// Decoded by an independent reader, the file is the picture pixel for
// pixel; odd widths check the row padding.
TEST(PictureFormats, BmpAtScaleOneWithTheGridIsTheWindowsFile) {
  // One side draws at scale 1 with the grid and encodes, the other goes straight from the seed to
  // a file; the bytes must be equal. The seed is negative to cover that range too.
  const auto map = Generated(-7);
  EXPECT_EQ(EncodePicture(MapPicture(*map, 1, true), TPictureFormat::Bmp),
            MapBmp(-7));
}

TEST(PictureFormats, PngIsIndexedAndSmall) {
  const auto png = EncodePng(MapPicture(*Generated(0)));
  // Packed for speed (the fastest level), a map is still under 1/60 of
  // its BMP.
  EXPECT_LT(png.size(), 10000u);
  // An ASSERT, because the next line reads byte 25: after the 8-byte signature, the chunk's length
  // and type (8), the width and height (8) and the bit depth (1).
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[25], 3);  // IHDR colour type: palette

  // The largest scale: 9216 x 6144 in the header, still small.
  const auto big = EncodePng(MapPicture(*Generated(0), 16, false));
  // PNG stores its numbers with the high byte first, unlike BMP, so Le32 does not serve here.
  // Width is at byte 16 and height at 20.
  const auto be32 = [&](size_t at) {
    return uint32_t{big[at]} << 24 | big[at + 1] << 16 | big[at + 2] << 8 |
           big[at + 3];
  };
  EXPECT_EQ(be32(16), 9216u);
  EXPECT_EQ(be32(20), 6144u);
  EXPECT_LT(big.size(), 200'000u);
}

namespace {

// A 96 x 64 sketch picture: class colours in bands, grey for any land,
// black (don't care) elsewhere.
TRgbRaster SketchPicture() {
  // Columns 0 to 35 hold six bands of six, one for each of the first six classes; 36 to 49 are
  // grey, 50 and 51 nearly grey, the rest black. Rows are all alike.
  TRgbRaster r(96, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      TColor c = clBlack;
      if (x < 6 * 6)
        c = TerrainColors[x / 6];
      else if (x < 50)
        c = TColor{128, 128, 128};
      else if (x < 52)
        c = TColor{128, 128, 127};  // not quite grey
      r.SetPixel(x, y, c);
    }
  return r;
}

uint8_t ExpectedCell(int x) {
  if (x < 36) return static_cast<uint8_t>(x / 6);
  return x < 50 ? TSketch::AnyLand : TSketch::DontCare;
}

TSketch ExpectedSketch() {
  TSketch s;
  for (int x = 0; x < 96; ++x)
    for (int y = 0; y < 64; ++y) s.Cell[x][y] = ExpectedCell(x);
  return s;
}

// A PNG of the picture in the given colour type and bit depth, written by
// libpng itself; `hole`, if given, is a transparent pixel.
std::vector<uint8_t> Png(const TRgbRaster& picture, int type, int depth,
                         bool interlaced, std::pair<int, int> hole = {-1, -1}) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> out;
  png_set_write_fn(
      png, &out,
      [](png_structp s, png_bytep data, png_size_t n) {
        // The pointer handed over with the callback is the address of `out`. The lambda captures
        // nothing, as libpng takes a plain function pointer.
        auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(s));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  const int w = picture.Width(), h = picture.Height();
  png_set_IHDR(png, info, w, h, depth, type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Gives a colour's place in the palette and adds it if it is new, so the palette grows while the
  // pixels are visited. Depth 4 leaves room for 16 colours; the sketch picture has at most nine.
  const auto indexOf = [&](TColor c) {
    for (size_t i = 0; i < palette.size(); ++i)
      if (palette[i].red == c.R && palette[i].green == c.G &&
          palette[i].blue == c.B)
        return static_cast<uint8_t>(i);
    palette.push_back({c.R, c.G, c.B});
    return static_cast<uint8_t>(palette.size() - 1);
  };
  const int channels = type == PNG_COLOR_TYPE_PALETTE      ? 1
                       : type == PNG_COLOR_TYPE_GRAY       ? 1
                       : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                       : type == PNG_COLOR_TYPE_RGB        ? 3
                                                           : 4;
  // A 4-bit sample also takes a whole byte here, because png_set_packing below makes libpng
  // squeeze the rows itself.
  const int bytes = depth == 16 ? 2 : 1;
  std::vector<std::vector<uint8_t>> rows(
      h, std::vector<uint8_t>(static_cast<size_t>(w) * channels * bytes));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor c = picture.Pixel(x, y);
      // The default hole of (-1, -1) matches no pixel. It has an effect only in the two colour
      // types with alpha.
      const uint8_t alpha = std::make_pair(x, y) == hole ? 0 : 255;
      std::vector<uint8_t> values;
      if (type == PNG_COLOR_TYPE_PALETTE) values = {indexOf(c)};
      // Grey types keep just the red channel, so a class band turns into some grey and loses its
      // class. Tests of grey files can therefore check only the grey and black columns.
      if (type == PNG_COLOR_TYPE_GRAY) values = {c.R};
      if (type == PNG_COLOR_TYPE_GRAY_ALPHA) values = {c.R, alpha};
      if (type == PNG_COLOR_TYPE_RGB) values = {c.R, c.G, c.B};
      if (type == PNG_COLOR_TYPE_RGB_ALPHA) values = {c.R, c.G, c.B, alpha};
      uint8_t* at = &rows[y][static_cast<size_t>(x) * channels * bytes];
      for (const uint8_t v : values) {
        *at++ = v;
        if (bytes == 2) *at++ = v;  // v * 257, big-endian
      }
    }
  // Must come after the pixel loop, which fills the palette, and before png_write_info, which
  // writes it to the file.
  if (type == PNG_COLOR_TYPE_PALETTE)
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  png_set_packing(png);  // a byte a pixel in the rows, at any depth
  std::vector<png_bytep> pointers;
  // libpng wants an array of row pointers. They stay valid because `rows` is not resized after
  // this, and png_write_image goes over them once for each pass when the file is interlaced.
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// How a BMP is laid out; the defaults are those of EncodeBmp.
struct TBmpLayout {
  int bits = 24;
  uint32_t info = 40;  // the size of its info header
  uint32_t compression = 0;
  bool topDown = false;
  uint32_t red = 0x00FF0000, alpha = 0;  // masks
  // The value is written into the header only; Bmp puts the pixels right after the headers
  // whatever it says. -1 means unset, which leaves 0 free as a wrong offset to test.
  int64_t offset = -1;  // of the pixels; -1: right after the headers
};

std::vector<uint8_t> Bmp(const TRgbRaster& picture, const TBmpLayout& l) {
  const int w = picture.Width(), h = picture.Height();
  // With a 40-byte header the three masks follow it as 12 extra bytes; larger headers hold them
  // inside. Both ways they start at 14 + 40 = 54, so one set of writes below serves both.
  const size_t masks = l.compression == 3 && l.info == 40 ? 12 : 0;
  const size_t headers = 14 + l.info + masks;
  // Rows are padded to a multiple of 4 bytes: 95 pixels of 24 bits take 285 bytes and become 288.
  const size_t stride = (static_cast<size_t>(w) * (l.bits / 8) + 3) / 4 * 4;
  std::vector<uint8_t> b(headers + stride * h, 0);
  const auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, static_cast<uint32_t>(b.size()), 4);
  put(10, static_cast<uint32_t>(l.offset < 0 ? headers : l.offset), 4);
  put(14, l.info, 4);
  put(18, static_cast<uint32_t>(w), 4);
  // A negative height marks rows stored from the top: -64 is written as its two's complement,
  // FFFFFFC0.
  put(22, static_cast<uint32_t>(l.topDown ? -h : h), 4);
  put(26, 1, 2);
  put(28, static_cast<uint32_t>(l.bits), 2);
  put(30, l.compression, 4);
  if (l.info >= 52 || masks) {
    put(54, l.red, 4);
    put(58, 0x0000FF00, 4);
    put(62, 0x000000FF, 4);
  }
  if (l.info >= 56) put(66, l.alpha, 4);
  // A 16-bit file gets its headers and space but only zeros for pixels, as its test expects it to
  // be refused for its format.
  for (int y = 0; y < h && l.bits >= 24; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor c = picture.Pixel(x, y);
      // Stored from the bottom, picture row 0 goes into the last stride, h - 1.
      uint8_t* p = &b[headers + stride * (l.topDown ? y : h - 1 - y) +
                      static_cast<size_t>(x) * (l.bits / 8)];
      p[0] = c.B;
      p[1] = c.G;
      p[2] = c.R;
      if (l.bits == 32) p[3] = 255;
    }
  return b;
}

// The caller must unlink the returned path. The checks are EXPECT because ASSERT returns without a
// value and cannot be used in a function that returns a string.
std::string WriteTemp(const std::vector<uint8_t>& bytes) {
  char name[] = "/tmp/vorlune-sketch-XXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  close(fd);
  return name;
}

}  // namespace

TEST(SketchFile, ReadsEveryFormatAndBothSizes) {
  const TRgbRaster sketch = SketchPicture();
  for (const TPictureFormat format :
       {TPictureFormat::Png, TPictureFormat::Bmp, TPictureFormat::Ppm}) {
    const std::string path = WriteTemp(EncodePicture(sketch, format));
    const TSketch read = ReadSketch(path);
    // Removed before the checks: a failed ASSERT leaves the test at once and would leave the file
    // behind.
    unlink(path.c_str());
    for (int x = 0; x < 96; ++x)
      for (int y = 0; y < 64; ++y)
        ASSERT_EQ(read.Cell[x][y], ExpectedCell(x))
            << PictureFormatName(format) << " " << x << "," << y;
  }
  // A map picture as Vorlune draws it, grid and all, is that map.
  const auto map = Generated(77);
  const std::string path = WriteTemp(EncodePng(MapPicture(*map)));
  const TSketch read = ReadSketch(path);
  unlink(path.c_str());
  // Equal checksums stand for equal cells. The drawn grid is black, the colour of "don't care" in
  // a small sketch, so the reader must take each cell from its square and not from the lines.
  EXPECT_EQ(read.Checksum(), TSketch::OfMap(*map).Checksum());
}

// What paint programs save: every PNG colour type and bit depth, interlaced
// or not, and the BMP layouts image editors write, at both sizes.
TEST(SketchFile, ReadsPicturesAsEditorsWriteThem) {
  const TRgbRaster sketch = SketchPicture();
  const auto map = Generated(2259388);
  const TRgbRaster mapPicture = MapPicture(*map);
  const struct {
    int type, depth;
  } kPngs[] = {
      {PNG_COLOR_TYPE_RGB, 8},       {PNG_COLOR_TYPE_RGB, 16},
      {PNG_COLOR_TYPE_RGB_ALPHA, 8}, {PNG_COLOR_TYPE_RGB_ALPHA, 16},
      {PNG_COLOR_TYPE_PALETTE, 8},   {PNG_COLOR_TYPE_PALETTE, 4},
  };
  for (const auto& c : kPngs)
    for (const bool interlaced : {false, true}) {
      const std::string what = "PNG type " + std::to_string(c.type) + ", " +
                               std::to_string(c.depth) + " bits" +
                               (interlaced ? ", interlaced" : "");
      // Each layout is read twice, from the 96 x 64 sketch and from the 576 x 384 map picture, so
      // both sizes go through the same decoding.
      EXPECT_EQ(ReadSketchBytes(Png(sketch, c.type, c.depth, interlaced), "s")
                    .Checksum(),
                ExpectedSketch().Checksum())
          << what;
      EXPECT_EQ(
          ReadSketchBytes(Png(mapPicture, c.type, c.depth, interlaced), "m")
              .Checksum(),
          TSketch::OfMap(*map).Checksum())
          << what;
    }
  // Grey PNGs: grey 128 is any land.
  for (const int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA})
    for (const int depth : {8, 16}) {
      // Interlacing is tied to the depth here: 8-bit files are plain and 16-bit ones interlaced.
      // Column 40 lies in the grey band and 60 in the black.
      const TSketch read =
          ReadSketchBytes(Png(sketch, type, depth, depth == 16), "g");
      EXPECT_EQ(read.Cell[40][3], TSketch::AnyLand) << type << "/" << depth;
      EXPECT_EQ(read.Cell[60][3], TSketch::DontCare);
    }
  // A transparent pixel is "don't care", whatever its colour.
  const TSketch holed = ReadSketchBytes(
      Png(sketch, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {3, 4}), "h");
  EXPECT_EQ(holed.Cell[3][4], TSketch::DontCare);
  // The pixel just below the hole keeps its class, so only the transparent one was dropped.
  EXPECT_EQ(holed.Cell[3][5], tcSea);

  const struct {
    TBmpLayout layout;
    const char* what;
  } kBmps[] = {
      {{}, "24 bits, bottom-up"},
      {{.topDown = true}, "24 bits, top-down"},
      {{.bits = 32}, "32 bits"},
      {{.bits = 32, .topDown = true}, "32 bits, top-down"},
      {{.bits = 32, .compression = 3}, "BI_BITFIELDS after a 40-byte header"},
      {{.bits = 32, .info = 124, .compression = 3, .alpha = 0xFF000000},
       "BI_BITFIELDS in a V5 header, with alpha"},
      {{.bits = 32, .info = 108, .compression = 3, .topDown = true},
       "BI_BITFIELDS in a V4 header, top-down"},
  };
  for (const auto& c : kBmps) {
    EXPECT_EQ(ReadSketchBytes(Bmp(sketch, c.layout), "b").Checksum(),
              ExpectedSketch().Checksum())
        << c.what;
    EXPECT_EQ(ReadSketchBytes(Bmp(mapPicture, c.layout), "b").Checksum(),
              TSketch::OfMap(*map).Checksum())
        << c.what;
  }
  // PPM with the comments and line ends editors write.
  std::vector<uint8_t> ppm = {'P', '6', '\n'};
  // The text is wrapped in a std::string so that the loop stops before the literal's closing zero
  // byte, which would otherwise end up in the header.
  for (const char c : std::string("# made by hand\n96\r\n64 #size\n255\n"))
    ppm.push_back(static_cast<uint8_t>(c));
  const std::vector<uint8_t> plain = EncodePpm(sketch);
  // The pixels are the last 96 x 64 x 3 = 18432 bytes, taken from the end so that the length of
  // EncodePpm's own header does not matter.
  ppm.insert(ppm.end(), plain.end() - 96 * 64 * 3, plain.end());
  EXPECT_EQ(ReadSketchBytes(ppm, "p").Checksum(), ExpectedSketch().Checksum());
}

TEST(SketchFile, BadPicturesSayWhatWasExpected) {
  const std::vector<uint8_t> png = EncodePng(SketchPicture());
  // A 96 x 64 header, then far more compressed pixels than such a picture
  // needs (a few MB of deflated zeros once cost 40 s of inflating).
  std::vector<uint8_t> bomb(png.begin(), png.begin() + 33);  // through IHDR
  const uint32_t length = 400'000;
  for (const int shift : {24, 16, 8, 0})
    bomb.push_back(static_cast<uint8_t>(length >> shift));
  bomb.insert(bomb.end(), {'I', 'D', 'A', 'T'});
  // Room for the data the length announces plus the chunk's 4-byte CRC, all zeros. The case
  // expects a message about the amount of data, not about its contents.
  bomb.resize(bomb.size() + length + 4, 0);
  // Each message is a fragment to be found in the error text. The sizes in it can be worked out
  // from the input: a 124-byte info header ends at 14 + 124 = 138, so an offset of 100 falls
  // inside it.
  const struct {
    std::vector<uint8_t> bytes;
    std::string message;
  } kCases[] = {
      {EncodePng(TRgbRaster(95, 64)), "is 95 x 64 pixels; expected 96 x 64"},
      {EncodeBmp(TRgbRaster(576, 385)),
       "expected 96 x 64 (a pixel a cell) or 576 x 384"},
      {{png.begin(), png.begin() + 60}, "truncated or damaged"},
      {{'G', 'I', 'F', '8', '9', 'a'}, "expected a PNG, BMP or PPM"},
      {{}, "expected a PNG, BMP or PPM"},
      {{'P', '6', ' ', '9', '6', ' ', '6', '4', ' ', '2', '5', '5', '\n', 1, 2},
       "the PPM file is truncated"},
      {{'P', '6', ' ', '9', '6', ' ', '6', '4', ' ', '1', '5', '\n'},
       "expected a PPM of 8 bits a channel"},
      {{'B', 'M', 0, 0}, "truncated"},
      // A width and a height run together are one number.
      {{'P', '6', ' ', '0', '0', '0', '5', '7', '6', '3', '8', '4', ' ', '2',
        '5', '5', '\n'},
       "the PPM header is damaged"},
      {{'P', '6', ' ', '0', '0', '0', '5', '7', '6', '3', '8', '4', ' ', '2',
        '\n', '2', '5', '5', '\n'},
       "it is 576384 x 2 pixels; expected 96 x 64"},
      {{'P', '6', '9', '6', ' ', '6', '4', ' ', '2', '5', '5', '\n'},
       "the PPM header is damaged"},
      {Bmp(SketchPicture(), {.offset = 0}),
       "pixels would start at byte 0, inside its headers (54 bytes)"},
      {Bmp(SketchPicture(),
           {.bits = 32, .info = 124, .compression = 3, .offset = 100}),
       "inside its headers (138 bytes)"},
      {Bmp(SketchPicture(), {.bits = 32, .compression = 3, .red = 0xFF}),
       "masks are not the standard ones"},
      {Bmp(SketchPicture(), {.bits = 16, .compression = 3}),
       "this one has 16 bits a pixel and compression 3"},
      {Bmp(SketchPicture(), {.info = 12}), "of an old or unknown kind"},
      // Found by the fuzzer: masks that would lie past a 41-byte header.
      {Bmp(SketchPicture(), {.bits = 32, .info = 41, .compression = 6}),
       "of an old or unknown kind (41 bytes)"},
      {Bmp(TRgbRaster(4096, 1), {}), "is 4096 x 1 pixels; expected 96 x 64"},
      {bomb, "holds 400000 bytes of compressed pixels, more than a 96 x 64"},
  };
  for (const auto& c : kCases) {
    const std::string path = WriteTemp(c.bytes);
    try {
      ReadSketch(path);
      // Reached only if the bad picture was read without an exception. Either way control goes on
      // to the unlink below, so one wrong case does not hide the others.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const TSketchError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << e.what();
    }
    unlink(path.c_str());
  }
  // A file that cannot be opened gives the same exception type as a bad picture, so a caller needs
  // just one handler.
  EXPECT_THROW(ReadSketch("/nonexistent/sketch.png"), TSketchError);
}
