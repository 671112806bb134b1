#include "picture/Formats.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>
#include <string>

#include "core/Crc32.h"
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

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(),
             {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
              static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

// A chunk: length, type, data and the CRC-32 of type and data.
void PutChunk(std::vector<uint8_t>& out, const char (&type)[5],
              std::span<const uint8_t> data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(std::span(out).subspan(typeAt)));
}

// One compressor a thread: making one costs more than a map's picture.
struct TCompressor {
  libdeflate_compressor* Handle = libdeflate_alloc_compressor(1);
  ~TCompressor() { libdeflate_free_compressor(Handle); }
};

}  // namespace

// The palette is the picture's own colours in the order they first appear,
// at the fewest bits a pixel that hold them. Every scanline is filtered
// "up": a map's picture is rows repeated in blocks, so most become zeros,
// which the fastest level of libdeflate packs about as small as the best
// one, several times faster than zlib. The chunks around that one zlib
// stream are written here: libpng's writer compresses only through zlib.
std::vector<uint8_t> EncodePng(const TRgbRaster& raster) {
  std::vector<TColor> palette;
  const size_t width = static_cast<size_t>(raster.Width());
  const size_t height = static_cast<size_t>(raster.Height());
  std::vector<uint8_t> indices(width * height);
  TColor last{};
  size_t lastIndex = SIZE_MAX;  // a map's pixels come in runs of a colour
  for (size_t y = 0; y < height; ++y) {
    const TColor* row = raster.Row(static_cast<int>(y));
    uint8_t* out = indices.data() + y * width;
    // A map's rows come in runs too: a row like the one above is copied.
    if (y > 0 && std::memcmp(row, raster.Row(static_cast<int>(y) - 1),
                             width * sizeof *row) == 0) {
      std::memcpy(out, out - width, width);
      continue;
    }
    for (size_t x = 0; x < width; ++x) {
      const TColor c = row[x];
      if (lastIndex == SIZE_MAX || !(c == last)) {
        lastIndex = static_cast<size_t>(
            std::find(palette.begin(), palette.end(), c) - palette.begin());
        if (lastIndex == palette.size()) {
          if (palette.size() == 256)
            throw std::length_error("over 256 colours");
          palette.push_back(c);
        }
        last = c;
      }
      out[x] = static_cast<uint8_t>(lastIndex);
    }
  }
  if (palette.empty()) palette.push_back(clBlack);
  const int depth = palette.size() <= 2    ? 1
                    : palette.size() <= 4  ? 2
                    : palette.size() <= 16 ? 4
                                           : 8;

  // Scanlines: the filter type, then the indices packed from the high bits.
  const size_t stride = (width * depth + 7) / 8;
  std::vector<uint8_t> lines((stride + 1) * height);
  std::vector<uint8_t> packed(stride), above(stride);
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* in = indices.data() + y * width;
    uint8_t* line = lines.data() + y * (stride + 1);
    line[0] = 2;                                                     // up
    if (y > 0 && std::memcmp(in, in - width, width) == 0) continue;  // zeros
    std::fill(packed.begin(), packed.end(), 0);
    const int perByteLog = depth == 1 ? 3 : depth == 2 ? 2 : depth == 4 ? 1 : 0;
    const size_t lastInByte = (size_t{1} << perByteLog) - 1;
    for (size_t x = 0; x < width; ++x)
      packed[x >> perByteLog] |= static_cast<uint8_t>(
          in[x] << (8 - depth * (1 + static_cast<int>(x & lastInByte))));
    for (size_t i = 0; i < stride; ++i)
      line[1 + i] = static_cast<uint8_t>(packed[i] - above[i]);
    std::swap(packed, above);
  }

  thread_local TCompressor compressor;
  if (!compressor.Handle) throw std::bad_alloc();
  std::vector<uint8_t> stream(
      libdeflate_zlib_compress_bound(compressor.Handle, lines.size()));
  stream.resize(libdeflate_zlib_compress(compressor.Handle, lines.data(),
                                         lines.size(), stream.data(),
                                         stream.size()));

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBe32(header, static_cast<uint32_t>(width));
  PutBe32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {static_cast<uint8_t>(depth), 3, 0, 0, 0});
  PutChunk(out, "IHDR", header);
  std::vector<uint8_t> colours;
  for (const TColor c : palette) colours.insert(colours.end(), {c.R, c.G, c.B});
  PutChunk(out, "PLTE", colours);
  PutChunk(out, "IDAT", stream);
  PutChunk(out, "IEND", {});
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
