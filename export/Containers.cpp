/*
 * Builds PNG files, zlib streams and ZIP archives in memory. The two picture functions lay pixels
 * out as scanlines, which Png wraps in chunks with StoredZlib around the image data; StoredZip
 * works on its own. Every helper appends to the end of the vector it is given, so the order of the
 * calls is the order of the bytes. PNG fields and the Adler checksum are big-endian, while ZIP
 * fields and deflate block lengths are little-endian.
 */
#include "export/Containers.h"

#include <algorithm>
#include <stdexcept>

#include "core/Crc32.h"

namespace {

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(),
             {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
              static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

// Both sums are reduced at every byte, so they stay below 65521 and cannot overflow. The single
// byte 97 gives a = 98 and b = 98, so 0x00620062; no bytes at all give 1.
uint32_t Adler32(const std::vector<uint8_t>& bytes) {
  uint32_t a = 1, b = 0;
  for (const uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void PutChunk(std::vector<uint8_t>& out, const char* type,
              const std::vector<uint8_t>& data) {
  // The length counts the data only, while the checksum below covers the type and the data.
  PutBe32(out, static_cast<uint32_t>(data.size()));
  // An index, not a pointer: the inserts may move the vector's storage.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

// A PNG of `depth` bits a sample and colour type `colour`, from its
// unfiltered scanlines (each led by filter byte 0).
std::vector<uint8_t> Png(int width, int height, uint8_t depth, uint8_t colour,
                         const std::vector<uint8_t>& lines,
                         const std::vector<TPngText>& texts) {
  if (width < 1 || height < 1) throw std::invalid_argument("an empty picture");
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBe32(header, static_cast<uint32_t>(width));
  PutBe32(header, static_cast<uint32_t>(height));
  // After depth and colour type come compression, filter method and interlacing, the last 0 for
  // none.
  header.insert(header.end(), {depth, colour, 0, 0, 0});
  PutChunk(out, "IHDR", header);
  for (const auto& [keyword, text] : texts) {
    std::vector<uint8_t> data(keyword.begin(), keyword.end());
    // The zero byte parts the keyword from the text, so a keyword must not hold one. The chunk's
    // length ends the text.
    data.push_back(0);
    data.insert(data.end(), text.begin(), text.end());
    PutChunk(out, "tEXt", data);
  }
  PutChunk(out, "IDAT", StoredZlib(lines));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace

// Keeps the low 16 bits of v and drops the rest.
void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(),
             {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& bytes) {
  // Read big-endian, the two bytes must be a multiple of 31: 0x7801 is 30721 = 31 * 991.
  std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32K window, no level
  // The most that a stored block's 16-bit length can say.
  constexpr size_t kBlock = 65535;
  size_t at = 0;
  // The body runs at least once, so empty input still gets the final block a deflate stream needs.
  // 70000 bytes become blocks of 65535 and 4465, and only the second is marked last.
  do {
    const size_t n = std::min(kBlock, bytes.size() - at);
    const bool last = at + n == bytes.size();
    out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
    PutLe16(out, static_cast<uint32_t>(n));
    // The length's complement, as the format asks: 5 is followed by 0xFFFA.
    PutLe16(out, static_cast<uint32_t>(~n & 0xFFFF));
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < bytes.size());
  PutBe32(out, Adler32(bytes));
  return out;
}

// The pixels go row by row, so (x, y) is at y * width + x, and the vector must hold width * height
// of them. Each sample is written high byte first, as PNG wants.
std::vector<uint8_t> Grey16Png(int width, int height,
                               const std::vector<uint16_t>& pixels,
                               const std::vector<TPngText>& texts) {
  std::vector<uint8_t> lines;
  lines.reserve(static_cast<size_t>(height) * (1 + 2 * width));
  for (int y = 0; y < height; ++y) {
    lines.push_back(0);
    for (int x = 0; x < width; ++x) {
      const uint16_t v = pixels[static_cast<size_t>(y) * width + x];
      lines.insert(lines.end(),
                   {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    }
  }
  return Png(width, height, 16, 0, lines, texts);
}

std::vector<uint8_t> RgbPng(int width, int height,
                            const std::vector<TColor>& pixels,
                            const std::vector<TPngText>& texts) {
  std::vector<uint8_t> lines;
  lines.reserve(static_cast<size_t>(height) * (1 + 3 * width));
  for (int y = 0; y < height; ++y) {
    lines.push_back(0);
    for (int x = 0; x < width; ++x) {
      const TColor c = pixels[static_cast<size_t>(y) * width + x];
      lines.insert(lines.end(), {c.R, c.G, c.B});
    }
  }
  return Png(width, height, 8, 2, lines, texts);
}

// Each member is written to out as a header and its bytes, and noted in directory, which follows
// all the members. Sizes and offsets have 32 bits and the member count 16, so an archive must stay
// within those limits.
std::vector<uint8_t> StoredZip(const std::vector<TZipMember>& members) {
  std::vector<uint8_t> out, directory;
  // The year since 1980 starts at bit 9 and the month at bit 5, which makes this 33. A zero month
  // or day would be no date.
  constexpr uint32_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
  for (const TZipMember& member : members) {
    // Named, not bound: a lambda below takes them (Clang 14 takes no
    // structured binding into one).
    const std::string& name = member.first;
    const std::vector<uint8_t>& bytes = member.second;
    const uint32_t crc = Crc32(bytes.data(), bytes.size());
    const auto size = static_cast<uint32_t>(bytes.size());
    // Taken before the local header is written, because the directory must point at that header
    // and not at the data.
    const auto offset = static_cast<uint32_t>(out.size());
    const auto common = [&](std::vector<uint8_t>& to) {
      PutLe16(to, 20);  // version needed: 2.0
      PutLe16(to, 0);   // flags
      PutLe16(to, 0);   // stored
      PutLe16(to, 0);   // time 00:00
      PutLe16(to, kDosDate);
      PutLe32(to, crc);
      PutLe32(to, size);  // compressed
      PutLe32(to, size);  // uncompressed
      PutLe16(to, static_cast<uint32_t>(name.size()));
      PutLe16(to, 0);  // no extra field
    };
    PutLe32(out, 0x04034b50);
    common(out);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), bytes.begin(), bytes.end());
    PutLe32(directory, 0x02014b50);
    PutLe16(directory, 20);  // made by: 2.0, MS-DOS attributes
    common(directory);
    PutLe16(directory, 0);  // no comment
    PutLe16(directory, 0);  // disk 0
    PutLe16(directory, 0);  // internal attributes
    PutLe32(directory, 0);  // external attributes
    PutLe32(directory, offset);
    directory.insert(directory.end(), name.begin(), name.end());
  }
  const auto start = static_cast<uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  PutLe32(out, 0x06054b50);
  PutLe16(out, 0);
  PutLe16(out, 0);
  // The entries on this disk and the entries in all, the same for an archive in one piece.
  PutLe16(out, static_cast<uint32_t>(members.size()));
  PutLe16(out, static_cast<uint32_t>(members.size()));
  PutLe32(out, static_cast<uint32_t>(directory.size()));
  PutLe32(out, start);
  PutLe16(out, 0);  // no comment
  return out;
}
