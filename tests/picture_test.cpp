#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <memory>
#include <utility>

#include "picture/Bmp.h"
#include "picture/Formats.h"
#include "picture/MapPicture.h"
#include "picture/RgbRaster.h"
#include "picture/SketchFile.h"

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
    const QImage image =
        QImage::fromData(QByteArray(reinterpret_cast<const char*>(bmp.data()),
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

// Every style, read back by an independent decoder (Qt's), pixel by pixel
// against the cell each pixel belongs to.
TEST(PictureFormats, DecodeToTheMapAtEveryScaleWithAndWithoutGrid) {
  const auto map = Generated(12);
  const struct {
    int scale;
    bool grid;
  } kStyles[] = {{1, true}, {1, false}, {2, true}, {3, false}, {7, true}};
  for (const auto& style : kStyles) {
    const TRgbRaster raster = MapPicture(*map, style.scale, style.grid);
    for (const TPictureFormat format :
         {TPictureFormat::Png, TPictureFormat::Ppm, TPictureFormat::Bmp}) {
      const std::vector<uint8_t> bytes = EncodePicture(raster, format);
      QImage image;
      ASSERT_TRUE(image.loadFromData(bytes.data(),
                                     static_cast<int>(bytes.size()),
                                     PictureFormatName(format)))
          << PictureFormatName(format) << " scale " << style.scale;
      ASSERT_EQ(image.width(), 576 * style.scale);
      ASSERT_EQ(image.height(), 384 * style.scale);
      const int pitch = 6 * style.scale;
      for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
          const bool line = style.grid && (px % pitch >= 5 * style.scale ||
                                           py % pitch >= 5 * style.scale);
          const TColor c =
              line ? clBlack
                   : TerrainColors[map->GetTerrain(px / pitch, py / pitch)];
          ASSERT_EQ(image.pixel(px, py), qRgb(c.R, c.G, c.B))
              << PictureFormatName(format) << " scale " << style.scale << " at "
              << px << "," << py;
        }
    }
  }
}

TEST(PictureFormats, BmpAtScaleOneWithTheGridIsTheWindowsFile) {
  const auto map = Generated(-7);
  EXPECT_EQ(EncodePicture(MapPicture(*map, 1, true), TPictureFormat::Bmp),
            MapBmp(-7));
}

TEST(PictureFormats, PngIsIndexedAndSmall) {
  const auto png = EncodePng(MapPicture(*Generated(0)));
  EXPECT_LT(png.size(), 4000u);
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[25], 3);  // IHDR colour type: palette
  QImage image;
  ASSERT_TRUE(
      image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  EXPECT_EQ(image.format(), QImage::Format_Indexed8);

  // The largest scale: 9216 x 6144 in the header, still small.
  const auto big = EncodePng(MapPicture(*Generated(0), 16, false));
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

std::string WriteTemp(const std::vector<uint8_t>& bytes) {
  char name[] = "/tmp/vorlune-sketch-XXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  close(fd);
  return name;
}

std::vector<uint8_t> QtFile(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST(SketchFile, ReadsEveryFormatAndBothSizes) {
  const TRgbRaster sketch = SketchPicture();
  for (const TPictureFormat format :
       {TPictureFormat::Png, TPictureFormat::Bmp, TPictureFormat::Ppm}) {
    const std::string path = WriteTemp(EncodePicture(sketch, format));
    const TSketch read = ReadSketch(path);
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
  EXPECT_EQ(read.Checksum(), TSketch::OfMap(*map).Checksum());
  // From another writer: a 32-bit BMP, and an indexed PNG whose palette
  // has a transparent entry (don't care).
  QImage image(96, 64, QImage::Format_ARGB32);
  image.fill(qRgb(0, 0, 255));
  const std::string bmp = WriteTemp(QtFile(image, "BMP"));
  EXPECT_EQ(ReadSketch(bmp).Cell[5][5], tcSea);
  unlink(bmp.c_str());
  QImage indexed(96, 64, QImage::Format_Indexed8);
  indexed.setColorTable({qRgba(0, 0, 255, 255), qRgba(0, 0, 255, 0)});
  indexed.fill(0);
  indexed.setPixel(3, 4, 1);
  const std::string transparent = WriteTemp(QtFile(indexed, "PNG"));
  const TSketch withHole = ReadSketch(transparent);
  unlink(transparent.c_str());
  EXPECT_EQ(withHole.Cell[0][0], tcSea);
  EXPECT_EQ(withHole.Cell[3][4], TSketch::DontCare);
}

TEST(SketchFile, BadPicturesSayWhatWasExpected) {
  const std::vector<uint8_t> png = EncodePng(SketchPicture());
  QImage rgb(96, 64, QImage::Format_RGB32);
  rgb.fill(qRgb(0, 0, 255));
  QImage deep(96, 64, QImage::Format_RGBA64);
  deep.fill(Qt::blue);
  const struct {
    std::vector<uint8_t> bytes;
    std::string message;
  } kCases[] = {
      {EncodePng(TRgbRaster(95, 64)), "is 95 x 64 pixels; expected 96 x 64"},
      {EncodeBmp(TRgbRaster(576, 385)),
       "expected 96 x 64 (a pixel a cell) or 576 x 384"},
      {{png.begin(), png.begin() + 60}, "truncated or damaged"},
      {QtFile(rgb, "PNG"), "expected an indexed-colour (palette) PNG"},
      {QtFile(deep, "PNG"), "expected an indexed-colour (palette) PNG"},
      {{'G', 'I', 'F', '8', '9', 'a'}, "expected a PNG, BMP or PPM"},
      {{}, "expected a PNG, BMP or PPM"},
      {{'P', '6', ' ', '9', '6', ' ', '6', '4', ' ', '2', '5', '5', '\n', 1, 2},
       "the PPM file is truncated"},
      {{'P', '6', ' ', '9', '6', ' ', '6', '4', ' ', '1', '5', '\n'},
       "expected a PPM of 8 bits a channel"},
      {{'B', 'M', 0, 0}, "truncated"},
  };
  for (const auto& c : kCases) {
    const std::string path = WriteTemp(c.bytes);
    try {
      ReadSketch(path);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const TSketchError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << e.what();
    }
    unlink(path.c_str());
  }
  EXPECT_THROW(ReadSketch("/nonexistent/sketch.png"), TSketchError);
}
