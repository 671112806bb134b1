#include "picture/SketchFile.h"

#include <png.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "picture/MapPicture.h"

namespace {

struct TPixel {
  uint8_t R, G, B, A;
};

// A picture as its pixels, row by row from the top.
struct TPixels {
  int Width = 0, Height = 0;
  std::vector<TPixel> Data;
  const TPixel& At(int x, int y) const {
    return Data[static_cast<size_t>(y) * Width + x];
  }
};

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw TSketchError("cannot read the sketch '" + path + "': " + why);
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

// Written by hand: a few header fields; no library is needed for them.
TPixels ReadBmp(const std::string& path, const std::vector<uint8_t>& b) {
  if (b.size() < 54 || Le(b, 14, 4) < 40)
    Fail(path, "the BMP file is truncated or of an old kind");
  const uint32_t offset = Le(b, 10, 4);
  const auto width = static_cast<int32_t>(Le(b, 18, 4));
  const auto height = static_cast<int32_t>(Le(b, 22, 4));
  const uint32_t bits = Le(b, 28, 2), compression = Le(b, 30, 4);
  if ((bits != 24 && bits != 32) || compression != 0)
    Fail(path, "expected a BMP of 24 or 32 bits a pixel, uncompressed");
  if (width <= 0 || width > 4096 || height == 0 || height < -4096 ||
      height > 4096)
    Fail(path, "the BMP's size is not that of a sketch");
  TPixels p{width, height < 0 ? -height : height, {}};
  const size_t stride = (static_cast<size_t>(width) * (bits / 8) + 3) / 4 * 4;
  if (offset > b.size() || b.size() - offset < stride * p.Height)
    Fail(path, "the BMP file is truncated");
  p.Data.resize(static_cast<size_t>(p.Width) * p.Height);
  for (int y = 0; y < p.Height; ++y) {
    const size_t row = offset + stride * (height < 0 ? y : p.Height - 1 - y);
    for (int x = 0; x < p.Width; ++x) {
      const uint8_t* px = &b[row + static_cast<size_t>(x) * (bits / 8)];
      p.Data[static_cast<size_t>(y) * p.Width + x] = {px[2], px[1], px[0], 255};
    }
  }
  return p;
}

TPixels ReadPpm(const std::string& path, const std::vector<uint8_t>& b) {
  // "P6", then width, height and maxval as decimal words, with blanks and
  // comments between them, then one blank and the pixels.
  size_t at = 2;
  int values[3];
  for (int& v : values) {
    for (;;) {
      while (at < b.size() && std::isspace(b[at])) ++at;
      if (at < b.size() && b[at] == '#') {
        while (at < b.size() && b[at] != '\n') ++at;
        continue;
      }
      break;
    }
    v = 0;
    const size_t start = at;
    while (at < b.size() && b[at] >= '0' && b[at] <= '9' && at - start < 6)
      v = v * 10 + (b[at++] - '0');
    if (at == start) Fail(path, "the PPM header is damaged");
  }
  if (at >= b.size() || !std::isspace(b[at]))
    Fail(path, "the PPM header is damaged");
  ++at;
  if (values[2] != 255) Fail(path, "expected a PPM of 8 bits a channel");
  TPixels p{values[0], values[1], {}};
  if (p.Width < 1 || p.Height < 1 || p.Width > 4096 || p.Height > 4096)
    Fail(path, "the PPM's size is not that of a sketch");
  const size_t bytes = static_cast<size_t>(p.Width) * p.Height * 3;
  if (b.size() - at < bytes) Fail(path, "the PPM file is truncated");
  p.Data.resize(static_cast<size_t>(p.Width) * p.Height);
  for (size_t i = 0; i < p.Data.size(); ++i)
    p.Data[i] = {b[at + 3 * i], b[at + 3 * i + 1], b[at + 3 * i + 2], 255};
  return p;
}

// libpng reports errors by longjmp: nothing with a destructor is made
// between setjmp and the end of this function but through plain pointers.
struct TPngSource {
  const std::vector<uint8_t>* Bytes;
  size_t At;
};

const char* ReadPngInto(const std::vector<uint8_t>& b, TPixels& p) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return "out of memory";
  png_infop info = png_create_info_struct(png);
  static thread_local const char* why;
  why = "the PNG file is truncated or damaged";
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return why;
  }
  TPngSource source{&b, 0};
  png_set_read_fn(png, &source, [](png_structp s, png_bytep out, png_size_t n) {
    auto* src = static_cast<TPngSource*>(png_get_io_ptr(s));
    if (src->Bytes->size() - src->At < n) png_error(s, "truncated");
    std::memcpy(out, src->Bytes->data() + src->At, n);
    src->At += n;
  });
  png_set_error_fn(
      png, nullptr, [](png_structp s, png_const_charp) { png_longjmp(s, 1); },
      [](png_structp, png_const_charp) {});
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) > 8) {
    why =
        "expected an indexed-colour (palette) PNG of up to 8 bits, as "
        "vorlune-cli render writes";
    png_longjmp(png, 1);
  }
  if (width < 1 || height < 1 || width > 4096 || height > 4096) {
    why = "the PNG's size is not that of a sketch";
    png_longjmp(png, 1);
  }
  png_set_palette_to_rgb(png);
  png_set_tRNS_to_alpha(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  p.Width = static_cast<int>(width);
  p.Height = static_cast<int>(height);
  p.Data.resize(static_cast<size_t>(width) * height);
  for (png_uint_32 y = 0; y < height; ++y)
    png_read_row(png, reinterpret_cast<png_bytep>(&p.Data[y * width]), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return nullptr;
}

}  // namespace

