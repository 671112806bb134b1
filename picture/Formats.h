#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "picture/RgbRaster.h"

// The files a map picture can be written as.
enum class TPictureFormat { Bmp, Png, Ppm };

// "bmp", "png" or "ppm" (lower case, as in a file name suffix).
std::optional<TPictureFormat> PictureFormatNamed(std::string_view name);
const char* PictureFormatName(TPictureFormat format);

// A PNG file: indexed colour (a map has seven colours) at the fewest bits
// a pixel, compressed fast (a map is about 4.5 KB).
std::vector<uint8_t> EncodePng(const TRgbRaster& raster);
// A binary PPM (P6) file.
std::vector<uint8_t> EncodePpm(const TRgbRaster& raster);
std::vector<uint8_t> EncodePicture(const TRgbRaster& raster,
                                   TPictureFormat format);
