#include "picture/SketchFile.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "io/Quoted.h"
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

// The reasons a picture is refused; each reader names its format.
struct TRefusal {
  std::string Why;
};
[[noreturn]] void Refuse(const std::string& why) { throw TRefusal{why}; }

// Checked as soon as a header tells the size, before any pixel is read.
void CheckSize(int64_t width, int64_t height) {
  if (!IsSketchSize(width, height))
    Refuse("it is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; expected 96 x 64 (a pixel a cell) or 576 x 384 (a map "
           "picture)");
}

TPixels Sized(int width, int height) {
  TPixels p{width, height, {}};
  p.Data.resize(static_cast<size_t>(width) * height);
  return p;
}

uint32_t Le(std::span<const uint8_t> b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

// Written by hand: a few header fields; no library of the tool's stack
// reads BMP (Qt's reader is for the windows only).
TPixels ReadBmp(std::span<const uint8_t> b) {
  constexpr size_t kFileHeader = 14;
  if (b.size() < kFileHeader + 4) Refuse("the BMP file is truncated");
  // The info headers of Windows 3 and later: 40 bytes, then with the
  // masks (52, 56), then with colour spaces (108, 124).
  const uint32_t infoSize = Le(b, 14, 4);
  if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 &&
      infoSize != 124)
    Refuse("the BMP's header is of an old or unknown kind (" +
           std::to_string(infoSize) +
           " bytes); expected one of 40, 52, 56, "
           "108 or 124 bytes, as image editors write");
  if (b.size() < kFileHeader + infoSize) Refuse("the BMP file is truncated");
  const uint32_t offset = Le(b, 10, 4);
  const auto width = static_cast<int32_t>(Le(b, 18, 4));
  const auto height = static_cast<int32_t>(Le(b, 22, 4));
  const uint32_t bits = Le(b, 28, 2), compression = Le(b, 30, 4);
  constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
  const bool masked = bits == 32 && (compression == kBitFields ||
                                     compression == kAlphaBitFields);
  if (!((bits == 24 || bits == 32) && compression == kRgb) && !masked)
    Refuse(
        "expected a BMP of 24 or 32 bits a pixel, uncompressed, or of 32 "
        "bits with the standard BI_BITFIELDS masks; this one has " +
        std::to_string(bits) + " bits a pixel and compression " +
        std::to_string(compression));
  // The masks follow a 40-byte header; longer headers hold them.
  size_t headers = kFileHeader + infoSize;
  if (masked && infoSize == 40)
    headers += compression == kAlphaBitFields ? 16 : 12;
  if (b.size() < headers) Refuse("the BMP file is truncated");
  bool alpha = false;
  if (masked) {
    const uint32_t r = Le(b, 54, 4), g = Le(b, 58, 4), bl = Le(b, 62, 4);
    const uint32_t a = headers >= 70 ? Le(b, 66, 4) : 0;
    if (r != 0x00FF0000 || g != 0x0000FF00 || bl != 0x000000FF ||
        (a != 0 && a != 0xFF000000))
      Refuse(
          "the BMP's BI_BITFIELDS masks are not the standard ones "
          "(red 00FF0000, green 0000FF00, blue 000000FF, alpha FF000000 "
          "or none)");
    alpha = a != 0;
  }
  if (offset < headers)
    Refuse("the BMP's pixels would start at byte " + std::to_string(offset) +
           ", inside its headers (" + std::to_string(headers) +
           " bytes): the file is damaged");
  const bool topDown = height < 0;
  const int64_t rows = topDown ? -int64_t{height} : height;
  CheckSize(width, rows);
  const size_t bytesPerPixel = bits / 8;
  const size_t stride =
      (static_cast<size_t>(width) * bytesPerPixel + 3) / 4 * 4;
  if (offset > b.size() ||
      b.size() - offset < stride * static_cast<size_t>(rows))
    Refuse("the BMP file is truncated");
  TPixels p = Sized(width, static_cast<int>(rows));
  for (int y = 0; y < p.Height; ++y) {
    const size_t row =
        offset + stride * static_cast<size_t>(topDown ? y : p.Height - 1 - y);
    for (int x = 0; x < p.Width; ++x) {
      const uint8_t* px = &b[row + static_cast<size_t>(x) * bytesPerPixel];
      p.Data[static_cast<size_t>(y) * p.Width + x] = {
          px[2], px[1], px[0], alpha ? px[3] : uint8_t{255}};
    }
  }
  return p;
}

// Binary PPM, strictly: "P6", then the width, height and maxval as decimal
// numbers, each ended by a blank (comments from '#' to the end of a line
// may stand between them), then one blank and the pixels.
TPixels ReadPpm(std::span<const uint8_t> b) {
  const auto blank = [&](size_t at) {
    return at < b.size() && (b[at] == ' ' || b[at] == '\t' || b[at] == '\n' ||
                             b[at] == '\r' || b[at] == '\v' || b[at] == '\f');
  };
  size_t at = 2;
  int64_t values[3];
  for (int64_t& v : values) {
    if (!blank(at) && !(at < b.size() && b[at] == '#'))
      Refuse("the PPM header is damaged");
    for (;;) {
      while (blank(at)) ++at;
      if (at < b.size() && b[at] == '#') {
        while (at < b.size() && b[at] != '\n' && b[at] != '\r') ++at;
        continue;
      }
      break;
    }
    v = 0;
    const size_t start = at;
    for (; at < b.size() && b[at] >= '0' && b[at] <= '9'; ++at)
      v = std::min<int64_t>(v * 10 + (b[at] - '0'), int64_t{1} << 40);
    if (at == start) Refuse("the PPM header is damaged");
  }
  if (!blank(at)) Refuse("the PPM header is damaged");
  ++at;
  if (values[2] != 255)
    Refuse("expected a PPM of 8 bits a channel (maxval 255), not maxval " +
           std::to_string(values[2]));
  CheckSize(values[0], values[1]);
  TPixels p = Sized(static_cast<int>(values[0]), static_cast<int>(values[1]));
  if (b.size() - at < p.Data.size() * 3) Refuse("the PPM file is truncated");
  for (size_t i = 0; i < p.Data.size(); ++i)
    p.Data[i] = {b[at + 3 * i], b[at + 3 * i + 1], b[at + 3 * i + 2], 255};
  return p;
}

