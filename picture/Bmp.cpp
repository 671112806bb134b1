#include "picture/Bmp.h"

#include <memory>

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back((v >> shift) & 0xFF);
}

}  // namespace

// Written by hand: the header fields must be exactly these, which no image
// library lets one pin down.
std::vector<uint8_t> EncodeBmp(const TRgbRaster& raster) {
  constexpr uint32_t kHeaders = 14 + 40;
  const uint32_t width = static_cast<uint32_t>(raster.Width());
  const uint32_t height = static_cast<uint32_t>(raster.Height());
  const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
  const uint32_t imageSize = rowBytes * height;

  std::vector<uint8_t> out;
  out.reserve(kHeaders + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, kHeaders + imageSize);  // file size
  Put32(out, 0);                     // two reserved words
  Put32(out, kHeaders);              // offset of the pixels
  Put32(out, 40);                    // BITMAPINFOHEADER
  Put32(out, width);
  Put32(out, height);  // positive: rows stored bottom-up
  Put16(out, 1);       // planes
  Put16(out, 24);      // bits per pixel
  Put32(out, 0);       // BI_RGB, no compression
  Put32(out, imageSize);
  Put32(out, 0);  // horizontal resolution
  Put32(out, 0);  // vertical resolution
  Put32(out, 0);  // colours used
  Put32(out, 0);  // important colours

  out.resize(kHeaders + imageSize, 0);  // the padding stays 0
  uint8_t* row = out.data() + kHeaders;
  for (int y = raster.Height() - 1; y >= 0; --y, row += rowBytes) {
    uint8_t* p = row;
    const TColor* pixels = raster.Row(y);
    for (int x = 0; x < raster.Width(); ++x) {
      const TColor c = pixels[x];
      *p++ = c.B;
      *p++ = c.G;
      *p++ = c.R;
    }
  }
  return out;
}

std::vector<uint8_t> MapBmp(int32_t seed) {
  auto map = std::make_unique<TGenMap>();
  map->Generate(seed);
  return EncodeBmp(MapPicture(*map));
}
