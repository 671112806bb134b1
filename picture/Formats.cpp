#include "picture/Formats.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "picture/Bmp.h"

std::optional<TPictureFormat> PictureFormatNamed(std::string_view name) {
  if (name == "bmp") return TPictureFormat::Bmp;
  if (name == "png") return TPictureFormat::Png;
  if (name == "ppm") return TPictureFormat::Ppm;
  return std::nullopt;
}

const char* PictureFormatName(TPictureFormat format) {
  switch (format) {
    case TPictureFormat::Png:
      return "png";
    case TPictureFormat::Ppm:
      return "ppm";
    case TPictureFormat::Bmp:
      break;
  }
  return "bmp";
}

namespace {

// libpng reports errors by longjmp; everything that has a destructor lives
// outside this function, which touches only plain pointers.
bool WritePng(std::vector<uint8_t>& out, const png_color* palette, int colours,
              int bitDepth, const std::vector<png_bytep>& rows, int width,
              int height) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bool stored = true;
        try {
          bytes->insert(bytes->end(), data, data + size);
        } catch (const std::bad_alloc&) {
          stored = false;
        }
        if (!stored) png_error(p, "out of memory");  // no C++ frame left
      },
      nullptr);
  // A map's picture is rows repeated in blocks: filtered "up", most rows
  // are zeros, which the fastest level packs about as small as the best
  // one, in a small window (a row is at most a few hundred bytes back).
  png_set_filter(png, 0, PNG_FILTER_UP);
  png_set_compression_level(png, 1);
  png_set_compression_window_bits(png, 9);
  png_set_compression_mem_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width),
               static_cast<png_uint_32>(height), bitDepth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, colours);
  png_write_info(png, info);
  png_set_packing(png);  // one index a byte in, bitDepth bits out
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// Written through libpng; the palette is the picture's own colours in the
// order they first appear.
std::vector<uint8_t> EncodePng(const TRgbRaster& raster) {
  std::vector<png_color> palette;
  std::vector<uint8_t> indices(static_cast<size_t>(raster.Width()) *
                               raster.Height());
  TColor last{};
  size_t lastIndex = SIZE_MAX;  // a map's pixels come in runs of a colour
  const size_t width = static_cast<size_t>(raster.Width());
  for (int y = 0; y < raster.Height(); ++y) {
    const TColor* row = raster.Row(y);
    uint8_t* out = indices.data() + static_cast<size_t>(y) * width;
    // A map's rows come in runs too: a row like the one above is copied.
    if (y > 0 &&
        std::memcmp(row, raster.Row(y - 1), width * sizeof *row) == 0) {
      std::memcpy(out, out - width, width);
      continue;
    }
    for (int x = 0; x < raster.Width(); ++x) {
      const TColor c = row[x];
      if (lastIndex == SIZE_MAX || c.R != last.R || c.G != last.G ||
          c.B != last.B) {
        size_t i = 0;
        while (i < palette.size() &&
               !(palette[i].red == c.R && palette[i].green == c.G &&
                 palette[i].blue == c.B))
          ++i;
        if (i == palette.size()) {
          if (palette.size() == 256)
            throw std::length_error("over 256 colours");
          palette.push_back({c.R, c.G, c.B});
        }
        last = c;
        lastIndex = i;
      }
      out[x] = static_cast<uint8_t>(lastIndex);
    }
  }
  if (palette.empty()) palette.push_back({0, 0, 0});
  const int bitDepth = palette.size() <= 2    ? 1
                       : palette.size() <= 4  ? 2
                       : palette.size() <= 16 ? 4
                                              : 8;
  std::vector<png_bytep> rows(static_cast<size_t>(raster.Height()));
  for (int y = 0; y < raster.Height(); ++y)
    rows[y] = indices.data() + static_cast<size_t>(y) * raster.Width();
  std::vector<uint8_t> out;
  if (!WritePng(out, palette.data(), static_cast<int>(palette.size()), bitDepth,
                rows, raster.Width(), raster.Height()))
    throw std::bad_alloc();  // writing to memory fails only for want of it
  return out;
}

std::vector<uint8_t> EncodePpm(const TRgbRaster& raster) {
  const std::string header = "P6\n" + std::to_string(raster.Width()) + " " +
                             std::to_string(raster.Height()) + "\n255\n";
  std::vector<uint8_t> out(header.begin(), header.end());
  out.reserve(out.size() +
              static_cast<size_t>(raster.Width()) * raster.Height() * 3);
  for (int y = 0; y < raster.Height(); ++y)
    for (int x = 0; x < raster.Width(); ++x) {
      const TColor c = raster.Pixel(x, y);
      out.insert(out.end(), {c.R, c.G, c.B});
    }
  return out;
}

std::vector<uint8_t> EncodePicture(const TRgbRaster& raster,
                                   TPictureFormat format) {
  switch (format) {
    case TPictureFormat::Png:
      return EncodePng(raster);
    case TPictureFormat::Ppm:
      return EncodePpm(raster);
    case TPictureFormat::Bmp:
      break;
  }
  return EncodeBmp(raster);
}

TRgbRaster MapPicture(const TGenMap& map, int scale, bool grid) {
  if (scale == 1 && grid) return MapPicture(map);
  scale = std::clamp(scale, 1, kMaxPictureScale);
  const int pitch = CellPitch * scale;
  const int size = (grid ? CellSize : CellPitch) * scale;
  TRgbRaster raster(PictureWidth * scale, PictureHeight * scale);
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x) {
      raster.SetBrushColor(TerrainColors[map.GetTerrain(x, y)]);
      raster.FillRect(x * pitch, y * pitch, x * pitch + size, y * pitch + size);
    }
  return raster;
}