TSketch ReadSketch(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail(path, std::strerror(errno));
  // A sketch is small; anything far larger is no sketch (or never ends).
  constexpr size_t kMaxBytes = 16 << 20;
  std::vector<uint8_t> b(kMaxBytes + 1);
  file.read(reinterpret_cast<char*>(b.data()),
            static_cast<std::streamsize>(b.size()));
  if (file.bad()) Fail(path, "it cannot be read");
  b.resize(static_cast<size_t>(file.gcount()));
  if (b.size() > kMaxBytes) Fail(path, "it is far too large for a sketch");

  TPixels p;
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) {
    if (const char* why = ReadPngInto(b, p)) Fail(path, why);
  } else if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') {
    p = ReadBmp(path, b);
  } else if (b.size() >= 2 && b[0] == 'P' && b[1] == '6') {
    p = ReadPpm(path, b);
  } else {
    Fail(path, "expected a PNG, BMP or PPM (P6) picture");
  }

  int pitch = 0, offset = 0;
  if (p.Width == MapWidth && p.Height == MapHeight) {
    pitch = 1;
  } else if (p.Width == PictureWidth && p.Height == PictureHeight) {
    pitch = CellPitch;
    offset = CellSize / 2;
  } else {
    Fail(path, "it is " + std::to_string(p.Width) + " x " +
                   std::to_string(p.Height) +
                   " pixels; expected 96 x 64 (a pixel a cell) or 576 x 384 "
                   "(a map picture)");
  }
  TSketch sketch;
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      const TPixel& px = p.At(x * pitch + offset, y * pitch + offset);
      uint8_t cell = TSketch::DontCare;
      if (px.A == 255) {
        if (px.R == kAnyLandGrey && px.G == kAnyLandGrey &&
            px.B == kAnyLandGrey)
          cell = TSketch::AnyLand;
        for (int c = 0; c < TerrainClassCount; ++c)
          if (TerrainColors[c] == TColor{px.R, px.G, px.B})
            cell = static_cast<uint8_t>(c);
      }
      sketch.Cell[x][y] = cell;
    }
  return sketch;
}

TRgbRaster SketchPicture(const TSketch& sketch) {
  TRgbRaster picture(MapWidth, MapHeight);
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      const uint8_t cell = sketch.Cell[x][y];
      picture.SetPixel(x, y,
                       cell == TSketch::AnyLand
                           ? TColor{kAnyLandGrey, kAnyLandGrey, kAnyLandGrey}
                       : cell < TerrainClassCount ? TerrainColors[cell]
                                                  : clBlack);
    }
  return picture;
}
