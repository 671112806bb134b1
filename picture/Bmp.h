#pragma once

#include <cstdint>
#include <vector>

#include "picture/RgbRaster.h"

// The bytes of an uncompressed, bottom-up, 24-bit Windows bitmap: 14-byte
// file header, 40-byte BITMAPINFOHEADER, no colour table, rows padded to
// four bytes, resolution fields 0.
std::vector<uint8_t> EncodeBmp(const TRgbRaster& raster);

// The BMP file of a seed's map, as the window saves it.
std::vector<uint8_t> MapBmp(int32_t seed);
