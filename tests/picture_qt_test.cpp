// The pictures checked by an independent codec, Qt's: what Vorlune writes
// Qt reads pixel for pixel, and what Qt writes Vorlune reads as a sketch.
// (Built where Qt is; the rest of the picture tests need no Qt.)

#include <gtest/gtest.h>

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

// The caller owns the map. In MapPicture(*Generated(-1)) the map lives only until the end of that
// full expression, so nothing but the returned raster may be used afterwards.
std::unique_ptr<TGenMap> Generated(int32_t seed) {
  auto map = std::make_unique<TGenMap>();
  map->Generate(seed);
  return map;
}

// Qt encodes into memory: the buffer writes through to `bytes`, which is declared first and so
// outlives it. A failed save is recorded without stopping the test, and whatever was written is
// still returned.
std::vector<uint8_t> QtFile(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return {bytes.begin(), bytes.end()};
}

TSketch SketchOf(const std::vector<uint8_t>& bytes) {
  return ReadSketchBytes(bytes, "picture");
}

}  // namespace

TEST(Bmp, DecodesToThePicture) {
  TRgbRaster small(5, 3);  // rows of 15 bytes, padded to 16
  // Three different channel values, so that a swap of red and blue in the file would show.
  small.SetBrushColor({10, 20, 30});
  small.FillRect(1, 0, 4, 2);
  // The last column of the bottom row, right beside the padding byte, where a wrong row length or
  // row order would show.
  small.SetPixel(4, 2, {255, 255, 0});
  const TRgbRaster map = MapPicture(*Generated(-1));
  // as_const gives both pointers the type const TRgbRaster*; a braced list of mixed pointer types
  // would not compile here.
  for (const TRgbRaster* raster : {&std::as_const(small), &map}) {
    const std::vector<uint8_t> bmp = EncodeBmp(*raster);
    const QImage image =
        QImage::fromData(QByteArray(reinterpret_cast<const char*>(bmp.data()),
                                    static_cast<qsizetype>(bmp.size())),
                         "BMP");
    // Fatal, because the pixel checks below mean nothing on an image that failed to decode.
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
      // The format's name doubles as Qt's format hint, so it must stay a name that Qt knows.
      ASSERT_TRUE(image.loadFromData(bytes.data(),
                                     static_cast<int>(bytes.size()),
                                     PictureFormatName(format)))
          << PictureFormatName(format) << " scale " << style.scale;
      ASSERT_EQ(image.width(), 576 * style.scale);
      ASSERT_EQ(image.height(), 384 * style.scale);
      // A cell takes 6 * scale pixels each way, the last `scale` of them being grid line when the
      // grid is on. At scale 2 the pitch is 12 and offsets 10 and 11 are black; without the grid
      // all 12 have the cell's colour.
      const int pitch = 6 * style.scale;
      for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
          const bool line = style.grid && (px % pitch >= 5 * style.scale ||
                                           py % pitch >= 5 * style.scale);
          const TColor c =
              line ? clBlack
                   : TerrainColors[map->GetTerrain(px / pitch, py / pitch)];
          // qRgb is fully opaque, so this also fails if a decoded pixel carries transparency.
          ASSERT_EQ(image.pixel(px, py), qRgb(c.R, c.G, c.B))
              << PictureFormatName(format) << " scale " << style.scale << " at "
              << px << "," << py;
        }
    }
  }
}

TEST(PictureFormats, PngIsIndexed) {
  const auto png = EncodePng(MapPicture(*Generated(0)));
  QImage image;
  ASSERT_TRUE(
      image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  EXPECT_EQ(image.format(), QImage::Format_Indexed8);
}

TEST(SketchFile, ReadsWhatQtWrites) {
  // A 32-bit BMP, and an indexed PNG whose palette has a transparent
  // entry (don't care).
  QImage image(96, 64, QImage::Format_ARGB32);
  image.fill(qRgb(0, 0, 255));
  EXPECT_EQ(SketchOf(QtFile(image, "BMP")).Cell[5][5], tcSea);
  QImage indexed(96, 64, QImage::Format_Indexed8);
  // Both entries are the same blue and differ only in alpha, so the cell at (3, 4) can come out as
  // don't care only if alpha is heeded.
  indexed.setColorTable({qRgba(0, 0, 255, 255), qRgba(0, 0, 255, 0)});
  indexed.fill(0);
  // On an indexed image the last argument is a palette index, not a colour.
  indexed.setPixel(3, 4, 1);
  const TSketch withHole = SketchOf(QtFile(indexed, "PNG"));
  EXPECT_EQ(withHole.Cell[0][0], tcSea);
  EXPECT_EQ(withHole.Cell[3][4], TSketch::DontCare);
}
