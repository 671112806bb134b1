#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <memory>
#include <utility>

#include "picture/Bmp.h"
#include "picture/MapPicture.h"
#include "picture/RgbRaster.h"

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

std::unique_ptr<TGenMap> Generated(int32_t seed) {
  auto map = std::make_unique<TGenMap>();
  map->Generate(seed);
  return map;
}

}  // namespace

TEST(MapPicture, SquaresOnABlackGrid) {
  const auto map = Generated(0);
  const TRgbRaster picture = MapPicture(*map);
  ASSERT_EQ(picture.Width(), 576);
  ASSERT_EQ(picture.Height(), 384);
  for (int py = 0; py < 384; ++py)
    for (int px = 0; px < 576; ++px) {
      const bool grid = px % 6 == 5 || py % 6 == 5;
      const TColor expected =
          grid ? clBlack : TerrainColors[map->GetTerrain(px / 6, py / 6)];
      ASSERT_EQ(picture.Pixel(px, py), expected) << px << "," << py;
    }
}

TEST(MapPicture, AnAllSeaMapIsBlueSquaresAndRepaintsCompletely) {
  auto map = Generated(0);
  TRgbRaster picture = MapPicture(*map);
  std::fill(&map->Terrain[0][0], &map->Terrain[0][0] + 6144, uint8_t{tcSea});
  DrawMap(picture, *map);  // over the old picture: nothing of it may remain
  for (int py = 0; py < 384; ++py)
    for (int px = 0; px < 576; ++px) {
      const bool grid = px % 6 == 5 || py % 6 == 5;
      ASSERT_EQ(picture.Pixel(px, py), grid ? clBlack : TerrainColors[tcSea]);
    }
}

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
  ASSERT_EQ(bmp.size(), 54u + 1728u * 384u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Le32(bmp, 2), bmp.size());
  EXPECT_EQ(Le32(bmp, 6), 0u);
  EXPECT_EQ(Le32(bmp, 10), 54u);
  EXPECT_EQ(Le32(bmp, 14), 40u);
  EXPECT_EQ(Le32(bmp, 18), 576u);
  EXPECT_EQ(Le32(bmp, 22), 384u);
  EXPECT_EQ(Le16(bmp, 26), 1);
  EXPECT_EQ(Le16(bmp, 28), 24);
  EXPECT_EQ(Le32(bmp, 30), 0u);
  EXPECT_EQ(Le32(bmp, 34), 1728u * 384u);
  for (size_t at : {38, 42, 46, 50}) EXPECT_EQ(Le32(bmp, at), 0u) << at;
}

// Decoded by an independent reader, the file is the picture pixel for
// pixel; odd widths check the row padding.
TEST(Bmp, DecodesToThePicture) {
  TRgbRaster small(5, 3);  // rows of 15 bytes, padded to 16
  small.SetBrushColor({10, 20, 30});
  small.FillRect(1, 0, 4, 2);
  small.SetPixel(4, 2, {255, 255, 0});
  const TRgbRaster map = MapPicture(*Generated(-1));
  for (const TRgbRaster* raster : {&std::as_const(small), &map}) {
    const std::vector<uint8_t> bmp = EncodeBmp(*raster);
    const QImage image = QImage::fromData(
        QByteArray(reinterpret_cast<const char*>(bmp.data()),
                   static_cast<qsizetype>(bmp.size())),
        "BMP");
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), raster->Width());
    ASSERT_EQ(image.height(), raster->Height());
    for (int y = 0; y < raster->Height(); ++y)
      for (int x = 0; x < raster->Width(); ++x) {
        const QRgb rgb = image.pixel(x, y);
        const TColor c = raster->Pixel(x, y);
        ASSERT_EQ(qRed(rgb), c.R);
        ASSERT_EQ(qGreen(rgb), c.G);
        ASSERT_EQ(qBlue(rgb), c.B);
      }
  }
}