// libpng reports errors by longjmp: nothing with a destructor is made
// between setjmp and the end of this function, and what it fills (the
// pixels, the row pointers) belongs to the caller, since a local changed
// after setjmp is lost by the jump.
struct TPngSource {
  std::span<const uint8_t> Bytes;
  size_t At;
};

// Every PNG libpng reads, brought by its own transforms to 8-bit RGBA.
const char* ReadPngInto(std::span<const uint8_t> b, TPixels& p,
                        std::vector<png_bytep>& rows) {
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
  TPngSource source{b, 0};
  png_set_read_fn(png, &source, [](png_structp s, png_bytep out, png_size_t n) {
    auto* src = static_cast<TPngSource*>(png_get_io_ptr(s));
    if (src->Bytes.size() - src->At < n) png_error(s, "truncated");
    std::memcpy(out, src->Bytes.data() + src->At, n);
    src->At += n;
  });
  png_set_error_fn(
      png, nullptr, [](png_structp s, png_const_charp) { png_longjmp(s, 1); },
      [](png_structp, png_const_charp) {});
  // A hostile file may ask for huge text or profile chunks: none is needed.
  png_set_chunk_malloc_max(png, 1 << 20);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!IsSketchSize(width, height)) {  // the caller has said why
    why = "the PNG's header is damaged";
    png_longjmp(png, 1);
  }
  const int type = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  const bool tRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (tRNS) png_set_tRNS_to_alpha(png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !tRNS)
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != width * 4) {
    why = "the PNG's pixels could not be brought to 8-bit RGBA";
    png_longjmp(png, 1);
  }
  p = Sized(static_cast<int>(width), static_cast<int>(height));
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(&p.Data[y * width]);
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return nullptr;
}

TPixels ReadPng(std::span<const uint8_t> b) {
  // The size, from the header chunk that must come first, before libpng
  // reads anything: a refusal with a message is no longjmp's work.
  const auto be32 = [&](size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 |
           uint32_t{b[at + 2]} << 8 | b[at + 3];
  };
  if (b.size() < 24 || std::memcmp(&b[12], "IHDR", 4) != 0)
    Refuse("the PNG file is truncated or damaged");
  const uint32_t width = be32(16), height = be32(20);
  CheckSize(width, height);
  // The compressed pixels, counted before any is inflated: a few bytes of
  // deflate can stand for gigabytes, and libpng inflates the whole stream.
  // No picture of this size needs more than its raw rows (at most 8 bytes
  // a pixel and a filter byte a row) twice over.
  const uint64_t most =
      uint64_t{height} * (uint64_t{width} * 8 + 1) * 2 + 65536;
  uint64_t compressed = 0;
  for (size_t at = 8; at + 8 <= b.size();) {
    const uint64_t length = be32(at);
    if (std::memcmp(&b[at + 4], "IDAT", 4) == 0) compressed += length;
    if (std::memcmp(&b[at + 4], "IEND", 4) == 0) break;
    at += static_cast<size_t>(std::min<uint64_t>(length + 12, b.size()));
  }
  if (compressed > most)
    Refuse("it holds " + std::to_string(compressed) +
           " bytes of compressed pixels, more than a " + std::to_string(width) +
           " x " + std::to_string(height) + " picture can need (" +
           std::to_string(most) + ")");
  TPixels p;
  std::vector<png_bytep> rows;
  if (const char* why = ReadPngInto(b, p, rows)) Refuse(why);
  return p;
}

TSketch SketchOf(const TPixels& p) {
  static_assert(sizeof(TPixel) == 4, "RGBA, a byte each");
  return SketchOfPixels(
      p.Width, p.Height,
      {reinterpret_cast<const uint8_t*>(p.Data.data()), p.Data.size() * 4});
}

}  // namespace

TSketch ReadSketchBytes(std::span<const uint8_t> b, const std::string& name) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  try {
    if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0)
      return SketchOf(ReadPng(b));
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
      return SketchOf(ReadBmp(b));
    if (b.size() >= 2 && b[0] == 'P' && b[1] == '6')
      return SketchOf(ReadPpm(b));
    Refuse("expected a PNG, BMP or PPM (P6) picture");
  } catch (const TRefusal& r) {
    throw TSketchError("cannot read the sketch " + Quoted(name) + ": " + r.Why);
  }
}

TSketch ReadSketch(const std::string& path) {
  const auto fail = [&](const std::string& why) {
    return TSketchError("cannot read the sketch " + Quoted(path) + ": " + why);
  };
  std::ifstream file(path, std::ios::binary);
  if (!file) throw fail(std::strerror(errno));
  // A sketch is small; anything far larger is no sketch (or never ends).
  constexpr size_t kMaxBytes = 16 << 20;
  std::vector<uint8_t> b(kMaxBytes + 1);
  file.read(reinterpret_cast<char*>(b.data()),
            static_cast<std::streamsize>(b.size()));
  if (file.bad()) throw fail("it cannot be read");
  b.resize(static_cast<size_t>(file.gcount()));
  if (b.size() > kMaxBytes) throw fail("it is far too large for a sketch");
  return ReadSketchBytes(b, path);
}
